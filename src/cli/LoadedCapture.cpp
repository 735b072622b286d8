/*
 * Builds a capture with its profile, view and clock from a file, without a module.
 * loadCaptureForCommand chooses the way by the file's name: another tool's format goes to
 * importForCommand, which takes the capture as the importer delivers it. A Quennix file is read
 * under a module identity put together from --memory, --clock and the number of lines. Size and
 * time table must be settled before that file is parsed, and the set-up is stamped on the capture
 * afterwards, once the profile is known.
 */
#include "cli/LoadedCapture.h"

#include "acquisition/TimeBase.h"
#include "cli/CliArguments.h"
#include "cli/HelpText.h"
#include "core/Protocol.h"
#include "files/CaptureExport.h"
#include "files/CaptureFile.h"
#include "files/CaptureImport.h"
#include "files/ImportedProfile.h"
#include "view/PositionRounding.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace {

/// The memory row whose file holds at least `sampleLines` lines, the largest
/// one for more.
const Protocol::MemoryRow& rowForSampleLines(qsizetype sampleLines)
{
    // The first row that fits is taken, which relies on MemoryRows running from the smallest to
    // the largest.
    for (const Protocol::MemoryRow& row : Protocol::MemoryRows) {
        // A row with two halves is measured by TwoHalvesLength instead of its buffer size.
        const qsizetype fileLines = row.twoHalves ? qsizetype(Protocol::TwoHalvesLength) : row.bufferSize;
        if (sampleLines <= fileLines)
            return row;
    }
    return Protocol::MemoryRows.back();
}

// The names are formed from the rows' sample counts, divided by 1000 without remainder, so a new
// row gets its name by itself. The match is exact: "32K" or "32" is refused.
const Protocol::MemoryRow& rowNamed(const QString& name)
{
    for (const Protocol::MemoryRow& row : Protocol::MemoryRows) {
        if (name == QString::number(row.sampleCount / 1000) + QStringLiteral("k"))
            return row;
    }
    throw UsageError(QStringLiteral("--memory erwartet 4k, 8k, 16k oder 32k, nicht \"%1\".").arg(name));
}

/// The clock of `--clock 50|80`, 80 when not given.
ModuleClock clockOption(const CliArguments& arguments)
{
    const int clock = arguments.number(QStringLiteral("--clock"), 50, 80, 80);
    // The bounds given to number() still admit values in between, such as 65.
    if (clock != 50 && clock != 80)
        throw UsageError(QStringLiteral("--clock erwartet 50 oder 80, nicht %1.").arg(clock));
    return clock == 50 ? ModuleClock::MHz50 : ModuleClock::MHz80;
}

/// The file channels named by `option` ("0,3,clk"): an index from 0 or a
/// name of `fileChannels` each. Empty when the option is not given.
std::vector<int> chosenFileChannels(const QString& path, const CliArguments& arguments, const QString& option)
{
    if (!arguments.has(option))
        return {};
    const ImportChannels channels = importChannels(path);
    if (!channels.error.isEmpty())
        throw CommandFailure(channels.error);
    // The order of the option is kept and a repeated channel is entered again: "3,0" gives 3, then
    // 0.
    std::vector<int> chosen;
    for (const QString& word : arguments.text(option).split(QLatin1Char(','))) {
        bool isNumber = false;
        const int index = word.toInt(&isNumber);
        const int named = static_cast<int>(channels.names.indexOf(word));
        // An index goes before a name: "1" is the file's second channel even if another one is
        // called "1". A number beyond the last index is still looked up as a name, so a channel
        // called "12" can be chosen in a file of four.
        if (isNumber && index >= 0 && index < channels.names.size())
            chosen.push_back(index);
        else if (named >= 0)
            chosen.push_back(named);
        else
            throw UsageError(
                QStringLiteral("%1: \"%2\" ist kein Kanal von %3 (%4).")
                    .arg(option, word, QFileInfo(path).fileName(), channels.names.join(QStringLiteral(", "))));
    }
    return chosen;
}

