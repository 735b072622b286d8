/*
 * Checks csvFile in two ways: a small fixed capture is compared byte for byte, and a set of module
 * captures is read back, once by splitting the text here and once by sigrok-cli. Each module
 * capture goes through makeExportCapture into csvFile, while the expected names and levels come
 * from shownNames and shownLevels on the capture itself.
 */
#include "files/CsvFile.h"
#include "files/ExportCapture.h"

#include <QTemporaryDir>
#include <QTest>

#include <cmath>

#include "ExportCases.h"
#include "ExportReaders.h"

/// CSV export: the layout, and rows that equal the samples, read by this test
/// and by sigrok-cli's CSV input.
class TestCsvExport : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void layout();
    void namesWithSeparatorsAreQuoted();
    void rowsAreTheSamples_data();
    void rowsAreTheSamples();
    void sigrokGetsTheCapture_data();
    void sigrokGetsTheCapture();
};

void TestCsvExport::initTestCase()
{
    // A failing initTestCase makes QtTest skip the other tests, so a missing reader shows up once,
    // by name.
    QVERIFY2(missingReaders().isEmpty(),
             qPrintable(missingReaders().join(' ') + QStringLiteral(" missing: run scripts/install-deps.sh")));
}

void TestCsvExport::layout()
{
    // Times are exact decimals without trailing zeros: sample 3 is 3 x 12500 ps = 37500 ps,
    // written 0.0000000375. They use a decimal point because the comma separates fields, whereas
    // the comment lines keep the comma of 12,5%.
    const QByteArray expected = "; Quennix 1.2\n"
                                "; Samplezeit: 12500 ps\n"
                                "; Triggersample: 2\n"
                                "; Pretrigger: 12,5%\n"
                                "; Modul: AVR-Quennix-Modul, Hardware Version 1.2, Software Version 2.0, Speicher "
                                "4000 Sample\n"
                                "Sample,Zeit_s,MISO,MOSI Daten,Z\xC3\xA4hler\n"
                                "0,0,1,0,0\n"
                                "1,0.0000000125,0,1,1\n"
                                "2,0.000000025,1,1,1\n"
                                "3,0.0000000375,0,0,0\n"
                                "4,0.00000005,0,1,0\n";
    QCOMPARE(csvFile(smallExport()), expected);
}

void TestCsvExport::namesWithSeparatorsAreQuoted()
{
    ExportCapture capture = smallExport();
    capture.channels[0].name = QStringLiteral("a,b");
    capture.channels[1].name = QStringLiteral("sagt \"hallo\"");
    // The line feeds at both ends pin the whole header line. A quote inside a name is doubled, and
    // the third name, which needs no quotes, gets none.
    QVERIFY(csvFile(capture).contains("\nSample,Zeit_s,\"a,b\",\"sagt \"\"hallo\"\"\",Z\xC3\xA4hler\n"));
}

void TestCsvExport::rowsAreTheSamples_data()
{
    addExportCaseRows();
}

void TestCsvExport::rowsAreTheSamples()
{
    QFETCH(ModuleCapture, capture);

    const std::optional<ExportCapture> exported = makeExportCapture(capture.state.capture, capture.profile);
    QVERIFY(exported);
    QList<QByteArray> lines = csvFile(*exported).split('\n');
    // Splitting at LF leaves an empty piece behind the final LF, which must go before the lines
    // are counted.
    QCOMPARE(lines.takeLast(), QByteArray());  // the last line ends in LF
    while (!lines.isEmpty() && lines.first().startsWith(';'))
        lines.removeFirst();
    QVERIFY(!lines.isEmpty());
    // A plain join matches only while no name in these cases needs quoting.
    QCOMPARE(QString::fromUtf8(lines.takeFirst()), (QStringList{"Sample", "Zeit_s"} + shownNames(capture)).join(','));
    QCOMPARE(lines.size(), capture.state.capture.Sample_Anzahl);

    const QList<QByteArray> levels = shownLevels(capture);
    for (int i = 0; i < lines.size(); ++i) {
        const QList<QByteArray> fields = lines[i].split(',');
        QCOMPARE(fields.size(), 2 + levels.size());
        QCOMPARE(fields[0].toInt(), i);
        // Rounding to whole picoseconds absorbs the error of the double, so the comparison is
        // exact: 0.0000000375 s gives 37500.
        QCOMPARE(std::llround(fields[1].toDouble() * 1e12), i * exported->samplePeriodPs);
        // Each levels entry holds one channel, with one character per sample; the first two fields
        // are number and time.
        for (int k = 0; k < levels.size(); ++k)
            QCOMPARE(fields[2 + k], levels[k].mid(i, 1));
    }
}

void TestCsvExport::sigrokGetsTheCapture_data()
{
    addExportCaseRows();
}

void TestCsvExport::sigrokGetsTheCapture()
{
    QFETCH(ModuleCapture, capture);
    QFETCH(qint64, sampleRate);

    const std::optional<ExportCapture> exported = makeExportCapture(capture.state.capture, capture.profile);
    QVERIFY(exported);
    // The directory must live until sigrok-cli has read the file, so it belongs to the whole
    // function.
    QTemporaryDir dir;
    const QString path = fileWith(dir.path(), QStringLiteral("capture.csv"), csvFile(*exported));

    // Sample number ignored, the time column gives the sample rate, then the levels.
    const SigrokRead read = readWithSigrok(path, QStringLiteral("csv:column_formats=-,t,*l"));
    // The helper returns an empty text when rate, names and levels all agree, otherwise the text
    // to report.
    const QString difference = sigrokDifference(read, sampleRate, shownNames(capture), shownLevels(capture));
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

QTEST_APPLESS_MAIN(TestCsvExport)
#include "tst_csvexport.moc"
