// A long run of `quennix-cli monitor` against the virtual module with 32000
// samples, every rule kind, the log, the history and a decoder on.
//
//   quennix-monitor-soak unpaced CAPTURES [--max-growth-kib K]
//       the module as fast as the terminal goes: fails when the monitor's
//       resident memory grows by more than K KiB (2048) from the end of the
//       warm-up to the end, or when a capture is missing from the log or the
//       history, out of order or there twice;
//   quennix-monitor-soak paced CAPTURES
//       the module at 500000 baud as a real one: fails when the captures per
//       minute lie more than 2 % from what the line and the pause of auto
//       mode allow, or when the log and the history disagree as above.
//
// The history is read with the sqlite3 shell and the log line by line as
// JSON, so neither is judged by the program's own readers.
#include "VirtualModuleProcess.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <utility>
#include <vector>

namespace {

constexpr int Baud = 500000;
/// A 32000-sample capture comes in two transfers of 16384 bytes.
constexpr int CaptureBytes = 2 * 16384;
/// Auto mode's pause from one capture to the next frame.
constexpr double AutoRepeatPauseSeconds = 0.250;
/// The virtual module triggers at once: the trigger pattern (SCK high) is met
/// within a few samples, and it takes no time to fill its memory.
constexpr double TriggerSeconds = 0.0;
/// Captures after which the memory is taken as settled (at most a quarter of the run).
constexpr int WarmUpCaptures = 300;
/// Captures at which the resident memory is reported.
constexpr int Milestones[] = {1000, 2000, 5000, 10000};
/// How often the monitor's memory and the log's progress are read.
constexpr int SampleIntervalMs = 100;

/// The trigger on SCK (channel 2) at 12,5 ns and a pretrigger of 25 %: the
/// capture begins in a gap between two SPI bytes, so that the decoder, without
/// a chip select, takes the bytes as they were sent.
const QStringList CaptureSetupOptions{"--trigger", "XXXXXHXX", "--sampletime", "0", "--pretrigger", "6"};

/// What the module varies, and a rule of each kind that can hit it:
/// a glitch on channel 7 every 5th capture, MOSI byte 2 after the trigger
/// 0x77 every 7th (the reference has its own byte there), MISO stuck low
/// every 11th (its SPI bytes read 00).
const QStringList Variations{"--glitch-every", "5", "--spi-change-every", "7:2:0x77", "--stuck-every", "11:0:0"};
const QByteArray Rules = R"({"version": 1, "rules": [
  {"name": "MOSI anders", "when": {"differs": {"channels": [1]}}, "then": ["flag"]},
  {"name": "Glitch", "when": {"pulse": {"channel": 7, "shorter": "20ns"}}, "then": ["flag"]},
  {"name": "MISO hängt", "when": {"stuck": {"channel": 0}}, "then": ["flag"]},
  {"name": "Fremdes Byte", "when": {"decoded": {"decode": "spi:sck=2,mosi=1,miso=0", "contains": "77"}}, "then": ["flag"]},
  {"name": "MISO leer", "when": {"count": {"decode": "spi:sck=2,mosi=1,miso=0", "matching": "miso:00", "min": 1}}, "then": ["flag"]}
]})";
/// The log's words: the serial line on channel 3, 96 samples a bit.
const QString LogDecode = QStringLiteral("uart:rx=3,baud=833333");

/// Resident memory of process `pid` in KiB, from /proc; nothing once it is gone.
std::optional<long> residentKiB(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return std::nullopt;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return std::nullopt;
}

/// The captures the log has so far, counted as its lines come in, and
/// whether the module was lost (the monitor would wait for it for ever).
class LogProgress {
public:
    explicit LogProgress(const QString& path)
        : m_file(path)
    {
    }

    int captures()
    {
        if (!m_file.isOpen() && !m_file.open(QIODevice::ReadOnly))
            return 0;
        m_pending += m_file.readAll();
        const qsizetype end = m_pending.lastIndexOf('\n');
        if (end >= 0) {
            const QByteArray lines = m_pending.left(end);
            m_captures += int(lines.count("\"type\":\"capture\""));
            m_moduleLost = m_moduleLost || lines.contains("\"event\":\"module-lost\"");
            m_pending.remove(0, end + 1);
        }
        return m_captures;
    }

    bool moduleLost() const { return m_moduleLost; }

private:
    QFile m_file;
    QByteArray m_pending;
    int m_captures = 0;
    bool m_moduleLost = false;
};

