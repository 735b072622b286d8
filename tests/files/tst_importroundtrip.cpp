/*
 * Exports captures to VCD, sigrok session and CSV files, imports them again and fails if anything
 * differs. Each _data function pairs the entries of one format table with a shared set of
 * captures, and the test function of the same stem runs once for each pair. The helpers do the
 * export, the import and the comparison, and hand back a text that is empty when nothing differs.
 * The rows share one temporary directory, which initTestCase checks before the first of them runs.
 */
#include "files/CaptureExport.h"

#include <QTemporaryDir>
#include <QTest>

#include "ImportCases.h"

// Qt Test keeps column values by meta type, so the enum has to be registered before addColumn and
// QFETCH can carry it.
Q_DECLARE_METATYPE(CaptureFileFormat)

/// Our own exports imported back: every format gives the capture again, its
/// samples, sample period, trigger and names.
class TestImportRoundTrip : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void exportImportsBack_data();
    void exportImportsBack();
    void shownChannelsKeepTheirLevels_data();
    void shownChannelsKeepTheirLevels();

private:
    QTemporaryDir dir;
};

namespace {

struct ImportFormat {
    const char* name;
    CaptureFileFormat format;
    const char* source;  ///< the memory text of its imports
};

constexpr ImportFormat formats[] = {
    {"VCD", CaptureFileFormat::Vcd, "VCD-Import"},
    {"sigrok", CaptureFileFormat::SigrokSession, "sigrok-Import"},
    {"CSV", CaptureFileFormat::Csv, "CSV-Import"},
};

}  // namespace

void TestImportRoundTrip::initTestCase()
{
    QVERIFY(dir.isValid());
}

void TestImportRoundTrip::exportImportsBack_data()
{
    QTest::addColumn<CaptureFileFormat>("format");
    QTest::addColumn<QString>("source");
    QTest::addColumn<int>("clock");
    QTest::addColumn<QByteArray>("memory");
    QTest::addColumn<int>("sampleTimeCode");
    // The format leads the row name, so a failure tells at once which format and which capture it
    // concerns.
    for (const ImportFormat& format : formats) {
        for (const RoundTripRow& row : roundTripRows())
            QTest::addRow("%s, %s", format.name, row.name.constData())
                << format.format << QString::fromLatin1(format.source) << row.clockMHz << row.memory
                << row.sampleTimeCode;
    }
}

void TestImportRoundTrip::exportImportsBack()
{
    // QFETCH finds a column by its name and checks its type, so both have to agree with the
    // strings and types given to addColumn.
    QFETCH(CaptureFileFormat, format);
    QFETCH(QString, source);
    QFETCH(int, clock);
    QFETCH(QByteArray, memory);
    QFETCH(int, sampleTimeCode);

    const QString difference
        = roundTripDifference(format, roundTripCapture(clock, memory, sampleTimeCode), dir.path(), source);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void TestImportRoundTrip::shownChannelsKeepTheirLevels_data()
{
    QTest::addColumn<CaptureFileFormat>("format");
    QTest::addColumn<ModuleCapture>("capture");
    QTest::addColumn<qint64>("sampleRate");
    for (const ImportFormat& format : formats) {
        // The cast matters: Qt Test checks each streamed value against the type of its column,
        // here qint64.
        for (const ExportCase& exportCase : exportCases())
            QTest::addRow("%s, %s", format.name, exportCase.name)
                << format.format << exportCase.capture << qint64(exportCase.sampleRateHz);
    }
}

void TestImportRoundTrip::shownChannelsKeepTheirLevels()
{
    QFETCH(CaptureFileFormat, format);
    QFETCH(ModuleCapture, capture);
    QFETCH(qint64, sampleRate);

    const QString difference = shownChannelsDifference(format, capture, sampleRate, dir.path());
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

QTEST_GUILESS_MAIN(TestImportRoundTrip)
#include "tst_importroundtrip.moc"
