// quennix-cli export: a capture file written in another format.
#include "cli/CliArguments.h"
#include "cli/HelpText.h"
#include "cli/LoadedCapture.h"
#include "cli/OutputFile.h"

QString exportUsage()
{
    return usageLines({QStringLiteral("export DATEI.qnd -o AUSGABE [--channels 0,1,2] [--memory 4k|8k|16k|32k] "
                                      "[--clock 50|80]")})
           + helpParagraph(QStringLiteral("Liest eine Aufzeichnungsdatei, wie \"Laden\" im Fenster sie liest, und "
                                          "schreibt sie als Aufzeichnung, VCD, sigrok-Sitzung oder CSV."))
           + optionsHeading() + outputOptionsHelp() + captureFileOptionsHelp();
}

int runExport(const CliArguments& arguments, QTextStream&)
{
    const QStringList words = arguments.positional();
    if (words.size() != 1)
        throw UsageError(QStringLiteral("Aufruf: quennix-cli export DATEI.qnd -o AUSGABE"));
    arguments.allowOnly(captureFileOptions() + QSet<QString>{QStringLiteral("-o"), QStringLiteral("--channels")});
    const QString output = arguments.text(QStringLiteral("-o"));
    const CaptureFileFormat format = outputFormatOf(output);
    checkOutputWritable(output);
    LoadedCapture loaded = loadCaptureForCommand(words[0], arguments);
    applyChannelChoice(loaded.profile, arguments);
    writeCaptureFile(output, format, loaded.profile, loaded.capture, loaded.view);
    return 0;
}