/// Another tool's file, imported with the channels `option` chooses.
LoadedCapture importForCommand(const QString& path, const CliArguments& arguments, const QString& option)
{
    ImportOptions options;
    options.channels = chosenFileChannels(path, arguments, option);
    ImportResult result = importCaptureFile(path, options);
    if (!result.imported)
        throw CommandFailure(result.error);
    // Standard error keeps the notes out of the command's CSV or JSON.
    for (const QString& note : result.imported->notes)
        std::fprintf(stderr, "quennix-cli: %s\n", qPrintable(note));
    LoadedCapture loaded;
    loaded.clock = clockOption(arguments);
    // The profile has to be derived before the next statement moves the capture out of the import.
    loaded.profile = importedProfile(*result.imported, ProfileData::atStartup());
    // Moved, not copied: an import may hold tens of millions of samples.
    loaded.capture = std::move(result.imported->capture);
    // The view starts at the middle of the capture, for 1000 samples at 500, limited by
    // clampPosition to what a position may be.
    loaded.view.Anzeige_Pos = clampPosition(loaded.capture, loaded.capture.Sample_Anzahl / 2);
    loaded.view.Flag_Anzeige = true;
    return loaded;
}

}  // namespace

QSet<QString> captureFileOptions()
{
    return {QStringLiteral("--memory"), QStringLiteral("--clock")};
}

QString captureFileOptionsHelp()
{
    return optionHelp(QStringLiteral("--memory 4k|8k|16k|32k"),
                      QStringLiteral("der Speicher des Moduls, das die Datei schrieb (sonst nach ihrer Länge)"))
           + optionHelp(QStringLiteral("--clock 50|80"), QStringLiteral("sein Takt in MHz (sonst 80)"));
}

LoadedCapture loadCaptureForCommand(const QString& path, const CliArguments& arguments, const QString& channelsOption)
{
    // A name whose format is not recognised counts as a Quennix file, not as an error.
    if (formatForPath(path).value_or(CaptureFileFormat::Quennix) != CaptureFileFormat::Quennix)
        return importForCommand(path, arguments, channelsOption);

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw CommandFailure(QStringLiteral("Die Datei %1 kann nicht gelesen werden.").arg(path));
    const qsizetype lines = file.readAll().count('\n');
    // Only line ends are counted, so an unterminated last line does not count. A file shorter than
    // its header gives 0 instead of a negative number and so gets the first row.
    const qsizetype sampleLines = std::max<qsizetype>(0, lines - capture_file::headerLines);

    const Protocol::MemoryRow& row = arguments.has(QStringLiteral("--memory"))
                                         ? rowNamed(arguments.text(QStringLiteral("--memory")))
                                         : rowForSampleLines(sampleLines);
    ModuleIdentity module;
    module.clock = clockOption(arguments);
    const TimeTable table = timeTable(module.clock);
    module.Takt_Zeit = table.Takt_Zeit;
    module.sampleTimes = table.entries;

    LoadedCapture loaded;
    loaded.clock = module.clock;
    Capture& capture = loaded.capture;
    // The size fields are filled in before loadCaptureFile, which receives this capture along with
    // the list sizes.
    capture.Sample_Anzahl = row.sampleCount;
    capture.Puffer_Groesse = row.bufferSize;
    capture.Speicher_Text = QString::number(row.sampleCount) + QStringLiteral(" Sample");
    ProfileListSizes sizes;
    // The number of sample times depends on the chosen clock, so the time table has to be fetched
    // first.
    sizes.sampleTimes = static_cast<int>(module.sampleTimes.size());
    loaded.profile = loadCaptureFile(path, sizes, ProfileData::atStartup(), capture, loaded.view).data;
    // The file's sample time under the chosen clock is the capture's period.
    stampProfileSetup(capture, loaded.profile, module);
    // The file's modification time serves as the arrival time, so a tool that touches the file
    // changes it.
    capture.arrivedAt = QFileInfo(path).lastModified();
    loaded.view.Flag_Anzeige = true;
    capture.Flag_Daten = true;
    return loaded;
}