/// The monitor's resident memory over its run, keyed by the captures logged
/// when it was read.
struct MemoryTrace {
    std::optional<long> atWarmUp;
    QMap<int, long> atMilestone;
    long last = 0;
    int lastCaptures = 0;
};

/// One capture as the log has it.
struct LoggedCapture {
    int number = 0;
    qint64 arrivedMs = 0;
    QStringList hits;
};

/// The log's captures in their order; an empty list (with the reason
/// printed) when a line is no JSON object, a word belongs to no capture, or
/// the run did not end after its captures.
QList<LoggedCapture> readLog(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::printf("log: cannot be read\n");
        return {};
    }
    QList<LoggedCapture> captures;
    QJsonObject last;
    int words = 0;
    while (!file.atEnd()) {
        QJsonParseError error;
        const QJsonDocument line = QJsonDocument::fromJson(file.readLine(), &error);
        if (error.error != QJsonParseError::NoError || !line.isObject()) {
            std::printf("log: a line is no JSON object: %s\n", qPrintable(error.errorString()));
            return {};
        }
        last = line.object();
        const QString type = last.value(QStringLiteral("type")).toString();
        const qint64 ms = QDateTime::fromString(last.value(QStringLiteral("time")).toString(), Qt::ISODateWithMs)
                              .toMSecsSinceEpoch();
        if (type == QLatin1String("capture")) {
            captures.append({last.value(QStringLiteral("number")).toInt(), ms,
                             last.value(QStringLiteral("hits")).toVariant().toStringList()});
        } else if (type == QLatin1String("word")) {
            ++words;
            if (captures.isEmpty() || last.value(QStringLiteral("capture")).toInt() != captures.last().number) {
                std::printf("log: a word of capture %d after capture %d\n",
                            last.value(QStringLiteral("capture")).toInt(),
                            captures.isEmpty() ? 0 : captures.last().number);
                return {};
            }
        } else if (type == QLatin1String("event") && last.value(QStringLiteral("event")) != QLatin1String("stopped")) {
            std::printf("log: event %s\n", qPrintable(last.value(QStringLiteral("event")).toString()));
            return {};
        }
    }
    std::printf("log: %lld captures, %d words\n", static_cast<long long>(captures.size()), words);
    if (last.value(QStringLiteral("event")) != QLatin1String("stopped")
        || last.value(QStringLiteral("reason")) != QLatin1String("captures")) {
        std::printf("log: the run did not end after its captures\n");
        return {};
    }
    return captures;
}

/// Rows of a query of the history through the sqlite3 shell, a list of
/// fields each; nothing when the shell failed.
std::optional<QList<QStringList>> queryHistory(const QString& history, const QString& sql)
{
    QProcess shell;
    shell.start(QStringLiteral("sqlite3"),
                {QStringLiteral("-readonly"), QStringLiteral("-separator"), QStringLiteral("|"), history, sql});
    if (!shell.waitForFinished(600000) || shell.exitStatus() != QProcess::NormalExit || shell.exitCode() != 0) {
        std::printf("sqlite3: %s\n", qPrintable(QString::fromLocal8Bit(shell.readAllStandardError())));
        return std::nullopt;
    }
    QList<QStringList> rows;
    for (const QByteArray& line : shell.readAllStandardOutput().split('\n')) {
        if (!line.isEmpty())
            rows.append(QString::fromUtf8(line).split(u'|'));
    }
    return rows;
}

/// Whether the log and the history each hold captures 1 … `wanted` once, in
/// order, the same captures (their arrival times agree) with the same ones
/// flagged; prints what is wrong.
bool logAndHistoryAgree(const QList<LoggedCapture>& logged, const QString& history, int wanted)
{
    bool agree = logged.size() == wanted;
    for (qsizetype i = 0; agree && i < logged.size(); ++i) {
        if (logged[i].number != i + 1) {
            std::printf("log: capture %d where %lld belongs\n", logged[i].number, static_cast<long long>(i + 1));
            agree = false;
        }
    }
    const std::optional<QList<QStringList>> rows = queryHistory(
        history, QStringLiteral("SELECT c.number, c.arrived_ms, c.flagged, c.sample_count, length(s.zlib) > 0 "
                                "FROM captures c LEFT JOIN capture_samples s USING (number) ORDER BY c.rowid"));
    if (!rows)
        return false;
    std::printf("history: %lld captures\n", static_cast<long long>(rows->size()));
    if (rows->size() != logged.size())
        return false;
    for (qsizetype i = 0; agree && i < rows->size(); ++i) {
        const QStringList& row = rows->at(i);
        const LoggedCapture& log = logged[i];
        if (row.size() != 5 || row[0].toInt() != log.number || row[1].toLongLong() != log.arrivedMs
            || (row[2] == QLatin1String("1")) != !log.hits.isEmpty() || row[3] != QLatin1String("32000")
            || row[4] != QLatin1String("1")) {
            std::printf("history: row %s does not match capture %d of the log\n", qPrintable(row.join(u'|')),
                        log.number);
            agree = false;
        }
    }
    return agree;
}

