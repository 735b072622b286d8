// `quennix-cli search` on a capture file and on a history: its CSV and JSON
// against a scan of the decoded words, and its exit status like grep's.
#include "BusSignals.h"
#include "TestCaptures.h"
#include "WaitLimit.h"

#include "cli/CliArguments.h"
#include "cli/LoadedCapture.h"
#include "decode/BusDecoding.h"
#include "decode/DecodeSetup.h"
#include "files/CaptureFile.h"
#include "history/HistoryStore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

namespace {

// An exit code of -1 means that the program did not end normally, which sets it apart from the 0,
// 1 and 2 that the tests expect.
struct CliRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Waits for the program named by the environment variable QUENNIX_CLI for at most WaitLimitMs,
// then reads both output streams as UTF-8. The arguments go to the program as they are, with no
// shell in between, so quotes in a pattern reach it.
CliRun runCli(const QStringList& arguments)
{
    QProcess process;
    process.start(qEnvironmentVariable("QUENNIX_CLI"), arguments);
    process.waitForFinished(WaitLimitMs);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

// uartLine takes channel, data bits, parity, stop bits and polarity from here but not the baud
// rate: the width of a bit is BitSamples, and decodeSetupFor derives the matching rate.
const UartOptions uart;  // RX on channel 3, as "uart:rx=3,baud=…" below
constexpr int BitSamples = 10;

/// A 4000-sample capture whose channel 3 carries `text` as a serial line of ten samples a bit.
ViewedCapture serialCapture(const QByteArray& text)
{
    ViewedCapture c = testCapture(TestSignal::SlowCounter, 4000);
    std::vector<UartFrame> frames;
    // The inner cast keeps a byte above 0x7F from being sign-extended where char is signed: 0xE9
    // stays 0x00E9 and does not become 0xFFE9.
    for (const char character : text)
        frames.push_back({uint16_t(uint8_t(character))});
    std::vector<uint8_t> line = uartLine(uart, frames, BitSamples, 3);
    // The line ends idle, so repeating its last level fills the rest of the capture without a
    // falling edge that would read as another start bit.
    line.resize(size_t(c.capture.Sample_Anzahl), line.back());
    // Whole sample bytes are replaced, not just one bit, so the counter's signals are gone and the
    // channels other than 3 read low.
    for (int i = 0; i < c.capture.Sample_Anzahl; ++i)
        c.capture.Sample_Daten[size_t(c.capture.Daten_Offset + i)] = line[size_t(i)];
    c.capture.Takt_Zeit = 12.5;
    return c;
}

/// The decode set-up for ten samples a bit at the capture's sample period.
QString decodeSetupFor(double periodNs)
{
    // At 12.5 ns a sample a bit lasts 125 ns, which gives baud=8000000.
    return QStringLiteral("uart:rx=3,baud=%1").arg(std::lround(1e9 / (periodNs * BitSamples)));
}

/// Where "AT" begins among the words, by a plain scan: the first samples.
QList<int> scanForAT(const std::vector<DecodedWord>& words)
{
    // Words with errors never match. Writing the limit as i + 1 keeps an empty list from wrapping
    // around below zero, and the extra step after a hit passes over its 'T', which cannot begin
    // another one.
    QList<int> found;
    for (size_t i = 0; i + 1 < words.size(); ++i) {
        if (words[i].value == 'A' && words[i + 1].value == 'T' && !words[i].errors && !words[i + 1].errors) {
            found << words[i].first;
            ++i;
        }
    }
    return found;
}

}  // namespace

// The test functions share one capture file and one history, written once by initTestCase and only
// read afterwards. Changing a text there changes the hit counts expected in several of them.
class TestSearchCommand : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void fileHitsAsCsv();
    void fileHitsAsJson();
    void historyHitsNameTheirCaptures();
    void exitStatus_data();
    void exitStatus();

private:
    QTemporaryDir folder;
    QString file;
    QString history;
    LoadedCapture loaded;  ///< the file as the command line reads it
};

