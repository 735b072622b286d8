/*
 * Tests the sigrok session export from two sides. The rate text, the metadata and the sample bytes
 * are compared with fixed expected values, while whole session files are written to a temporary
 * directory and read back through sigrok-cli. For these, names, levels and sample rate must come
 * back as they were in the capture. The tests need the external reader programs, so initTestCase
 * looks for them first.
 */
#include "files/ExportCapture.h"
#include "files/SigrokSessionFile.h"

#include <QTemporaryDir>
#include <QTest>

#include "ExportCases.h"
#include "ExportReaders.h"

/// sigrok session export: the metadata and sample bytes as sigrok writes
/// them, and what sigrok-cli reads from the files.
class TestSigrokExport : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void rateIsWrittenAsSigrokWritesIt_data();
    void rateIsWrittenAsSigrokWritesIt();
    void metadataAndSamples();
    void sigrokGetsTheCapture_data();
    void sigrokGetsTheCapture();
    void sigrokGetsTheNames_data();
    void sigrokGetsTheNames();
};

// When initTestCase fails, Qt Test skips the test functions, so an absent program gives one clear
// message instead of a failure in each row.
void TestSigrokExport::initTestCase()
{
    QVERIFY2(missingReaders().isEmpty(),
             qPrintable(missingReaders().join(' ') + QStringLiteral(" missing: run scripts/install-deps.sh")));
}

// The largest prefix that leaves at least 1 before the point is expected, with as many decimals as
// the value needs. 1'250 Hz becomes 1.25 kHz, 1'000'001 Hz keeps six decimals and is not rounded
// to 1 MHz, and 800 Hz gets no prefix.
void TestSigrokExport::rateIsWrittenAsSigrokWritesIt_data()
{
    QTest::addColumn<qint64>("hertz");
    QTest::addColumn<QByteArray>("text");

    QTest::newRow("80 MHz") << qint64(80'000'000) << QByteArray("80 MHz");
    QTest::newRow("12,5 MHz keeps its fraction") << qint64(12'500'000) << QByteArray("12.5 MHz");
    QTest::newRow("8 MHz") << qint64(8'000'000) << QByteArray("8 MHz");
    QTest::newRow("800 kHz") << qint64(800'000) << QByteArray("800 kHz");
    QTest::newRow("1 kHz") << qint64(1'000) << QByteArray("1 kHz");
    QTest::newRow("800 Hz") << qint64(800) << QByteArray("800 Hz");
    QTest::newRow("1,25 kHz, a fraction of the smallest prefix") << qint64(1'250) << QByteArray("1.25 kHz");
    QTest::newRow("1,000001 MHz") << qint64(1'000'001) << QByteArray("1.000001 MHz");
}

void TestSigrokExport::rateIsWrittenAsSigrokWritesIt()
{
    QFETCH(qint64, hertz);
    QFETCH(QByteArray, text);

    QCOMPARE(sigrokRateText(hertz), text);
}

void TestSigrokExport::metadataAndSamples()
{
    // The probes are numbered 1 to 3 without gaps, although the exported channels are 0, 1 and 7.
    // The third name is spelled as UTF-8 bytes, so the expected text does not depend on the source
    // encoding.
    const QByteArray metadata = "[global]\n"
                                "sigrok version=0.5.2\n"
                                "\n"
                                "[device 1]\n"
                                "capturefile=logic-1\n"
                                "total probes=3\n"
                                "samplerate=80 MHz\n"
                                "total analog=0\n"
                                "probe1=MISO\n"
                                "probe2=MOSI Daten\n"
                                "probe3=Z\xC3\xA4hler\n"
                                "unitsize=1\n"
                                "comment=Triggersample 2, Pretrigger 12,5%, AVR-Quennix-Modul, Hardware Version 1.2, "
                                "Software Version 2.0, Speicher 4000 Sample\n";
    QCOMPARE(sigrokMetadata(smallExport()), metadata);
    // Bit k is the k-th exported channel: channels 0, 1 and 7 become bits 0, 1 and 2.
    QCOMPARE(sigrokLogicBytes(smallExport()), QByteArray("\x01\x06\x07\x00\x02", 5));
}

void TestSigrokExport::sigrokGetsTheCapture_data()
{
    addExportCaseRows();
}

void TestSigrokExport::sigrokGetsTheCapture()
{
    QFETCH(ModuleCapture, capture);
    QFETCH(qint64, sampleRate);

    // There may be no export capture, so this is checked before the dereference below.
    const std::optional<ExportCapture> exported = makeExportCapture(capture.state.capture, capture.profile);
    QVERIFY(exported);
    QTemporaryDir dir;
    const QString path = fileWith(dir.path(), QStringLiteral("capture.sr"), sigrokSessionFile(*exported));

    const SigrokRead read = readWithSigrok(path, QString());
    // The expected names and levels are taken from the capture, not from the exported copy, so a
    // mistake in makeExportCapture shows up here as well.
    const QString difference = sigrokDifference(read, sampleRate, shownNames(capture), shownLevels(capture));
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    // The comment in the metadata is taken without a word.
    QVERIFY2(read.show.err.isEmpty(), read.show.err.constData());
}

// Names that clash with the syntax of a key file, which the metadata is. In the backslash row the
// name contains \n as two characters; written without escaping, a key file reader would take it
// for a line break.
void TestSigrokExport::sigrokGetsTheNames_data()
{
    QTest::addColumn<QString>("name");

    QTest::newRow("blanks and umlauts") << "Zähler ä ö ü µ";
    QTest::newRow("a backslash") << "C:\\Messung\\neu";
    QTest::newRow("an equals sign") << "a=b";
    QTest::newRow("a group header") << "[device 2]";
    QTest::newRow("a key file comment sign") << "#1";
}

void TestSigrokExport::sigrokGetsTheNames()
{
    QFETCH(QString, name);

    ExportCapture capture = smallExport();
    // Only the middle channel is renamed. Its neighbours must come back unchanged, which shows
    // that the odd name does not spill into other lines.
    capture.channels[1].name = name;
    QTemporaryDir dir;
    const QString path = fileWith(dir.path(), QStringLiteral("names.sr"), sigrokSessionFile(capture));

    const SigrokRead read = readWithSigrok(path, QString());
    // One string per channel, one digit per sample. They are the columns of the sample bytes 01 06
    // 07 00 02: bit 0 gives 10100, bit 1 gives 01101 and bit 2 gives 01100.
    const QString difference = sigrokDifference(
        read, 80'000'000, {QStringLiteral("MISO"), name, QStringLiteral("Zähler")}, {"10100", "01101", "01100"});
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

QTEST_APPLESS_MAIN(TestSigrokExport)
#include "tst_sigrokexport.moc"
