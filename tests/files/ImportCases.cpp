#include "ImportCases.h"

#include "ExportReaders.h"

#include <QDir>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

#include <array>

namespace {

struct ClockTimes {
    int clockMHz;
    std::array<int, 4> codes;
};

}  // namespace

void addRoundTripRows()
{
    QTest::addColumn<int>("clock");
    QTest::addColumn<QByteArray>("memory");
    QTest::addColumn<int>("sampleTimeCode");

    // 50 MHz: 20 ns, 500 ns, 20 µs, 1 ms; 80 MHz: 12,5 ns, 1,25 µs, 12,5 µs, 1,25 ms.
    static constexpr std::array<ClockTimes, 2> clocks{{{50, {0, 4, 9, 14}}, {80, {0, 6, 9, 15}}}};
    for (const ClockTimes& clock : clocks) {
        for (const char* memory : {"4k", "8k", "16k", "32k"}) {
            for (const int code : clock.codes) {
                QTest::addRow("%s, %d MHz, code %d", memory, clock.clockMHz, code)
                    << clock.clockMHz << QByteArray(memory) << code;
            }
        }
    }
}

ModuleCapture roundTripCapture(int clockMHz, const QByteArray& memory, int sampleTimeCode)
{
    return moduleCapture(clockMHz, memory.constData(), static_cast<uint8_t>(sampleTimeCode), sampleTimeCode % 8);
}

QString exportedFile(const ModuleCapture& capture, CaptureFileFormat format, const QString& folder)
{
    const QString path = QDir(folder).filePath(QStringLiteral("capture") + fileExtension(format));
    if (saveCaptureAs(path, format, capture.profile, capture.state) != CaptureSaveResult::Saved)
        qFatal("cannot export %s", qPrintable(path));
    return path;
}

QString roundTripDifference(const ImportResult& result, const ModuleCapture& capture, const QStringList& names)
{
    if (!result.imported)
        return QStringLiteral("not imported: ") + result.error;
    const Capture& imported = result.imported->capture;
    const CaptureState& state = capture.state;
    if (imported.Sample_Anzahl != state.Sample_Anzahl || imported.Sample_Daten.size() != size_t(state.Sample_Anzahl))
        return QStringLiteral("%1 samples instead of %2").arg(imported.Sample_Anzahl).arg(state.Sample_Anzahl);
    const auto periodPs = std::llround(state.Takt_Zeit[capture.profile.sampleTimeIndex] * 1000);
    if (imported.samplePeriodPs() != periodPs)
        return QStringLiteral("period %1 ps instead of %2 ps").arg(imported.samplePeriodPs()).arg(periodPs);
    if (imported.Trigger_Pos != state.Trigger_Pos)
        return QStringLiteral("trigger %1 instead of %2").arg(imported.Trigger_Pos).arg(state.Trigger_Pos);
    const QStringList importedNames(result.imported->channelNames.begin(), result.imported->channelNames.end());
    if (importedNames != names)
        return QStringLiteral("channels %1 instead of %2").arg(importedNames.join('|'), names.join('|'));
    for (int i = 0; i < state.Sample_Anzahl; ++i) {
        const uint8_t want = state.sampleAt(i).value_or(0);
        if (imported.Sample_Daten[size_t(i)] != want)
            return QStringLiteral("sample %1: %2 instead of %3").arg(i).arg(imported.Sample_Daten[size_t(i)]).arg(want);
    }
    return {};
}

QByteArray levelsOf(const Capture& capture, int channel)
{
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
    QFile::remove(path);
    QStringList arguments{"-d", device, "--samples", QString::number(samples), "--config", "samplerate=" + sampleRate,
                          "-o", path};
    if (!channels.isEmpty())
        arguments << "--channels" << channels;
    const ToolRun run = runTool(QStringLiteral("sigrok-cli"), arguments);
    if (run.exitCode != 0)
        qFatal("sigrok-cli failed: %s", run.err.constData());
    return path;
}

SigrokBits sigrokBits(const QString& path)
{
    SigrokBits bits;
    const ToolRun show = runTool(QStringLiteral("sigrok-cli"), {"-i", path, "--show"});
    const ToolRun run = runTool(QStringLiteral("sigrok-cli"), {"-i", path, "-O", "bits"});
    if (show.exitCode != 0 || run.exitCode != 0) {
        bits.error = QString::fromUtf8(show.err + run.err);
        return bits;
    }
    static const QRegularExpression rate(QStringLiteral("^Samplerate: (\\d+)$"), QRegularExpression::MultilineOption);
    bits.sampleRate = rate.match(QString::fromUtf8(show.out)).captured(1).toLongLong();
    // "<name>:<digits in groups of 8>", 64 samples a line, the channels in
    // turn; analog channels print values with units and are passed over.
    static const QRegularExpression logicLine(QStringLiteral("^([^:\\s]+):([01 ]+)$"));
    for (const QByteArray& line : run.out.split('\n')) {
        const QRegularExpressionMatch match = logicLine.match(QString::fromUtf8(line));
        if (!match.hasMatch())
            continue;
        qsizetype channel = bits.names.indexOf(match.captured(1));
        if (channel < 0) {
            channel = bits.names.size();
            bits.names.append(match.captured(1));
            bits.levels.append(QByteArray());
        }
        bits.levels[channel] += match.captured(2).remove(QLatin1Char(' ')).toLatin1();
    }
    return bits;
}
