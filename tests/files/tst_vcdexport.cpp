/*
 * Checks the VCD writer on three levels: the complete bytes of one small capture, the helpers that
 * choose timescale and channel names, and whole files read back by outside tools. The first two
 * compare with values written out here. The last writes each export case to a temporary directory,
 * converts it with vcd2fst and compares what sigrok-cli reads with the levels of the original
 * capture. It calls vcdTimescale() and vcdNames() again to learn how the file was written, so
 * these helpers have to agree with vcdFile().
 */
#include "files/ExportCapture.h"
#include "files/VcdFile.h"

#include <QTemporaryDir>
#include <QTest>

#include "ExportCases.h"
#include "ExportReaders.h"

/// VCD export: the canonical layout, the timescale, the names, and what
/// sigrok-cli and GTKWave's vcd2fst read from the files.
class TestVcdExport : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void layoutIsCanonical();
    void oneSampleIsWholeTicks_data();
    void oneSampleIsWholeTicks();
    void namesHaveNoBlanksAndDiffer_data();
    void namesHaveNoBlanksAndDiffer();
    void readersGetTheCapture_data();
    void readersGetTheCapture();
};

// QtTest calls this slot before the tests and runs none of them if it fails, so a missing tool
// also stops the tests that need no tool.
void TestVcdExport::initTestCase()
{
    QVERIFY2(missingReaders().isEmpty(),
             qPrintable(missingReaders().join(' ') + QStringLiteral(" missing: run scripts/install-deps.sh")));
}

void TestVcdExport::layoutIsCanonical()
{
    // The sample period of 12500 ps is 125 ticks of 100 ps, so samples 0 to 4 start at #0, #125,
    // #250, #375 and #500. After the full set at #0 only changed channels are listed: at #250 just
    // MISO. The closing #625 = 5 × 125 has no changes and gives the last sample its length.
    const QByteArray expected = "$date\n\t2026-12-16 07:40:00\n$end\n"
                                "$version\n\tQuennix 1.2\n$end\n"
                                "$comment\n\tTriggersample 2, Pretrigger 12,5%, AVR-Quennix-Modul, Hardware Version "
                                "1.2, Software Version 2.0, Speicher 4000 Sample\n$end\n"
                                "$comment\n\tSamplezeit: 12500 ps\n$end\n"
                                "$timescale 100 ps $end\n"
                                "$scope module Quennix $end\n"
                                "$var wire 1 ! MISO $end\n"
                                "$var wire 1 \" MOSI_Daten $end\n"
                                "$var wire 1 # Z\xC3\xA4hler $end\n"
                                "$upscope $end\n"
                                "$enddefinitions $end\n"
                                "#0\n$dumpvars\n1!\n0\"\n0#\n$end\n"
                                "#125\n0!\n1\"\n1#\n"
                                "#250\n1!\n"
                                "#375\n0!\n0\"\n0#\n"
                                "#500\n1\"\n"
                                "#625\n";
    // The time of writing is passed in, which keeps the expected bytes the same on each run.
    const QDateTime written(QDate(2026, 12, 16), QTime(7, 40));
    QCOMPARE(vcdFile(smallExport(), written), expected);
}

