// quennix-cli export: a capture file written in another format.
#include "cli/CliArguments.h"
#include "cli/LoadedCapture.h"
#include "cli/OutputFile.h"

namespace {
/// `--channels` chooses the exported channels, so an import's file channels have an option of their own.
const QString fileChannelsOption = QStringLiteral("--file-channels");
}  // namespace

QString exportUsage()
{
    return QStringLiteral("  quennix-cli export DATEI -o AUSGABE [--channels 0,1,2] [--file-channels 0,clk,…] "
                          "[DATEI-OPTIONEN]\n");
}

int runExport(const CliArguments& arguments, QTextStream&)
{
    const QStringList words = arguments.positional();
    if (words.size() != 1)
        throw UsageError(QStringLiteral("Aufruf: quennix-cli export DATEI -o AUSGABE"));
    arguments.allowOnly({QStringLiteral("-o"), QStringLiteral("--channels"), QStringLiteral("--memory"),
                         QStringLiteral("--clock"), fileChannelsOption});
    const QString output = arguments.text(QStringLiteral("-o"));
    const CaptureFileFormat format = outputFormatOf(output);
    LoadedCapture loaded = loadCaptureForCommand(words[0], arguments, fileChannelsOption);
    applyChannelChoice(loaded.profile, arguments);
    writeCaptureFile(output, format, loaded.profile, loaded.capture, loaded.view);
    return 0;
}
