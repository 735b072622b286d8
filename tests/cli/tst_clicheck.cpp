// quennix-cli check on captures the virtual module spoiled on purpose: each
// kind of rule hits exactly the spoiled captures.
#include "TestFiles.h"
#include "VirtualModuleProcess.h"
#include "WaitLimit.h"

#include "cli/CliArguments.h"
#include "cli/LoadedCapture.h"
#include "history/HistoryStore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// How many captures initTestCase takes and the tests walk through. The expected hit lists fit
// exactly six: with seven, "decoded absent" would have to name capture 7 as well, and with nine,
// channel 0 would be stuck in capture 9 too.
constexpr int Captures = 6;
/// Spoiled: a 1-sample glitch on channel 7 in capture 5, channel 0 stuck low
/// in 3 and 6, MOSI's first whole byte after the trigger 0x77 in capture 4.
const QStringList Variations{"--glitch-every", "5", "--stuck-every", "3", "--spi-change-every", "4:0:0x77"};
/// The SPI bus; with the trigger on SCK's first high sample the decoder
/// starts one bit into a byte, so the changed 0x77 reads as 0xEE.
const QString Spi = QStringLiteral("spi:sck=2,mosi=1,miso=0");

// What one `quennix-cli check` call left behind. Standard output stays in bytes, as
// QJsonDocument::fromJson takes it; standard error becomes text for searching and printing.
struct Run {
    // -1 marks a process that crashed, for which QProcess has no valid exit code. The tests expect
    // 0, 1 or 2, so it matches none of them.
    int exitCode = -1;
    QByteArray out;
    QString err;
};

}  // namespace

// initTestCase records run-1.qnd to run-6.qnd once and the tests run the program on those files,
// so no test may change them. Rule files are rewritten from call to call in the same folder.
class TestCliCheck : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    // Qt Test pairs a test with its rows by name: the slot ending in _data runs first and fills
    // the table. Rename both together.
    void eachRuleHitsTheSpoiledCapturesOnly_data();
    void eachRuleHitsTheSpoiledCapturesOnly();
    void jsonNamesEveryResult();
    void aHistoryCaptureIsComparedWithTheHistorysReference();
    void whatCannotBeJudgedIsTwo_data();
    void whatCannotBeJudgedIsTwo();

private:
    Run check(const QStringList& arguments) const;
    // Numbers count from 1, as `capture --count` numbers the files it makes out of run.qnd.
    QString capturePath(int number) const { return m_folder.filePath(QStringLiteral("run-%1.qnd").arg(number)); }
    QString rulesFile(const QByteArray& rule, const QString& name = QStringLiteral("rules.json")) const;

    QTemporaryDir m_folder;
};

void TestCliCheck::initTestCase()
{
    QVERIFY(m_folder.isValid());
    VirtualModuleProcess module(m_folder.path());
    // An empty answer from start() means the module did not come up; errorText() then goes into
    // the failure message.
    QVERIFY2(!module.start(QStringList{"--baud", "4000000", "--memory", "4k"} + Variations).isEmpty(),
             qPrintable(module.errorText()));
    QProcess capture;
    // The command names no port, so it has to run in the folder that was handed to the module.
    capture.setWorkingDirectory(m_folder.path());
    // The trigger word runs from channel 7 on the left to channel 0 on the right: H is the sixth
    // of eight letters, hence channel 2, the SCK line of Spi.
    capture.start(qEnvironmentVariable("QUENNIX_CLI"),
                  {"capture", "--trigger", "XXXXXHXX", "--sampletime", "0", "--pretrigger", "8", "-o",
                   m_folder.filePath("run.qnd"), "--count", QString::number(Captures)});
    QVERIFY(capture.waitForFinished(WaitLimitMs));
    QCOMPARE(capture.exitCode(), 0);
}

Run TestCliCheck::check(const QStringList& arguments) const
{
    QProcess process;
    process.setWorkingDirectory(m_folder.path());
    process.start(qEnvironmentVariable("QUENNIX_CLI"), QStringList{"check"} + arguments);
    process.waitForFinished(WaitLimitMs);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardOutput(),
            QString::fromUtf8(process.readAllStandardError())};
}

/// A rule file holding the rules `rules` (JSON objects separated by commas).
QString TestCliCheck::rulesFile(const QByteArray& rules, const QString& name) const
{
    const QString path = m_folder.filePath(name);
    writeFile(path, "{\"version\": 1, \"rules\": [" + rules + "]}");
    return path;
}

