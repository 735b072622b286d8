// quennix-cli monitor against the virtual module over a pseudo-terminal: the
// rules hit the captures the module spoiled, the log is JSON line by line,
// a vanished module is waited for, a termination ends the run cleanly.
#include "TestFiles.h"
#include "VirtualModuleProcess.h"
#include "WaitLimit.h"

#include "decode/DecodeSetup.h"
#include "history/HistoryStore.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

/// The UART line on channel 3: 96 samples a bit, at 12,5 ns 833333 baud.
const QString Uart = QStringLiteral("uart:rx=3,baud=833333");

/// The virtual module linked as COM1 in a folder that is the monitor's
/// working directory.
struct MonitorFixture {
    explicit MonitorFixture(const QStringList& moduleOptions)
        : module(folder.path())
    {
        linked = !module.start(QStringList{"--memory", "4k", "--unpaced"} + moduleOptions).isEmpty();
    }

    QString path(const QString& name) const { return folder.filePath(name); }

    QString rules(const QByteArray& rules) const
    {
        writeFile(path("rules.json"), "{\"version\": 1, \"rules\": [" + rules + "]}");
        return path("rules.json");
    }

    /// Starts the monitor with the trigger on SCK at a 0 % pretrigger and 12,5 ns.
    /// With `fileLimitKiB`, the monitor may write files of that size only, as
    /// on a disk that is full beyond it (bash's ulimit -f; the signal of a
    /// write beyond it ignored, so that the write fails as on a full disk).
    void start(QProcess& process, const QStringList& options, int fileLimitKiB = 0) const
    {
        process.setWorkingDirectory(folder.path());
        const QStringList arguments = QStringList{"monitor",      "--trigger", "XXXXXHXX", "--sampletime",   "0",
                                                  "--pretrigger", "8",         "--log",    path("log.jsonl")}
                                      + options;
        if (fileLimitKiB == 0) {
            process.start(qEnvironmentVariable("QUENNIX_CLI"), arguments);
            return;
        }
        process.start("bash",
                      QStringList{"-c",
                                  QStringLiteral("trap '' XFSZ; ulimit -f %1; exec \"$0\" \"$@\"").arg(fileLimitKiB),
                                  qEnvironmentVariable("QUENNIX_CLI")}
                          + arguments);
    }

    int run(const QStringList& options, int fileLimitKiB = 0) const
    {
        QProcess process;
        start(process, options, fileLimitKiB);
        if (!process.waitForFinished(WaitLimitMs) || process.exitStatus() != QProcess::NormalExit)
            return -1;
        errors = QString::fromUtf8(process.readAllStandardError());
        return process.exitCode();
    }

    /// The log's lines, each read as a JSON object; an empty object for a
    /// line that is not one.
    QList<QJsonObject> log() const
    {
        QList<QJsonObject> lines;
        const QByteArray text = contentsOf(path("log.jsonl"));
        for (const QByteArray& line : text.split('\n')) {
            if (line.isEmpty())
                continue;
            QJsonParseError error;
            const QJsonDocument document = QJsonDocument::fromJson(line, &error);
            lines << (error.error == QJsonParseError::NoError ? document.object() : QJsonObject());
        }
        if (!text.isEmpty() && !text.endsWith('\n'))
            lines << QJsonObject();  // a line cut short
        return lines;
    }

    QTemporaryDir folder;
    VirtualModuleProcess module;
    bool linked = false;
    mutable QString errors;
};

QList<QJsonObject> ofType(const QList<QJsonObject>& lines, const QString& type)
{
    QList<QJsonObject> found;
    for (const QJsonObject& line : lines) {
        if (line.value("type").toString() == type)
            found << line;
    }
    return found;
}

/// Every line has its type and a time in ISO 8601 with milliseconds and an offset.
void verifyLines(const QList<QJsonObject>& lines)
{
    for (const QJsonObject& line : lines) {
        QVERIFY2(!line.isEmpty(), "a log line that is not a JSON object");
        QVERIFY(!line.value("type").toString().isEmpty());
        const QString time = line.value("time").toString();
        QVERIFY2(QDateTime::fromString(time, Qt::ISODateWithMs).isValid(), qPrintable(time));
        QVERIFY2(time.contains(QRegularExpression("T\\d\\d:\\d\\d:\\d\\d\\.\\d{3}(Z|[+-]\\d\\d:\\d\\d)$")),
                 qPrintable(time));
    }
}

QList<int> hitCaptures(const QList<QJsonObject>& lines, const QString& rule)
{
    QList<int> hits;
    for (const QJsonObject& capture : ofType(lines, "capture")) {
        if (capture.value("hits").toArray().contains(rule))
            hits << capture.value("number").toInt();
    }
    return hits;
}

QList<int> numbers(const QList<QJsonObject>& captures)
{
    QList<int> found;
    for (const QJsonObject& capture : captures)
        found << capture.value("number").toInt();
    return found;
}

QList<int> oneTo(int last)
{
    QList<int> list;
    for (int i = 1; i <= last; ++i)
        list << i;
    return list;
}

