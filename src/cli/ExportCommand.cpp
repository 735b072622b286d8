// quennix-cli export: a capture file written in another format.
#include "cli/CliArguments.h"
#include "cli/LoadedCapture.h"
#include "cli/OutputFile.h"

QString exportUsage()
{
    return QStringLiteral("  quennix-cli export DATEI.qnd -o AUSGABE [--channels 0,1,2] [DATEI-OPTIONEN]\n");
}

int runExport(const CliArguments& arguments, QTextStream&)
{
    const QStringList words = arguments.positional();
    if (words.size() != 1)
        throw UsageError(QStringLiteral("Aufruf: quennix-cli export DATEI.qnd -o AUSGABE"));
    arguments.allowOnly({QStringLiteral("-o"), QStringLiteral("--channels"), QStringLiteral("--memory"),
                         QStringLiteral("--clock")});
    const QString output = arguments.text(QStringLiteral("-o"));
    const CaptureFileFormat format = outputFormatOf(output);
    LoadedCapture loaded = loadCaptureForCommand(words[0], arguments);
    applyChannelChoice(loaded.profile, arguments);
    writeCaptureFile(output, format, loaded.profile, loaded.capture, loaded.view);
    return 0;
}