void TestSearchCommand::initTestCase()
{
    file = folder.filePath(QStringLiteral("serial.qnd"));
    // "AT" occurs three times, first at the second word, so a hit is not simply the start of the
    // line. Two of the three are followed by '+', which the wildcard search in fileHitsAsJson
    // relies on.
    const ViewedCapture c = serialCapture("xAT+1\rAT+2\rATZ");
    QVERIFY(saveCaptureFile(file, ProfileData::atStartup(), c.capture, c.view));
    // The expected samples and the baud rate come from the capture as loaded here, so they follow
    // the period that the file gives back and not the 12.5 written above.
    loaded = loadCaptureForCommand(file, CliArguments::parse({QStringLiteral("search"), file}));
    QVERIFY(loaded.capture.Takt_Zeit > 0);

    history = folder.filePath(QStringLiteral("Quennix-Verlauf.sqlite"));
    HistoryStore store;
    QCOMPARE(store.create(history), QString());
    // The order matters: historyHitsNameTheirCaptures expects the numbers 1 to 3 in the order of
    // appending, with two hits, none and one.
    for (const QByteArray& text : {QByteArray("AT+1\rAT"), QByteArray("nothing"), QByteArray("OK AT")}) {
        ViewedCapture numbered = serialCapture(text);
        // With the period of the loaded file, one decode set-up fits the file and all captures of
        // the history.
        numbered.capture.Takt_Zeit = loaded.capture.Takt_Zeit;
        numbered.capture.arrivedAt = QDateTime::fromMSecsSinceEpoch(1'700'000'000'000, QTimeZone::utc());
        QVERIFY(store.append(numbered.capture).stored());
    }
}

void TestSearchCommand::fileHitsAsCsv()
{
    const CliRun run = runCli({"search", file, "--decode", decodeSetupFor(loaded.capture.Takt_Zeit), "--pattern", "\"AT\""});
    QCOMPARE(run.err, QString());
    QCOMPARE(run.exitCode, 0);
    const QStringList lines = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.value(0), QStringLiteral("capture,sample,time_s,words"));
    const QList<int> expected
        = scanForAT(decodeBus(loaded.capture, *parseDecodeSetup(decodeSetupFor(loaded.capture.Takt_Zeit)).value));
    // Without this fixed count, a decoder that found nothing would agree with an equally empty
    // output.
    QCOMPARE(expected.size(), 3);
    QCOMPARE(lines.size(), 1 + expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        const QStringList fields = lines[i + 1].split(QLatin1Char(','));
        QCOMPARE(fields.size(), 4);
        QCOMPARE(fields[0], QString());  // a file is no capture of a history
        QCOMPARE(fields[1].toInt(), expected[i]);
        // Times count from the trigger, so a hit before it is negative; 100 samples after it at
        // 12.5 ns is 1.25e-6 s. The tolerance of a picosecond is far below one sample.
        const double seconds = (expected[i] - loaded.capture.Trigger_Pos) * loaded.capture.Takt_Zeit * 1e-9;
        QVERIFY2(std::abs(fields[2].toDouble() - seconds) < 1e-12 && !fields[2].contains(QLatin1Char(' ')),
                 qPrintable(fields[2]));
        QCOMPARE(fields[3], QStringLiteral("41 54"));
    }
}