const QByteArray GlitchRule
    = R"({"name": "Glitch", "when": {"pulse": {"channel": 7, "shorter": "20ns"}}, "then": ["flag", "pin", "save", "sound", "fail"]})";

}  // namespace

class TestCliMonitor : public QObject {
    Q_OBJECT

private slots:
    void glitchesHitEveryFifthCapture();
    void theStopActionEndsTheRun();
    void aVanishedModuleIsWaitedFor();
    void terminationEndsTheRunCleanly_data();
    void terminationEndsTheRunCleanly();
    void differsWithoutAReferenceIsRefusedAtOnce();
    void aFullDiskEndsTheLogWithAWholeCapture();
    void aFullDiskEndsTheHistoryWithAWholeCapture();
};

void TestCliMonitor::glitchesHitEveryFifthCapture()
{
    MonitorFixture f({"--glitch-every", "5"});
    QVERIFY2(f.linked, qPrintable(f.module.errorText()));
    const QString history = f.path("runs.sqlite");
    QCOMPARE(f.run({"--rules", f.rules(GlitchRule), "--history", history, "--decode", Uart, "--captures", "20",
                    "--port", f.module.linkPath()}),
             1);
    QVERIFY2(f.errors.count(u'\a') == 4, qPrintable(f.errors));

    const QList<QJsonObject> lines = f.log();
    verifyLines(lines);
    QCOMPARE(numbers(ofType(lines, "capture")), oneTo(20));
    QCOMPARE(hitCaptures(lines, "Glitch"), (QList<int>{5, 10, 15, 20}));
    QCOMPARE(lines.last().value("event").toString(), QStringLiteral("stopped"));

    HistoryStore store;
    QCOMPARE(store.open(history, HistoryStore::Access::ReadOnly), QString());
    const QList<HistoryEntry> entries = store.entries();
    QCOMPARE(entries.size(), 20);
    QList<int> flagged;
    QList<int> pinned;
    for (const HistoryEntry& entry : entries) {
        if (entry.flagged) {
            flagged << int(entry.number);
            QVERIFY2(entry.reason.startsWith(QStringLiteral("Regel »Glitch«: Puls")), qPrintable(entry.reason));
        }
        if (entry.pinned)
            pinned << int(entry.number);
    }
    QCOMPARE(flagged, (QList<int>{5, 10, 15, 20}));
    QCOMPARE(pinned, flagged);

    // The words of each capture as the decoder reads the capture the history holds.
    const BusOptions uart = *parseDecodeSetup(Uart).value;
    const QList<QJsonObject> words = ofType(lines, "word");
    QVERIFY(!words.isEmpty());
    for (CaptureNumber number = 1; number <= 20; ++number) {
        QList<QPair<int, int>> logged;
        for (const QJsonObject& word : words) {
            if (word.value("capture").toInt() == number) {
                QCOMPARE(word.value("protocol").toString(), QStringLiteral("uart"));
                logged << qMakePair(word.value("sample").toInt(), word.value("value").toInt());
            }
        }
        QList<QPair<int, int>> decoded;
        for (const DecodedWord& word : decodeBus(*store.read(number), uart))
            decoded << qMakePair(word.first, int(word.value));
        QCOMPARE(logged, decoded);
    }

    // Each hit saved in the working directory, named by its rule, number and time.
    const QStringList saved = QDir(f.folder.path()).entryList({"Glitch-*.qnd"}, QDir::Files, QDir::Name);
    QCOMPARE(saved.size(), 4);
    for (int number : {5, 10, 15, 20}) {
        QVERIFY2(saved.filter(QRegularExpression(QStringLiteral("^Glitch-%1-\\d{8}-\\d{6}-\\d{3}\\.qnd$").arg(number)))
                         .size()
                     == 1,
                 qPrintable(saved.join(' ')));
    }
}

void TestCliMonitor::theStopActionEndsTheRun()
{
    MonitorFixture f({"--glitch-every", "3"});
    QVERIFY2(f.linked, qPrintable(f.module.errorText()));
    // No rule says "fail": every hit fails the check.
    const QByteArray rule
        = R"({"name": "Halt", "when": {"pulse": {"channel": 7, "shorter": "20ns"}}, "then": ["stop"]})";
    QCOMPARE(f.run({"--rules", f.rules(rule), "--captures", "20", "--port", f.module.linkPath()}), 1);
    const QList<QJsonObject> lines = f.log();
    verifyLines(lines);
    QCOMPARE(numbers(ofType(lines, "capture")), oneTo(3));
    QCOMPARE(lines.last().value("event").toString(), QStringLiteral("stopped"));
    QCOMPARE(lines.last().value("reason").toString(), QStringLiteral("rule »Halt«"));
}