/// How often each rule hit, from the log.
QMap<QString, int> hitsPerRule(const QList<LoggedCapture>& logged)
{
    QMap<QString, int> hits;
    for (const LoggedCapture& capture : logged) {
        for (const QString& rule : capture.hits)
            ++hits[rule];
    }
    return hits;
}

struct Run {
    int exitCode = -1;
    MemoryTrace memory;
    QList<LoggedCapture> logged;
};

/// Runs the monitor in `folder` for `wanted` captures from the module on `port`,
/// reading its memory all along.
Run runMonitor(const QString& folder, const QString& port, int wanted, int warmUp)
{
    const QString log = QDir(folder).filePath(QStringLiteral("monitor.jsonl"));
    QProcess monitor;
    monitor.setWorkingDirectory(folder);
    monitor.setProcessChannelMode(QProcess::ForwardedChannels);
    monitor.start(QStringLiteral(QUENNIX_CLI_PATH),
                  QStringList{"monitor"} + CaptureSetupOptions
                      + QStringList{"--rules", "rules.json", "--reference", "reference.qnd", "--history",
                                    "history.sqlite", "--log", log, "--decode", LogDecode, "--captures",
                                    QString::number(wanted), "--port", port});
    Run run;
    if (!monitor.waitForStarted()) {
        std::printf("monitor: %s\n", qPrintable(monitor.errorString()));
        return run;
    }
    LogProgress progress(log);
    const qint64 pid = monitor.processId();
    int reported = 0;
    bool stopping = false;
    while (!monitor.waitForFinished(SampleIntervalMs)) {
        const std::optional<long> rss = residentKiB(pid);
        const int captures = progress.captures();
        if (progress.moduleLost() && !stopping) {
            std::printf("monitor: the module was lost after %d captures\n", captures);
            monitor.terminate();
            stopping = true;
        }
        if (!rss)
            continue;
        run.memory.last = *rss;
        run.memory.lastCaptures = captures;
        if (!run.memory.atWarmUp && captures >= warmUp)
            run.memory.atWarmUp = *rss;
        for (int milestone : Milestones) {
            if (captures >= milestone && !run.memory.atMilestone.contains(milestone))
                run.memory.atMilestone.insert(milestone, *rss);
        }
        if (captures / 500 > reported) {
            reported = captures / 500;
            std::fprintf(stderr, "monitor soak: %d of %d captures, %ld KiB\n", captures, wanted, *rss);
        }
    }
    run.exitCode = monitor.exitStatus() == QProcess::NormalExit ? monitor.exitCode() : -1;
    run.logged = readLog(log);
    return run;
}

/// Captures per minute over the log's arrival times, first to last capture.
double capturesPerMinute(const QList<LoggedCapture>& logged)
{
    if (logged.size() < 2)
        return 0;
    const double minutes = double(logged.last().arrivedMs - logged.first().arrivedMs) / 60000.0;
    return minutes > 0 ? double(logged.size() - 1) / minutes : 0;
}

/// The median and the longest time between two captures of the log, in ms.
std::pair<qint64, qint64> captureIntervals(const QList<LoggedCapture>& logged)
{
    std::vector<qint64> intervals;
    for (qsizetype i = 1; i < logged.size(); ++i)
        intervals.push_back(logged[i].arrivedMs - logged[i - 1].arrivedMs);
    if (intervals.empty())
        return {0, 0};
    std::sort(intervals.begin(), intervals.end());
    return {intervals[intervals.size() / 2], intervals.back()};
}

