/*
 * Checks that captures survive the way out to a file and back through the import, and supplies
 * sigrok-cli files and reference readings for import tests. The difference functions export a
 * capture, import the file again and return the first mismatch as text, or an empty text when
 * there is none. One compares all eight channels byte by byte, the other only the shown channels,
 * which move together in the import. The sigrok-cli helpers rely on runTool, whose exit code is 0
 * only after a normal end.
 */
#include "ImportCases.h"

#include "ExportReaders.h"

#include "files/CaptureImport.h"

#include <QDir>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

#include <array>

QList<RoundTripRow> roundTripRows()
{
    struct ClockTimes {
        int clockMHz;
        std::array<int, 4> codes;
        std::array<const char*, 4> texts;
    };
    // The position in `codes` and `texts` ties a code to its label. A code means a different time
    // on each clock: 9 is 20 µs at 50 MHz and 12,5 µs at 80 MHz.
    static constexpr std::array<ClockTimes, 2> clocks{{
        {50, {0, 4, 9, 14}, {"20 ns", "500 ns", "20 µs", "1 ms"}},
        {80, {0, 6, 9, 15}, {"12,5 ns", "1,25 µs", "12,5 µs", "1,25 ms"}},
    }};
    QList<RoundTripRow> rows;
    // Two clocks, four memories and four sample times give 32 rows.
    for (const ClockTimes& clock : clocks) {
        for (const char* memory : {"4k", "8k", "16k", "32k"}) {
            for (size_t k = 0; k < clock.codes.size(); ++k) {
                const QByteArray name = QStringLiteral("%1, %2 MHz, %3")
                                            .arg(memory)
                                            .arg(clock.clockMHz)
                                            .arg(QString::fromUtf8(clock.texts[k]))
                                            .toUtf8();
                rows.append({name, clock.clockMHz, memory, clock.codes[k]});
            }
        }
    }
    return rows;
}

ModuleCapture roundTripCapture(int clockMHz, const QByteArray& memory, int sampleTimeCode)
{
    // The remainder keeps the pretrigger index within the 0 … 7 that moduleCapture can turn into a
    // code of 8 … 1: sample time code 9 gives index 1 and 14 gives index 6.
    return moduleCapture(clockMHz, memory.constData(), static_cast<uint8_t>(sampleTimeCode), sampleTimeCode % 8);
}

QString exportedFile(const ModuleCapture& capture, CaptureFileFormat format, const QString& folder)
{
    // The name depends on the format alone, so a second export of that format into the same folder
    // uses the same path.
    const QString path = QDir(folder).filePath(QStringLiteral("capture") + fileExtension(format));
    if (saveCaptureAs(path, format, capture.profile, capture.state.capture, capture.state.view)
        != CaptureSaveResult::Saved)
        qFatal("cannot export %s", qPrintable(path));
    return path;
}

QString roundTripDifference(CaptureFileFormat format, const ModuleCapture& capture, const QString& folder,
                            const QString& source)
{
    const ImportResult result = importCaptureFile(exportedFile(capture, format, folder));
    if (!result.imported)
        return QStringLiteral("not imported: ") + result.error;
    const Capture& imported = result.imported->capture;
    const Capture& state = capture.state.capture;
    // Both the count and the buffer size must match before anything else is compared; the loop at
    // the end indexes the imported buffer up to this count.
    if (imported.Sample_Anzahl != state.Sample_Anzahl || imported.Sample_Daten.size() != size_t(state.Sample_Anzahl))
        return QStringLiteral("%1 samples instead of %2").arg(imported.Sample_Anzahl).arg(state.Sample_Anzahl);
    const auto periodPs = state.samplePeriodPs();
    if (imported.samplePeriodPs() != periodPs)
        return QStringLiteral("period %1 ps instead of %2 ps").arg(imported.samplePeriodPs()).arg(periodPs);
    if (imported.Trigger_Pos != state.Trigger_Pos)
        return QStringLiteral("trigger %1 instead of %2").arg(imported.Trigger_Pos).arg(state.Trigger_Pos);
    // importedNames holds the name of every imported channel, so this comparison needs a capture
    // in which no channel is hidden.
    QStringList names = shownNames(capture);
    // A VCD is expected to come back with underscores for blanks: "MOSI Daten" becomes
    // "MOSI_Daten".
    if (format == CaptureFileFormat::Vcd)
        names.replaceInStrings(QStringLiteral(" "), QStringLiteral("_"));
    const QStringList importedNames(result.imported->channelNames.begin(), result.imported->channelNames.end());
    if (importedNames != names)
        return QStringLiteral("channels %1 instead of %2").arg(importedNames.join('|'), names.join('|'));
    if (imported.Speicher_Text != source)
        return QStringLiteral("memory text %1 instead of %2").arg(imported.Speicher_Text, source);
    // A round trip has to be silent: even with equal data, a note from the import counts as a
    // difference.
    if (!result.imported->notes.isEmpty())
        return QStringLiteral("notes: ") + result.imported->notes.join(' ');
    // The imported buffer is read directly, sample i at index i, while the original goes through
    // sampleAt. An import that shifted its samples within the buffer would therefore fail here.
    for (int i = 0; i < state.Sample_Anzahl; ++i) {
        const uint8_t want = state.sampleAt(i).value_or(0);
        if (imported.Sample_Daten[size_t(i)] != want)
            return QStringLiteral("sample %1: %2 instead of %3").arg(i).arg(imported.Sample_Daten[size_t(i)]).arg(want);
    }
    return {};
}