// The expected timescale is the largest step of 1, 10 or 100 units that divides the period without
// remainder. 20,000 ps is no multiple of 100 ns but is 2 × 10 ns; 25,000 ps is no multiple of 10
// ns either and falls to 25 × 1 ns.
void TestVcdExport::oneSampleIsWholeTicks_data()
{
    QTest::addColumn<qint64>("periodPs");
    QTest::addColumn<QByteArray>("timescale");
    QTest::addColumn<qint64>("ticks");

    QTest::newRow("12,5 ns") << qint64(12'500) << QByteArray("100 ps") << qint64(125);
    QTest::newRow("20 ns") << qint64(20'000) << QByteArray("10 ns") << qint64(2);
    QTest::newRow("25 ns") << qint64(25'000) << QByteArray("1 ns") << qint64(25);
    QTest::newRow("100 ns") << qint64(100'000) << QByteArray("100 ns") << qint64(1);
    QTest::newRow("1,25 µs") << qint64(1'250'000) << QByteArray("10 ns") << qint64(125);
    QTest::newRow("1 µs") << qint64(1'000'000) << QByteArray("1 us") << qint64(1);
    QTest::newRow("500 µs") << qint64(500'000'000) << QByteArray("100 us") << qint64(5);
    QTest::newRow("1 ms") << qint64(1'000'000'000) << QByteArray("1 ms") << qint64(1);
    QTest::newRow("1,25 ms") << qint64(1'250'000'000) << QByteArray("10 us") << qint64(125);
    QTest::newRow("2 s, longer than the longest unit") << qint64(2'000'000'000'000) << QByteArray("1 s") << qint64(2);
}

void TestVcdExport::oneSampleIsWholeTicks()
{
    QFETCH(qint64, periodPs);
    QFETCH(QByteArray, timescale);
    QFETCH(qint64, ticks);

    const VcdTimescale result = vcdTimescale(periodPs);
    QCOMPARE(result.text, timescale);
    QCOMPARE(result.ticksPerSample, ticks);
}

void TestVcdExport::namesHaveNoBlanksAndDiffer_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QList<QByteArray>>("expected");

    // Each blank or tab gives its own underscore, so the two blanks before "c" stay two
    // characters.
    QTest::newRow("blanks and tabs become _")
        << QStringList{"MISO Daten", "a\tb  c"} << QList<QByteArray>{"MISO_Daten", "a_b__c"};
    // The literal is split before "C" because C is a hex digit and would otherwise be read as part
    // of the escape \xB5.
    QTest::newRow("umlauts and µ stay, in UTF-8") << QStringList{"Zähler ö ü", "µC"}
                                                  << QList<QByteArray>{"Z\xC3\xA4hler_\xC3\xB6_\xC3\xBC", "\xC2\xB5"
                                                                                                          "C"};
    QTest::newRow("names made equal by _ get numbers")
        << QStringList{"a b", "a_b", "a b"} << QList<QByteArray>{"a_b", "a_b_2", "a_b_3"};
    // The second "x" would become "x_2", but that name is already a channel's own, so counting
    // goes on to "x_3".
    QTest::newRow("a number never repeats a name")
        << QStringList{"x", "x_2", "x"} << QList<QByteArray>{"x", "x_2", "x_3"};
}

void TestVcdExport::namesHaveNoBlanksAndDiffer()
{
    QFETCH(QStringList, names);
    QFETCH(QList<QByteArray>, expected);

    // Only the channel list matters here; the rest of the small capture merely makes it complete.
    ExportCapture capture = smallExport();
    capture.channels.clear();
    for (int n = 0; n < names.size(); ++n)
        capture.channels.push_back({n, names[n]});
    const std::vector<QByteArray> result = vcdNames(capture);
    QCOMPARE(QList<QByteArray>(result.begin(), result.end()), expected);
}

void TestVcdExport::readersGetTheCapture_data()
{
    addExportCaseRows();
}

void TestVcdExport::readersGetTheCapture()
{
    QFETCH(ModuleCapture, capture);
    QFETCH(qint64, sampleRate);

    const std::optional<ExportCapture> exported = makeExportCapture(capture.state.capture, capture.profile);
    // Has to come before the uses of `*exported` below, since an empty optional must not be
    // dereferenced.
    QVERIFY(exported);
    QTemporaryDir dir;
    const QString path
        = fileWith(dir.path(), QStringLiteral("capture.vcd"), vcdFile(*exported, QDateTime::currentDateTime()));

    // Text on the error output counts as a failure too, so a warning from vcd2fst fails the test
    // even with exit code 0.
    const ToolRun fst = runTool(QStringLiteral("vcd2fst"), {path, dir.filePath(QStringLiteral("capture.fst"))});
    QVERIFY2(fst.exitCode == 0 && fst.err.isEmpty(), fst.err.constData());

    // sigrok reads one sample per tick; taking every n-th gives the capture's samples.
    const qint64 ticks = vcdTimescale(exported->samplePeriodPs).ticksPerSample;
    const SigrokRead read = readWithSigrok(path, QStringLiteral("vcd:downsample=%1").arg(ticks));
    QStringList names;
    // The expected names are those written to the file, with underscores and numbers, not the
    // capture's own. They are UTF-8 bytes and need decoding for the comparison.
    for (const QByteArray& name : vcdNames(*exported))
        names.append(QString::fromUtf8(name));
    const QString difference = sigrokDifference(read, sampleRate, names, shownLevels(capture));
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

QTEST_APPLESS_MAIN(TestVcdExport)
#include "tst_vcdexport.moc"