int usage()
{
    std::fprintf(stderr, "usage: quennix-monitor-soak unpaced|paced CAPTURES [--max-growth-kib K]\n");
    return 2;
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    if (arguments.size() < 2 || (arguments[0] != QLatin1String("unpaced") && arguments[0] != QLatin1String("paced")))
        return usage();
    const bool paced = arguments[0] == QLatin1String("paced");
    bool numeric = false;
    const int wanted = arguments[1].toInt(&numeric);
    long maxGrowthKiB = 2048;
    if (arguments.size() == 4 && arguments[2] == QLatin1String("--max-growth-kib"))
        maxGrowthKiB = arguments[3].toLong(&numeric);
    else if (arguments.size() != 2)
        return usage();
    if (!numeric || wanted < 2)
        return usage();
    const int warmUp = std::min(WarmUpCaptures, wanted / 4);

    // QUENNIX_VMODULE may name another build of the module.
    if (qEnvironmentVariableIsEmpty("QUENNIX_VMODULE"))
        qputenv("QUENNIX_VMODULE", QUENNIX_VMODULE_PATH);
    // Beside the program rather than in /tmp: an hour's run outlasts what
    // cleans up there.
    QTemporaryDir folder(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("monitor-soak-XXXXXX")));
    QDir::setCurrent(folder.path());
    VirtualModuleProcess module(folder.path());
    const QStringList pacing = paced ? QStringList{"--baud", QString::number(Baud)} : QStringList{"--unpaced"};
    if (module.start(QStringList{"--memory", "32k"} + pacing + Variations).isEmpty()) {
        std::fprintf(stderr, "monitor soak: %s\n", qPrintable(module.errorText()));
        return 1;
    }
    QFile rules(folder.filePath(QStringLiteral("rules.json")));
    if (!rules.open(QIODevice::WriteOnly) || rules.write(Rules) != Rules.size())
        return 1;
    rules.close();
    // The module's first capture, which none of the variations strikes.
    QProcess reference;
    reference.setStandardOutputFile(QProcess::nullDevice());
    reference.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    reference.start(QStringLiteral(QUENNIX_CLI_PATH),
                    QStringList{"capture"} + CaptureSetupOptions
                        + QStringList{"-o", "reference.qnd", "--port", module.linkPath()});
    if (!reference.waitForFinished() || reference.exitStatus() != QProcess::NormalExit || reference.exitCode() != 0) {
        std::fprintf(stderr, "monitor soak: no reference capture\n");
        return 1;
    }

    const Run run = runMonitor(folder.path(), module.linkPath(), wanted, warmUp);
    const QMap<QString, int> hits = hitsPerRule(run.logged);
    std::printf("%s run: %d captures wanted, %lld logged, monitor exit status %d\n", paced ? "paced" : "unpaced",
                wanted, static_cast<long long>(run.logged.size()), run.exitCode);
    for (const QString& rule : hits.keys())
        std::printf("rule %s: %d hits\n", qPrintable(rule), hits.value(rule));
    const double rate = capturesPerMinute(run.logged);
    std::printf("captures per minute: %.2f\n", rate);
    for (const int milestone : run.memory.atMilestone.keys())
        std::printf("resident memory at %d captures: %ld KiB\n", milestone, run.memory.atMilestone.value(milestone));
    const long growth = run.memory.last - run.memory.atWarmUp.value_or(run.memory.last);
    std::printf("resident memory after %d captures: %ld KiB, at %d captures: %ld KiB, growth: %ld KiB\n", warmUp,
                run.memory.atWarmUp.value_or(0), run.memory.lastCaptures, run.memory.last, growth);

    // Rules hit, so the check fails: 1.
    bool ok = run.exitCode == 1 && hits.size() == 5 && run.memory.atWarmUp
              && logAndHistoryAgree(run.logged, folder.filePath(QStringLiteral("history.sqlite")), wanted);
    if (paced) {
        // Each capture: its bytes on the line (10 bits a byte), the pause of
        // auto mode, the module's trigger time:
        //   T = CaptureBytes * 10 / Baud + 0.250 s + TriggerSeconds,
        //   expected captures per minute = 60 s / T (66.27 for 32768 bytes at 500000 baud).
        const double expected = 60.0 / (CaptureBytes * 10.0 / Baud + AutoRepeatPauseSeconds + TriggerSeconds);
        const double deviation = (rate - expected) / expected * 100.0;
        std::printf("captures per minute expected: %.2f, deviation %+.2f %%\n", expected, deviation);
        const auto [median, longest] = captureIntervals(run.logged);
        std::printf("from capture to capture: median %lld ms, longest %lld ms, expected %.1f ms\n",
                    static_cast<long long>(median), static_cast<long long>(longest), 60000.0 / expected);
        ok = ok && std::abs(deviation) <= 2.0;
    } else {
        ok = ok && growth <= maxGrowthKiB;
    }
    std::printf("%s\n", ok ? "monitor soak passed" : "monitor soak FAILED");
    return ok ? 0 : 1;
}