QString shownChannelsDifference(CaptureFileFormat format, const ModuleCapture& capture, qint64 sampleRate,
                                const QString& folder)
{
    const ImportResult result = importCaptureFile(exportedFile(capture, format, folder));
    if (!result.imported)
        return QStringLiteral("not imported: ") + result.error;
    const Capture& imported = result.imported->capture;
    // Hidden channels leave no gap. With only channels 3 and 7 shown, `levels` has two entries,
    // which are compared with channels 0 and 1 of the import. A different sample count also ends
    // here, since the texts then differ in length.
    const QList<QByteArray> levels = shownLevels(capture);
    if (channelLevels(imported, int(levels.size())) != levels)
        return QStringLiteral("other levels");
    QStringList names = shownNames(capture);
    if (format == CaptureFileFormat::Vcd)
        names.replaceInStrings(QStringLiteral(" "), QStringLiteral("_"));
    if (result.imported->fileChannels != names)
        return QStringLiteral("channels %1 instead of %2")
            .arg(result.imported->fileChannels.join('|'), names.join('|'));
    // A second has 10^12 ps, so 80 MHz gives 12'500 ps and 800 Hz gives 1'250'000'000 ps. The
    // division is exact for the rates in exportCases; another rate would be cut to whole
    // picoseconds.
    if (imported.samplePeriodPs() != 1'000'000'000'000 / sampleRate)
        return QStringLiteral("period %1 ps at %2 Hz").arg(imported.samplePeriodPs()).arg(sampleRate);
    if (imported.Trigger_Pos != capture.state.capture.Trigger_Pos)
        return QStringLiteral("trigger %1 instead of %2")
            .arg(imported.Trigger_Pos)
            .arg(capture.state.capture.Trigger_Pos);
    return {};
}

QByteArray levelsOf(const Capture& capture, int channel)
{
    // Starts with a '0' for every sample, so the loop only has to write the ones.
    QByteArray levels(capture.Sample_Anzahl, '0');
    for (int i = 0; i < capture.Sample_Anzahl; ++i) {
        if ((capture.shownSample(i) >> channel & 1) != 0)
            levels[i] = '1';
    }
    return levels;
}

QList<QByteArray> channelLevels(const Capture& capture, int count)
{
    QList<QByteArray> levels;
    for (int channel = 0; channel < count; ++channel)
        levels.append(levelsOf(capture, channel));
    return levels;
}

std::vector<int> channelsNamed(const QStringList& fileChannels, const QStringList& names)
{
    std::vector<int> channels;
    // The result follows the order of `names`, not that of the file: for channels A, B, C the
    // names C, A give 2, 0. If the file repeats a name, its first position is taken.
    for (const QString& name : names)
        channels.push_back(static_cast<int>(fileChannels.indexOf(name)));
    return channels;
}

QString outcome(const ImportResult& result)
{
    return result.imported ? QStringLiteral("imported") : result.error;
}

QStringList missingSimulators()
{
    QStringList missing;
    for (const QString& program : {QStringLiteral("iverilog"), QStringLiteral("vvp")}) {
        if (QStandardPaths::findExecutable(program).isEmpty())
            missing.append(program);
    }
    return missing;
}

QString demoSession(const QString& folder, const QString& device, const QString& channels, int samples,
                    const QString& sampleRate)
{
    const QString path = QDir(folder).filePath(QStringLiteral("demo.sr"));
    // Clears away the session of an earlier call, which would have the same fixed name. Callers
    // that need two sessions at once must use two folders.
    QFile::remove(path);
    QStringList arguments{"-d", device, "--samples", QString::number(samples), "--config", "samplerate=" + sampleRate,
                          "-o", path};
    if (!channels.isEmpty())
        arguments << "--channels" << channels;
    const ToolRun run = runTool(QStringLiteral("sigrok-cli"), arguments);
    // Also catches a sigrok-cli that could not be started, because the exit code is then still −1.
    if (run.exitCode != 0)
        qFatal("sigrok-cli failed: %s", run.err.constData());
    return path;
}

SigrokBits sigrokBits(const QString& path)
{
    SigrokBits bits;
    const ToolRun show = runTool(QStringLiteral("sigrok-cli"), {"-i", path, "--show"});
    const ToolRun run = runTool(QStringLiteral("sigrok-cli"), {"-i", path, "-O", "bits"});
    // On failure only `error` is filled, with the messages of both runs; rate, names and levels
    // keep their empty defaults.
    if (show.exitCode != 0 || run.exitCode != 0) {
        bits.error = QString::fromUtf8(show.err + run.err);
        return bits;
    }
    static const QRegularExpression rate(QStringLiteral("^Samplerate: (\\d+)$"), QRegularExpression::MultilineOption);
    bits.sampleRate = rate.match(QString::fromUtf8(show.out)).captured(1).toLongLong();
    // "<name>:<digits in groups of 8>", 64 samples a line, the channels in
    // turn; analog channels print values with units and are passed over.
    static const QRegularExpression logicLine(QStringLiteral("^([^:\\s]+):([01 ]+)$"));
    // Channels are found from the lines themselves, unlike in readWithSigrok, which takes them
    // from --show. The header line fails the pattern because of its blanks before any colon, and
    // so would a channel name with a blank.
    for (const QByteArray& line : run.out.split('\n')) {
        const QRegularExpressionMatch match = logicLine.match(QString::fromUtf8(line));
        if (!match.hasMatch())
            continue;
        qsizetype channel = bits.names.indexOf(match.captured(1));
        // A name seen for the first time gets an entry in both lists, which keeps names[k] and
        // levels[k] on the same channel.
        if (channel < 0) {
            channel = bits.names.size();
            bits.names.append(match.captured(1));
            bits.levels.append(QByteArray());
        }
        bits.levels[channel] += match.captured(2).remove(QLatin1Char(' ')).toLatin1();
    }
    return bits;
}