void TestCliCheck::eachRuleHitsTheSpoiledCapturesOnly_data()
{
    QTest::addColumn<QByteArray>("when");
    QTest::addColumn<bool>("withReference");  // capture 1, unspoiled
    QTest::addColumn<QList<int>>("hits");

    // One sample lasts 12.5 ns, so a 1-sample glitch is below the limit of 20 ns.
    QTest::newRow("pulse: the glitch is shorter than 20 ns at 12,5 ns")
        << QByteArray(R"({"pulse": {"channel": 7, "shorter": "20ns"}})") << false << QList<int>{5};
    // The limit itself does not count as shorter: 12.5 ns against 12.5 ns is no hit, not even in
    // capture 5.
    QTest::newRow("pulse: no high pulse is shorter than one sample")
        << QByteArray(R"({"pulse": {"channel": 7, "level": "high", "shorter": "12.5ns"}})") << false << QList<int>{};
    QTest::newRow("stuck: channel 0") << QByteArray(R"({"stuck": {"channel": 0}})") << false << QList<int>{3, 6};
    QTest::newRow("stuck: channel 1 never stays")
        << QByteArray(R"({"stuck": {"channel": 1}})") << false << QList<int>{};
    // 0x77 is 0111 0111. Read one bit late, it loses the leading 0 and takes a 0 from the next
    // byte: 1110 1110, or 0xEE.
    QTest::newRow("decoded: the changed byte")
        << QByteArray(R"({"decoded": {"decode": ")" + Spi.toUtf8() + R"(", "contains": "EE"}})") << false
        << QList<int>{4};
    // The complement of the row before: all six captures without 4.
    QTest::newRow("decoded absent: every capture but the changed one")
        << QByteArray(R"({"decoded": {"decode": ")" + Spi.toUtf8() + R"(", "absent": "EE"}})") << false
        << QList<int>{1, 2, 3, 5, 6};
    QTest::newRow("count: the changed byte at least once")
        << QByteArray(R"({"count": {"decode": ")" + Spi.toUtf8() + R"(", "matching": "EE", "min": 1}})") << false
        << QList<int>{4};
    QTest::newRow("differs on MOSI") << QByteArray(R"({"differs": {"channels": [1]}})") << true << QList<int>{4};
    // A difference on one of the listed channels is enough, so the hits are the union of channel 0
    // (3 and 6) and channel 7 (5).
    QTest::newRow("differs on channels 0 and 7")
        << QByteArray(R"({"differs": {"channels": [0, 7]}})") << true << QList<int>{3, 5, 6};
    QTest::newRow("differs on SCK and the counter")
        << QByteArray(R"({"differs": {"channels": [2, 5, 6]}})") << true << QList<int>{};
}

// Runs the program once per capture and collects the numbers that hit. The list must match
// exactly, so a missed capture fails the row just as an extra one does.
void TestCliCheck::eachRuleHitsTheSpoiledCapturesOnly()
{
    QFETCH(QByteArray, when);
    QFETCH(bool, withReference);
    QFETCH(QList<int>, hits);
    const QString rules = rulesFile(R"({"name": "R", "when": )" + when + "}");
    QList<int> found;
    for (int number = 1; number <= Captures; ++number) {
        QStringList arguments{capturePath(number), "--rules", rules};
        if (withReference)
            arguments << "--reference" << capturePath(1);
        const Run run = check(arguments);
        // 0 is no hit and 1 is a hit. Any other code is an error and must stop here, or it would
        // count as "no hit" below.
        QVERIFY2(run.exitCode == 0 || run.exitCode == 1, qPrintable(run.err));
        QCOMPARE(run.err, QString());
        // The hit's reason on standard output, nothing without one.
        QCOMPARE(run.out.startsWith("Regel »R«: "), run.exitCode == 1);
        if (run.exitCode == 1)
            found << number;
    }
    QCOMPARE(found, hits);
}

