/*
 * Runs external programs and turns what sigrok-cli prints about a file into values a test can
 * compare. Each file is read twice, once for its rate, sample count and channel names and once for
 * its levels; the names from the first run are needed to take the second run's output apart. The
 * comparison then reports the first mismatch as text, and an empty text means that both sides
 * agree.
 */
#include "ExportReaders.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>

// exitCode stays at −1 unless the program started, ended in time and did not crash, so a test for
// 0 covers all these failures. The output is collected in every case, so that whatever a failed
// run printed can go into the message.
ToolRun runTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    ToolRun run;
    run.started = process.waitForStarted(30'000);
    // A 32000-sample file takes sigrok-cli well under a second; the limit
    // only stops a hanging tool.
    if (run.started && process.waitForFinished(120'000) && process.exitStatus() == QProcess::NormalExit)
        run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

namespace {

long long shownNumber(const QByteArray& show, const char* label)
{
    // The anchors match at line ends within the whole output, so "Samplerate: 800" gives 800.
    // Without a matching line the captured text is empty and the result is 0.
    const QRegularExpression line(QStringLiteral("^%1: (\\d+)$").arg(QLatin1String(label)),
                                  QRegularExpression::MultilineOption);
    return line.match(QString::fromUtf8(show)).captured(1).toLongLong();
}

}  // namespace

SigrokRead readWithSigrok(const QString& path, const QString& inputFormat)
{
    QStringList input;
    if (!inputFormat.isEmpty())
        input << QStringLiteral("-I") << inputFormat;
    input << QStringLiteral("-i") << path;

    SigrokRead read;
    read.show = runTool(QStringLiteral("sigrok-cli"), input + QStringList{QStringLiteral("--show")});
    read.bits
        = runTool(QStringLiteral("sigrok-cli"), input + QStringList{QStringLiteral("-O"), QStringLiteral("bits")});
    read.sampleRate = shownNumber(read.show.out, "Samplerate");
    read.sampleCount = shownNumber(read.show.out, "Logic sample count");
    const QRegularExpression channelLine(QStringLiteral("^- (.*): logic$"), QRegularExpression::MultilineOption);
    for (const QRegularExpressionMatch& match : channelLine.globalMatch(QString::fromUtf8(read.show.out)))
        read.channels.append(match.captured(1));

    // After the line "Acquisition with …" the bits output gives one line
    // "<name>:<digits in groups of 8>" per channel in turn, 64 samples a line.
    QList<QByteArray> lines = read.bits.out.split('\n');
    // Drops the lines up to and including the header. Without a header the list runs empty and all
    // levels stay empty.
    while (!lines.isEmpty() && !lines.takeFirst().startsWith("Acquisition with")) { }
    read.levels.resize(read.channels.size());
    int channel = 0;
    for (const QByteArray& line : lines) {
        // The text after the last line end is an empty line. The check for no channels also
        // protects the index and the modulo below from an empty list.
        if (line.isEmpty() || read.channels.isEmpty())
            continue;
        const QByteArray prefix = read.channels[channel].toUtf8() + ':';
        if (!line.startsWith(prefix))
            break;  // the levels read so far stay, and differ from the expected ones
        read.levels[channel] += line.mid(prefix.size()).replace(' ', QByteArray());
        // Goes back to the first channel after the last: 130 samples of 3 channels come as 3 lines
        // of 64 digits, 3 more of 64 and 3 of 2.
        channel = (channel + 1) % read.channels.size();
    }
    return read;
}

QString sigrokDifference(const SigrokRead& read, long long sampleRate, const QStringList& names,
                         const QList<QByteArray>& levels)
{
    // Failed runs are reported first, because the numbers parsed from their output would only hide
    // the cause.
    for (const ToolRun* run : {&read.show, &read.bits}) {
        if (run->exitCode != 0)
            return QStringLiteral("sigrok-cli failed: ") + QString::fromUtf8(run->err);
    }
    // The expected count comes from the first channel alone; a channel of another length shows up
    // in the digit comparison below.
    const long long sampleCount = levels.isEmpty() ? 0 : levels.first().size();
    if (read.sampleRate != sampleRate || read.sampleCount != sampleCount)
        return QStringLiteral("%1 samples at %2 Hz instead of %3 at %4 Hz")
            .arg(read.sampleCount)
            .arg(read.sampleRate)
            .arg(sampleCount)
            .arg(sampleRate);
    if (read.channels != names)
        return QStringLiteral("channels %1 instead of %2").arg(read.channels.join('|'), names.join('|'));
    for (int channel = 0; channel < levels.size(); ++channel) {
        // value() gives an empty text for a channel that was not read. It returns a temporary,
        // which the const reference keeps alive for the loop.
        const QByteArray& got = read.levels.value(channel);
        const QByteArray& want = levels[channel];
        // Runs to the longer of the two texts and shows '-' where one has ended, so missing and
        // surplus samples count as differences too.
        for (qsizetype i = 0; i < std::max(got.size(), want.size()); ++i) {
            const char gotLevel = i < got.size() ? got[i] : '-';
            const char wantLevel = i < want.size() ? want[i] : '-';
            if (gotLevel != wantLevel)
                return QStringLiteral("channel %1, sample %2: %3 instead of %4")
                    .arg(channel)
                    .arg(i)
                    .arg(QChar::fromLatin1(gotLevel))
                    .arg(QChar::fromLatin1(wantLevel));
        }
    }
    return {};
}

QStringList missingReaders()
{
    QStringList missing;
    for (const QString& program : {QStringLiteral("sigrok-cli"), QStringLiteral("vcd2fst")}) {
        if (QStandardPaths::findExecutable(program).isEmpty())
            missing.append(program);
    }
    return missing;
}
