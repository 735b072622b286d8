/*
 * Feeds small files to importCaptureFile and importChannels and compares what comes back word for
 * word: the error text, or the source and set-up of the capture. Each _data method builds the rows
 * that the test of the same name fetches. The bytes go to a temporary directory under the row's
 * name, so the same VCD text can be offered under several extensions.
 */
#include "files/CaptureImport.h"

#include <QTemporaryDir>
#include <QTest>

#include "ExportCases.h"
#include "ImportCases.h"

/// The import's one call: the format by the file's extension, and files that
/// are no import.
class TestCaptureImport : public QObject {
    Q_OBJECT
private slots:
    void formatFollowsTheExtension_data();
    void formatFollowsTheExtension();
    void channelsFollowTheExtension_data();
    void channelsFollowTheExtension();

private:
    // Shared by the rows of both tests and deleted with the object. A name may recur, as table.csv
    // does, but no row may write missing.sr, which has to stay absent.
    QTemporaryDir dir;
};

namespace {

// Both texts give clk 1, then 0, so one expectation serves both formats. The closing #2 of the VCD
// adds no third sample, while the last line of the CSV is itself a sample.
const QByteArray vcd = "$timescale 1 ns $end\n$var wire 1 ! clk $end\n$enddefinitions $end\n#0 1!\n#1 0!\n#2\n";
const QByteArray csv = "Time [s],clk\n0,1\n1e-9,0\n";

}  // namespace

void TestCaptureImport::formatFollowsTheExtension_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<QString>("source");

    QTest::newRow("VCD in capitals") << "dump.VCD" << vcd << "imported"
                                     << "VCD-Import";
    QTest::newRow("CSV") << "table.csv" << csv << "imported"
                         << "CSV-Import";
    // The content is valid VCD, so the CSV message shows that the extension alone picks the
    // reader.
    QTest::newRow("a VCD named .csv is read as CSV")
        << "dump.csv" << vcd
        << "Zeile 1: Die Kopfzeile „$timescale 1 ns $end“ ist weder die unseres CSV-Exports (Sample,Zeit_s,…) noch "
           "die einer Zeitreihe (Time [s],…)."
        << "";
    QTest::newRow("a VCD named .sr is no session")
        << "dump.sr" << vcd << "Die Datei ist keine sigrok-Sitzung: Sie ist kein ZIP-Archiv."
        << "";
    QTest::newRow("our own capture file is loaded, not imported")
        << "capture.qnd" << QByteArray("x")
        << "Eine Quennix-Aufzeichnung (*.qnd) wird mit „Laden“ geöffnet, nicht importiert."
        << "";
    QTest::newRow("another extension") << "notes.txt" << vcd
                                       << "„notes.txt“ hat keine Endung, die importiert wird (.vcd, .sr oder .csv)."
                                       << "";
}

void TestCaptureImport::formatFollowsTheExtension()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, outcome);
    QFETCH(QString, source);

    const ImportResult result = importCaptureFile(fileWith(dir.path(), name, bytes));
    // The :: is needed because the fetched QString of the same name hides the helper function.
    QCOMPARE(::outcome(result), outcome);
    if (!result.imported)
        return;
    // Another tool's capture: its samples from 0, a neutral set-up, no module.
    const Capture& capture = result.imported->capture;
    QCOMPARE(capture.Speicher_Text, source);
    QCOMPARE(capture.Daten_Offset, 0);
    QVERIFY(capture.Flag_Daten);
    QCOMPARE(capture.sampleTimeCode, uint8_t(0));
    QCOMPARE(capture.pretriggerCode, uint8_t(8));
    QCOMPARE(capture.triggerPattern, uint8_t(0));
    QCOMPARE(capture.triggerMask, uint8_t(0));
    QVERIFY(capture.HW_Version.isEmpty() && capture.SW_Version.isEmpty());
    // The only channel lands in bit 0 and the other bits stay 0, so the bytes are exactly 1 and 0.
    QCOMPARE(capture.alignedSamples(), (std::vector<uint8_t>{1, 0}));
}

void TestCaptureImport::channelsFollowTheExtension_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("error");

    QTest::newRow("VCD") << "dump.vcd" << vcd << QStringList{"clk"} << "";
    QTest::newRow("CSV") << "table.csv" << csv << QStringList{"clk"} << "";
    QTest::newRow("a file that is not there")
        << "missing.sr" << QByteArray() << QStringList() << "Die Datei „missing.sr“ gibt es nicht.";
}

void TestCaptureImport::channelsFollowTheExtension()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, names);
    QFETCH(QString, error);

    // Empty bytes mark a file that is only named and not created. A row for an existing empty file
    // would need another marker.
    const QString path = bytes.isEmpty() ? dir.filePath(name) : fileWith(dir.path(), name, bytes);
    const ImportChannels channels = importChannels(path);
    QCOMPARE(channels.names, names);
    QCOMPARE(channels.error, error);
    // Listing the channels and importing must report a missing file in the same words.
    if (bytes.isEmpty())
        QCOMPARE(importCaptureFile(path).error, error);
}

QTEST_GUILESS_MAIN(TestCaptureImport)
#include "tst_captureimport.moc"