void TestCliCheck::jsonNamesEveryResult()
{
    // Only the rule that says "fail" fails the check; the other still hits.
    const QString rules = rulesFile(R"({"name": "Glitch", "when": {"pulse": {"channel": 7, "shorter": "20ns"}}},
                                       {"name": "MISO", "when": {"stuck": {"channel": 0}}, "then": ["fail"]})");
    // Capture 5 has the glitch but a moving channel 0: the first rule hits, the second does not,
    // and the exit code stays 0.
    const Run glitch = check({capturePath(5), "--rules", rules, "--json"});
    QCOMPARE(glitch.exitCode, 0);
    const QJsonObject answer = QJsonDocument::fromJson(glitch.out).object();
    QCOMPARE(answer.value("fails"), QJsonValue(false));
    const QJsonArray results = answer.value("results").toArray();
    // A rule without a hit has its entry too, and the entries keep the order of the rule file.
    QCOMPARE(results.size(), 2);
    QCOMPARE(results[0].toObject().value("rule"), QJsonValue("Glitch"));
    QCOMPARE(results[0].toObject().value("hit"), QJsonValue(true));
    // The glitch lies 100 samples after the trigger, which a 0 % pretrigger puts at sample 0.
    QCOMPARE(results[0].toObject().value("sample"), QJsonValue(100));
    QVERIFY(results[0].toObject().value("reason").toString().contains("12.5ns"));
    QCOMPARE(results[1].toObject().value("hit"), QJsonValue(false));
    // The key has to be there with the value null; a missing key would be undefined, for which
    // isNull() is false.
    QVERIFY(results[1].toObject().value("sample").isNull());

    // In capture 6 channel 0 is stuck, so the rule with "fail" hits and turns the exit code to 1.
    const Run stuck = check({capturePath(6), "--rules", rules, "--json"});
    QCOMPARE(stuck.exitCode, 1);
    QCOMPARE(QJsonDocument::fromJson(stuck.out).object().value("fails"), QJsonValue(true));
}

void TestCliCheck::aHistoryCaptureIsComparedWithTheHistorysReference()
{
    const QString path = m_folder.filePath("history.sqlite");
    {
        // The block ends the store's life before the check processes open the same file.
        HistoryStore history;
        QCOMPARE(history.create(path), QString());
        const CliArguments none = CliArguments::parse({"check"});
        // Appending in ascending order gives the stored captures the numbers of their files, so #4
        // below is run-4.qnd.
        for (int number = 1; number <= Captures; ++number)
            QVERIFY(history.append(loadCaptureForCommand(capturePath(number), none).capture).stored());
        QVERIFY(history.setReference(2));
    }
    const QString rules = rulesFile(R"({"name": "MOSI", "when": {"differs": {"channels": [1]}}})");
    QCOMPARE(check({path + "#4", "--rules", rules}).exitCode, 1);
    // The glitch of capture 5 is on channel 7, and the rule looks at channel 1 alone.
    QCOMPARE(check({path + "#5", "--rules", rules}).exitCode, 0);
    // --reference wins over the history's: capture 4 against itself.
    QCOMPARE(check({path + "#4", "--rules", rules, "--reference", path + "#4"}).exitCode, 0);
}

void TestCliCheck::whatCannotBeJudgedIsTwo_data()
{
    QTest::addColumn<QByteArray>("rules");
    QTest::addColumn<QString>("capture");
    QTest::addColumn<QString>("error");
    const QByteArray stuck = R"({"name": "S", "when": {"stuck": {"channel": 0}}})";
    // In the second line, column 21 is the opening quote of "channel", the member whose value 9
    // lies beyond channels 0 to 7.
    QTest::newRow("a rule file with a fault, by its line")
        << QByteArray("{\"name\": \"S\",\n \"when\": {\"stuck\": {\"channel\": 9}}}") << "run-1.qnd"
        << "Zeile 2, Spalte 21";
    QTest::newRow("a capture file that is not there") << stuck << "fehlt.qnd"
                                                      << "fehlt.qnd";
    QTest::newRow("a history that is not there") << stuck << "fehlt.sqlite#2"
                                                 << "fehlt.sqlite";
    // A plain capture file has no history to lend a reference and the call gives none, so the
    // error names the rule that needs one.
    QTest::newRow("differs without any reference")
        << QByteArray(R"({"name": "D", "when": {"differs": {}}})") << "run-1.qnd"
        << "»D«";
}

void TestCliCheck::whatCannotBeJudgedIsTwo()
{
    QFETCH(QByteArray, rules);
    QFETCH(QString, capture);
    QFETCH(QString, error);
    const Run run = check({m_folder.filePath(capture), "--rules", rulesFile(rules, "faulty.json")});
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains(error), qPrintable(run.err));
    // An error leaves standard output empty, so a caller reading it cannot take a part of an
    // answer for a result.
    QCOMPARE(run.out, QByteArray());
}

QTEST_MAIN(TestCliCheck)
#include "tst_clicheck.moc"
