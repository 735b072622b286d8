// quennix-cli export: a capture file written in another format.
#include "acquisition/TimeBase.h"
#include "cli/CliArguments.h"
#include "cli/HelpText.h"
#include "cli/LoadedCapture.h"
#include "cli/OutputFile.h"

namespace {
/// `--channels` chooses the exported channels, so an import's file channels have an option of their own.
const QString fileChannelsOption = QStringLiteral("--file-channels");
}  // namespace

// Names two channel options that are easily confused: --file-channels picks what is read from an
// imported file, --channels what is written to the output.
QString exportUsage()
{
    return usageLines({QStringLiteral("export DATEI -o AUSGABE [--channels 0,1,2] [--file-channels 0,clk,…] "
                                      "[--memory 4k|8k|16k|32k] [--clock 50|80]")})
           + helpParagraph(QStringLiteral("Liest eine Aufzeichnungsdatei, wie \"Laden\" im Fenster sie liest, oder "
                                          "die Datei eines anderen Werkzeugs (.vcd, .sr, .csv) wie \"Importieren\", "
                                          "und schreibt sie als Aufzeichnung, VCD, sigrok-Sitzung oder CSV."))
           + optionsHeading() + outputOptionsHelp()
           + optionHelp(QStringLiteral("--file-channels 0,clk,…"),
                        QStringLiteral("die Kanäle einer importierten Datei, nach Nummer ab 0 oder Namen (die "
                                       "ersten acht, wenn nicht genannt)"))
           + captureFileOptionsHelp();
}

// The stream has no name because the command prints nothing; its result is the file alone.
int runExport(const CliArguments& arguments, QTextStream&)
{
    const QStringList words = arguments.positional();
    if (words.size() != 1)
        throw UsageError(QStringLiteral("export erwartet eine Aufzeichnungsdatei."));
    arguments.allowOnly(captureFileOptions()
                        + QSet<QString>{QStringLiteral("-o"), QStringLiteral("--channels"), fileChannelsOption});
    const QString output = arguments.text(QStringLiteral("-o"));
    // The format follows from the output name, so it is settled before any file is read.
    const CaptureFileFormat format = outputFormatOf(output);
    // Checked ahead of loading, so that an output that cannot be written is reported before the
    // work of reading a capture.
    checkOutputWritable(output);
    // Passing the option's name makes the loader look at --file-channels, which leaves --channels
    // free for the next step.
    LoadedCapture loaded = loadCaptureForCommand(words[0], arguments, fileChannelsOption);
    // Changes the loaded profile, which is why the capture is not const here. It must precede the
    // writing, which takes the choice from the profile.
    applyChannelChoice(loaded.profile, arguments);
    writeCaptureFile(output, format, loaded.profile, loaded.capture, loaded.view, timeTable(loaded.clock).Takt_Zeit);
    return 0;
}