void TestCliMonitor::aVanishedModuleIsWaitedFor()
{
    MonitorFixture f({"--vanish-at", "3:500"});
    QVERIFY2(f.linked, qPrintable(f.module.errorText()));
    QCOMPARE(f.run({"--captures", "6", "--port", f.module.linkPath()}), 0);
    const QList<QJsonObject> lines = f.log();
    verifyLines(lines);
    QStringList events;
    for (const QJsonObject& event : ofType(lines, "event"))
        events << event.value("event").toString();
    QCOMPARE(events, (QStringList{"module-lost", "module-back", "stopped"}));
    QCOMPARE(numbers(ofType(lines, "capture")), oneTo(6));
    // Lost after the second capture, back before the third.
    QCOMPARE(lines[2].value("event").toString(), QStringLiteral("module-lost"));
    QCOMPARE(lines[3].value("event").toString(), QStringLiteral("module-back"));
}

void TestCliMonitor::terminationEndsTheRunCleanly_data()
{
    QTest::addColumn<QByteArray>("rules");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("no rule hit: 0") << QByteArray(R"({"name": "S", "when": {"stuck": {"channel": 2}}})") << 0;
    QTest::newRow("a failing rule hit: 1") << GlitchRule << 1;
}

void TestCliMonitor::terminationEndsTheRunCleanly()
{
    QFETCH(QByteArray, rules);
    QFETCH(int, exitCode);
    MonitorFixture f({"--glitch-every", "2"});
    QVERIFY2(f.linked, qPrintable(f.module.errorText()));
    QProcess monitor;
    f.start(monitor, {"--rules", f.rules(rules), "--duration", "8h", "--port", f.module.linkPath()});
    QTRY_VERIFY_WITH_TIMEOUT(ofType(f.log(), "capture").size() >= 3, WaitLimitMs);
    monitor.terminate();
    QVERIFY(monitor.waitForFinished(WaitLimitMs));
    QCOMPARE(monitor.exitStatus(), QProcess::NormalExit);
    QCOMPARE(monitor.exitCode(), exitCode);
    const QList<QJsonObject> lines = f.log();
    verifyLines(lines);
    QCOMPARE(lines.last().value("event").toString(), QStringLiteral("stopped"));
    QCOMPARE(lines.last().value("reason").toString(), QStringLiteral("signal"));
}

void TestCliMonitor::differsWithoutAReferenceIsRefusedAtOnce()
{
    MonitorFixture f({});
    QVERIFY2(f.linked, qPrintable(f.module.errorText()));
    const QByteArray rule = R"({"name": "Anders", "when": {"differs": {}}})";
    QCOMPARE(f.run({"--rules", f.rules(rule), "--captures", "2", "--port", f.module.linkPath()}), 2);
    QVERIFY2(f.errors.contains(QStringLiteral("»Anders«")), qPrintable(f.errors));
    QVERIFY(f.module.receivedBytes().isEmpty());
}

void TestCliMonitor::aFullDiskEndsTheLogWithAWholeCapture()
{
    MonitorFixture f({});
    QVERIFY2(f.linked, qPrintable(f.module.errorText()));
    const int limitKiB = 16;
    QCOMPARE(f.run({"--decode", Uart, "--captures", "1000", "--port", f.module.linkPath()}, limitKiB), 2);
    QVERIFY2(f.errors.contains(QStringLiteral("kann nicht weitergeschrieben werden")), qPrintable(f.errors));

    const QList<QJsonObject> lines = f.log();
    verifyLines(lines);
    QVERIFY(QFileInfo(f.path("log.jsonl")).size() <= limitKiB * 1024);
    // The module's signals are the same in every capture: so is each capture's
    // share of word lines, the last one's as well.
    const QList<QJsonObject> captures = ofType(lines, "capture");
    QVERIFY(captures.size() >= 2);
    QCOMPARE(numbers(captures), oneTo(int(captures.size())));
    const QList<QJsonObject> words = ofType(lines, "word");
    QVERIFY(!words.isEmpty());
    QCOMPARE(words.size() % captures.size(), 0);
    QCOMPARE(words.last().value("capture").toInt(), int(captures.size()));
    QCOMPARE(lines.last(), words.last());
}

void TestCliMonitor::aFullDiskEndsTheHistoryWithAWholeCapture()
{
    MonitorFixture f({});
    QVERIFY2(f.linked, qPrintable(f.module.errorText()));
    const QString history = f.path("runs.sqlite");
    QCOMPARE(f.run({"--history", history, "--captures", "1000", "--port", f.module.linkPath()}, 256), 2);
    QVERIFY2(!f.errors.isEmpty(), "no reason given");

    // The history holds the captures before the one it could not take, each
    // whole; the log names every capture up to that one, then the stop.
    HistoryStore store;
    QCOMPARE(store.open(history, HistoryStore::Access::ReadOnly), QString());
    const QList<HistoryEntry> entries = store.entries();
    QVERIFY(entries.size() >= 2);
    for (const HistoryEntry& entry : entries)
        QVERIFY2(store.read(entry.number), qPrintable(store.lastError()));
    const QList<QJsonObject> lines = f.log();
    verifyLines(lines);
    QCOMPARE(numbers(ofType(lines, "capture")), oneTo(int(entries.size()) + 1));
    QCOMPARE(lines.last().value("reason").toString(), QStringLiteral("history"));
}

QTEST_MAIN(TestCliMonitor)
#include "tst_climonitor.moc"