void TestSearchCommand::fileHitsAsJson()
{
    const QString query = QStringLiteral("41 ?? 2B");
    const CliRun csv = runCli({"search", file, "--decode", decodeSetupFor(loaded.capture.Takt_Zeit), "--pattern", query});
    const CliRun json
        = runCli({"search", file, "--decode", decodeSetupFor(loaded.capture.Takt_Zeit), "--pattern", query, "--json"});
    QCOMPARE(json.exitCode, 0);
    const QJsonArray hits = QJsonDocument::fromJson(json.out.toUtf8()).array();
    // Dropping the header line makes row i of the CSV the partner of element i of the JSON array.
    const QStringList lines = csv.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(1);
    QCOMPARE(hits.size(), 2);
    QCOMPARE(hits.size(), lines.size());
    for (int i = 0; i < hits.size(); ++i) {
        const QJsonObject hit = hits[i].toObject();
        const QStringList fields = lines[i].split(QLatin1Char(','));
        QVERIFY(hit.value(QStringLiteral("capture")).isNull());
        QCOMPARE(hit.value(QStringLiteral("sample")).toInt(), fields[1].toInt());
        QCOMPARE(hit.value(QStringLiteral("time_s")).toDouble(), fields[2].toDouble());
        QCOMPARE(hit.value(QStringLiteral("words")).toString(), QStringLiteral("41 54 2B"));
    }
}

void TestSearchCommand::historyHitsNameTheirCaptures()
{
    const CliRun run = runCli({"search", history, "--decode", decodeSetupFor(loaded.capture.Takt_Zeit), "--pattern", "\"AT\""});
    QCOMPARE(run.err, QString());
    QCOMPARE(run.exitCode, 0);
    QStringList captures;
    for (const QString& line : run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(1))
        captures << line.section(QLatin1Char(','), 0, 0);
    // Two in the first capture, none in the second, one in the third.
    QCOMPARE(captures, (QStringList{"1", "1", "3"}));
    const CliRun json
        = runCli({"search", history, "--decode", decodeSetupFor(loaded.capture.Takt_Zeit), "--pattern", "\"AT\"", "--json"});
    const QJsonArray hits = QJsonDocument::fromJson(json.out.toUtf8()).array();
    QCOMPARE(hits.size(), 3);
    // The capture is a JSON number; toInt would give 0 for the string "3".
    QCOMPARE(hits[2].toObject().value(QStringLiteral("capture")).toInt(), 3);
}

void TestSearchCommand::exitStatus_data()
{
    QTest::addColumn<QStringList>("arguments");  // FILE stands for the capture file, HISTORY for the history
    QTest::addColumn<int>("status");
    QTest::newRow("hits: 0") << QStringList{"FILE", "--pattern", "\"AT\""} << 0;
    QTest::newRow("no hit: 1") << QStringList{"FILE", "--pattern", "5A 5A"} << 1;
    // "ATZ" is in the capture file but in no capture of the history, so the two inputs cannot be
    // mixed up unnoticed.
    QTest::newRow("no hit in a history: 1") << QStringList{"HISTORY", "--pattern", "\"ATZ\""} << 1;
    QTest::newRow("a wrong pattern: 2") << QStringList{"FILE", "--pattern", "47 zz"} << 2;
    QTest::newRow("a wrong set-up: 2") << QStringList{"FILE", "--pattern", "41", "--decode", "uart:rx=9"} << 2;
    QTest::newRow("a missing file: 2") << QStringList{"nicht-da.qnd", "--pattern", "41"} << 2;
    QTest::newRow("no pattern: 2") << QStringList{"FILE"} << 2;
}

void TestSearchCommand::exitStatus()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    // The anchors limit the replacement to arguments that consist of the placeholder alone.
    arguments.replaceInStrings(QRegularExpression(QStringLiteral("^FILE$")), file);
    arguments.replaceInStrings(QRegularExpression(QStringLiteral("^HISTORY$")), history);
    // Rows without a set-up of their own get a valid one, so their status depends on the pattern
    // or the file alone.
    if (!arguments.contains(QStringLiteral("--decode")))
        arguments << QStringLiteral("--decode") << decodeSetupFor(loaded.capture.Takt_Zeit);
    const CliRun run = runCli(QStringList{"search"} + arguments);
    QCOMPARE(run.exitCode, status);
    // Finding nothing is a normal result and must leave the error stream empty; status 2 must come
    // with a message.
    QCOMPARE(run.err.isEmpty(), status < 2);
}

QTEST_MAIN(TestSearchCommand)
#include "tst_searchcommand.moc"
