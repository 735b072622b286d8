/*
 * Checks the step from a recorded capture to a file. makeExportCapture turns a capture and a
 * profile into samples, channels, period and comment, or into nothing when there is nothing to
 * export; formatForPath picks the format by name, and saveCaptureAs writes it. Most tests start
 * from smallCapture and allShown and change one thing, so a failing row points to that change. The
 * save tests also look at the folder afterwards, since a save must leave neither a damaged old
 * file nor a stray one.
 */
#include "ViewedCapture.h"
#include "acquisition/TimeBase.h"
#include "files/CaptureExport.h"
#include "files/CaptureFile.h"
#include "files/CsvFile.h"
#include "files/ExportCapture.h"
#include "files/ProfileFile.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include "ExportCases.h"
#include "FileSizeLimit.h"
#include "TestFiles.h"

namespace {

/// Five samples from buffer index 3 on, of an 80 MHz module at 12,5 ns.
ViewedCapture smallCapture()
{
    ViewedCapture state;
    state.capture.Takt_Zeit = 12.5;
    state.capture.Sample_Anzahl = 5;
    // The samples are the bytes at indices 3 to 7. The 9s around them belong to no sample, so an
    // export that starts or ends at the wrong index shows a 9.
    state.capture.Sample_Daten = {9, 9, 9, 0x01, 0x82, 0xFF, 0x00, 0x7E, 9};
    state.capture.Daten_Offset = 3;
    // Counts from the first sample, not from the start of the buffer, so it stays 2 when a test
    // moves Daten_Offset.
    state.capture.Trigger_Pos = 2;
    state.capture.HW_Version = QStringLiteral("1.2");
    state.capture.SW_Version = QStringLiteral("2.0");
    state.capture.Speicher_Text = QStringLiteral("4000 Sample");
    return state;
}

ProfileData allShown()
{
    return ProfileData::atStartup();
}

// Spares the rows a cast for each value; the values must lie between 0 and 255.
std::vector<uint8_t> bytes(std::initializer_list<int> values)
{
    std::vector<uint8_t> result;
    for (const int v : values)
        result.push_back(static_cast<uint8_t>(v));
    return result;
}

}  // namespace

// These make the types usable as test columns. They have to stand outside the unnamed namespace
// and before the first addColumn or QFETCH that uses them.
Q_DECLARE_METATYPE(ViewedCapture)
Q_DECLARE_METATYPE(ProfileData)
Q_DECLARE_METATYPE(std::vector<uint8_t>)
Q_DECLARE_METATYPE(std::vector<ExportChannel>)
Q_DECLARE_METATYPE(std::optional<CaptureFileFormat>)

/// What an export holds of a capture, the format chosen by a file's name, and
/// the checked save every export goes through.
class TestExportCapture : public QObject {
    Q_OBJECT
private slots:
    void samplesAreTheCaptureAsShown_data();
    void samplesAreTheCaptureAsShown();
    void channelsAreTheShownOnesInOrder_data();
    void channelsAreTheShownOnesInOrder();
    void samplePeriodIsExact_data();
    void samplePeriodIsExact();
    void pretriggerAndModuleAreNamed_data();
    void pretriggerAndModuleAreNamed();
    void nothingToExport_data();
    void nothingToExport();
    void exactDecimals_data();
    void exactDecimals();
    void formatFollowsTheExtension_data();
    void formatFollowsTheExtension();
    void eachFormatIsSaved_data();
    void eachFormatIsSaved();
    void aFailedExportKeepsTheOldFile_data();
    void aFailedExportKeepsTheOldFile();
};

void TestExportCapture::samplesAreTheCaptureAsShown_data()
{
    QTest::addColumn<ViewedCapture>("state");
    QTest::addColumn<std::vector<uint8_t>>("samples");

    QTest::newRow("sample i is buffer index Daten_Offset + i")
        << smallCapture() << bytes({0x01, 0x82, 0xFF, 0x00, 0x7E});
    ViewedCapture shortBuffer = smallCapture();
    // Leaves indices 0 to 5, so samples 0 to 2 are still there, while samples 3 and 4 would lie at
    // indices 6 and 7.
    shortBuffer.capture.Sample_Daten.resize(6);
    QTest::newRow("samples the buffer does not hold read 0") << shortBuffer << bytes({0x01, 0x82, 0xFF, 0, 0});
    ViewedCapture before = smallCapture();
    // Samples 0 and 1 fall on indices -2 and -1 and read 0; samples 2 to 4 read the three 9s at
    // indices 0 to 2.
    before.capture.Daten_Offset = -2;
    QTest::newRow("samples before the buffer read 0") << before << bytes({0, 0, 9, 9, 9});
}

void TestExportCapture::samplesAreTheCaptureAsShown()
{
    QFETCH(ViewedCapture, state);
    QFETCH(std::vector<uint8_t>, samples);

    const std::optional<ExportCapture> capture = makeExportCapture(state.capture, allShown());
    QVERIFY(capture);
    QCOMPARE(capture->samples, samples);
    // The trigger is the same in every row, as neither the offset nor missing bytes may move it.
    QCOMPARE(capture->triggerSample, 2);
}

void TestExportCapture::channelsAreTheShownOnesInOrder_data()
{
    QTest::addColumn<ProfileData>("profile");
    QTest::addColumn<std::vector<ExportChannel>>("channels");

    ProfileData all = allShown();
    all.Kanalnamen[3] = QStringLiteral("Seriell ä ö ü µ");
    std::vector<ExportChannel> allChannels;
    for (int n = 0; n < 8; ++n)
        allChannels.push_back({n, all.Kanalnamen[n]});
    QTest::newRow("every channel, under its name") << all << allChannels;

    ProfileData some = allShown();
    // Position n is the flag of channel n, so channels 1, 4 and 7 are shown. In the export they
    // keep these numbers and are not counted anew from 0.
    some.kanalShown = {0, 1, 0, 0, 1, 0, 0, 1};
    QTest::newRow("hidden channels are left out") << some
                                                  << std::vector<ExportChannel>{{1, QStringLiteral("Kanal 1")},
                                                                                {4, QStringLiteral("Kanal 4")},
                                                                                {7, QStringLiteral("Kanal 7")}};

    ProfileData blank = allShown();
    blank.kanalShown = {1, 1, 0, 0, 0, 0, 0, 0};
    blank.Kanalnamen[0] = QStringLiteral("   ");
    blank.Kanalnamen[1] = QStringLiteral("  MOSI  ");
    QTest::newRow("a blank name becomes the default name, blanks around a name go")
        << blank << std::vector<ExportChannel>{{0, QStringLiteral("Kanal 0")}, {1, QStringLiteral("MOSI")}};
}

void TestExportCapture::channelsAreTheShownOnesInOrder()
{
    QFETCH(ProfileData, profile);
    QFETCH(std::vector<ExportChannel>, channels);

    const std::optional<ExportCapture> capture = makeExportCapture(smallCapture().capture, profile);
    QVERIFY(capture);
    QCOMPARE(capture->channels, channels);
}

// The capture holds its period as a floating-point number of nanoseconds, the export as whole
// picoseconds. The rate must then divide evenly: 1,000,000,000,000 / 12,500 = 80,000,000 Hz.
void TestExportCapture::samplePeriodIsExact_data()
{
    QTest::addColumn<int>("clockMHz");
    QTest::addColumn<int>("sampleTimeIndex");
    QTest::addColumn<qint64>("periodPs");
    QTest::addColumn<qint64>("rateHz");

    QTest::newRow("80 MHz, 12,5 ns") << 80 << 0 << qint64(12'500) << qint64(80'000'000);
    QTest::newRow("80 MHz, 125 ns") << 80 << 3 << qint64(125'000) << qint64(8'000'000);
    QTest::newRow("80 MHz, 1,25 µs") << 80 << 6 << qint64(1'250'000) << qint64(800'000);
    QTest::newRow("80 MHz, 1,25 ms") << 80 << 15 << qint64(1'250'000'000) << qint64(800);
    QTest::newRow("50 MHz, 20 ns") << 50 << 0 << qint64(20'000) << qint64(50'000'000);
    QTest::newRow("50 MHz, 1 µs") << 50 << 5 << qint64(1'000'000) << qint64(1'000'000);
    QTest::newRow("50 MHz, 1 ms") << 50 << 14 << qint64(1'000'000'000) << qint64(1'000);
}

void TestExportCapture::samplePeriodIsExact()
{
    QFETCH(int, clockMHz);
    QFETCH(int, sampleTimeIndex);
    QFETCH(qint64, periodPs);
    QFETCH(qint64, rateHz);

    ViewedCapture state = smallCapture();
    const ModuleClock clock = clockMHz == 50 ? ModuleClock::MHz50 : ModuleClock::MHz80;
    state.capture.sampleTimeCode = uint8_t(sampleTimeIndex);
    // Code and period are set from the same index, so that the capture agrees with itself.
    state.capture.Takt_Zeit = timeTable(clock).Takt_Zeit[size_t(sampleTimeIndex)];
    // The capture's own period counts, whatever sample time the list shows now.
    ProfileData profile = allShown();
    // Gives a valid index that always differs from the capture's: 0 becomes 1, 14 becomes 0 and 15
    // becomes 1. An export that took its period from the profile would thus use the wrong entry.
    profile.sampleTimeIndex = (sampleTimeIndex + 1) % 15;
    const std::optional<ExportCapture> capture = makeExportCapture(state.capture, profile);
    QVERIFY(capture);
    QCOMPARE(capture->samplePeriodPs, periodPs);
    QCOMPARE(sampleRateHz(capture->samplePeriodPs), rateHz);
}

void TestExportCapture::pretriggerAndModuleAreNamed_data()
{
    QTest::addColumn<int>("pretriggerIndex");
    QTest::addColumn<bool>("identified");
    QTest::addColumn<QString>("comment");

    // The index counts eighths of the memory, 12,5% each, so index 7 reads 87,5%. The trigger
    // sample stays 2 because it comes from the capture and not from the profile.
    QTest::newRow("no pretrigger")
        << 0 << true
        << "Triggersample 2, Pretrigger 0,0%, AVR-Quennix-Modul, Hardware Version 1.2, Software Version 2.0, "
           "Speicher 4000 Sample";
    QTest::newRow("one eighth") << 1 << true
                                << "Triggersample 2, Pretrigger 12,5%, AVR-Quennix-Modul, Hardware Version 1.2, "
                                   "Software Version 2.0, Speicher 4000 Sample";
    QTest::newRow("seven eighths, no module identified (a loaded file)")
        << 7 << false << "Triggersample 2, Pretrigger 87,5%, Kein AVR-Quennix-Modul erkannt";
}

void TestExportCapture::pretriggerAndModuleAreNamed()
{
    QFETCH(int, pretriggerIndex);
    QFETCH(bool, identified);
    QFETCH(QString, comment);

    ViewedCapture state = smallCapture();
    // An empty hardware version alone makes the module count as not identified; the software
    // version and memory text are still set and must not appear.
    if (!identified)
        state.capture.HW_Version.clear();
    ProfileData profile = allShown();
    profile.pretriggerIndex = pretriggerIndex;
    const std::optional<ExportCapture> capture = makeExportCapture(state.capture, profile);
    QVERIFY(capture);
    QCOMPARE(capture->comment(), comment);
    QCOMPARE(capture->program, QStringLiteral("Quennix 1.2"));
}

void TestExportCapture::nothingToExport_data()
{
    QTest::addColumn<ViewedCapture>("state");
    QTest::addColumn<ProfileData>("profile");

    ViewedCapture unidentified = smallCapture();
    unidentified.capture.Sample_Anzahl = 0;
    QTest::newRow("no samples (no module identified)") << unidentified << allShown();
    ViewedCapture noTables = smallCapture();
    noTables.capture.Takt_Zeit = 0;
    QTest::newRow("no sample period (no time base identified)") << noTables << allShown();
    ViewedCapture fiftyMHz = smallCapture();
    // Index 15 is a valid sample time at 80 MHz, 1,25 ms, but at 50 MHz it yields no period to
    // export.
    fiftyMHz.capture.sampleTimeCode = 15;
    fiftyMHz.capture.Takt_Zeit = timeTable(ModuleClock::MHz50).Takt_Zeit[15];
    QTest::newRow("a sample time the 50 MHz tables do not hold") << fiftyMHz << allShown();
    ProfileData noneShown = allShown();
    // Clears the flags of all channels, while the capture itself stays complete.
    noneShown.kanalShown = {};
    QTest::newRow("no channel shown") << smallCapture() << noneShown;
}

void TestExportCapture::nothingToExport()
{
    QFETCH(ViewedCapture, state);
    QFETCH(ProfileData, profile);

    QVERIFY(!makeExportCapture(state.capture, profile));

    // Nothing is written, and a file of that name stays as it was.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("old.csv"));
    // The old content shows whether the save opened the file before it noticed that there is
    // nothing to write.
    writeFile(path, "old");
    // NothingToExport is kept apart from NotSaved, which stands for a write that failed.
    QCOMPARE(saveCaptureAs(path, CaptureFileFormat::Csv, profile, state.capture, state.view),
             CaptureSaveResult::NothingToExport);
    QCOMPARE(contentsOf(path), QByteArray("old"));
}

void TestExportCapture::exactDecimals_data()
{
    QTest::addColumn<qint64>("value");
    QTest::addColumn<qint64>("divisor");
    QTest::addColumn<QByteArray>("text");

    QTest::newRow("zero") << qint64(0) << qint64(picosecondsPerSecond) << QByteArray("0");
    QTest::newRow("12,5 ns in seconds") << qint64(12'500) << qint64(picosecondsPerSecond) << QByteArray("0.0000000125");
    // 5 / 1000 needs the fraction padded to three digits; without the zeros it would read 0.5.
    QTest::newRow("leading zeros of the fraction stay") << qint64(5) << qint64(1000) << QByteArray("0.005");
    QTest::newRow("whole") << qint64(2'000'000'000'000) << qint64(picosecondsPerSecond) << QByteArray("2");
    // The cast comes before the product, since 31,999 x 1,250,000,000 does not fit in 32 bits. The
    // result, 39,998,750,000,000 ps, is 39.99875 s.
    QTest::newRow("last sample of 32k at 1,25 ms")
        << qint64(31'999) * 1'250'000'000 << qint64(picosecondsPerSecond) << QByteArray("39.99875");
    QTest::newRow("divisor 1") << qint64(800) << qint64(1) << QByteArray("800");
}

void TestExportCapture::exactDecimals()
{
    QFETCH(qint64, value);
    QFETCH(qint64, divisor);
    QFETCH(QByteArray, text);

    QCOMPARE(exactDecimal(value, divisor), text);
}

void TestExportCapture::formatFollowsTheExtension_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<std::optional<CaptureFileFormat>>("format");

    // The value is wrapped in std::optional because a row's value must have exactly the type
    // declared for its column.
    QTest::newRow(".qnd") << "/tmp/a.qnd" << std::optional(CaptureFileFormat::Quennix);
    QTest::newRow(".vcd") << "a.vcd" << std::optional(CaptureFileFormat::Vcd);
    QTest::newRow(".sr") << "Messung 1.sr" << std::optional(CaptureFileFormat::SigrokSession);
    // Only the part after the last dot counts, so the b in the middle does not matter.
    QTest::newRow(".csv") << "a.b.csv" << std::optional(CaptureFileFormat::Csv);
    QTest::newRow("upper case") << "A.VCD" << std::optional(CaptureFileFormat::Vcd);
    QTest::newRow("another extension") << "a.png" << std::optional<CaptureFileFormat>();
    QTest::newRow("no extension") << "vcd" << std::optional<CaptureFileFormat>();
    // The dot belongs to the folder and the file itself has no extension, so searching the whole
    // path for the last dot would give the wrong answer.
    QTest::newRow("the extension of a folder") << "out.csv/a" << std::optional<CaptureFileFormat>();
}

void TestExportCapture::formatFollowsTheExtension()
{
    QFETCH(QString, path);
    QFETCH(std::optional<CaptureFileFormat>, format);

    QCOMPARE(formatForPath(path), format);
    // Checks the way back too: the extension of the format found must be the one the path ends
    // with, in either case.
    if (format)
        QVERIFY(path.endsWith(fileExtension(*format), Qt::CaseInsensitive));
}

void TestExportCapture::eachFormatIsSaved_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("start");

    // Each start is just enough to tell the formats apart. PK followed by the bytes 3 and 4 opens
    // a ZIP archive, which is what a sigrok session is.
    QTest::newRow("capture file") << "a.qnd" << QByteArray("\"Profil\"\r\n");
    QTest::newRow("VCD") << "a.vcd" << QByteArray("$date\n");
    QTest::newRow("sigrok session, a ZIP archive") << "a.sr" << QByteArray("PK\x03\x04");
    QTest::newRow("CSV") << "a.csv" << QByteArray("; Quennix 1.2\n");
}

void TestExportCapture::eachFormatIsSaved()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, start);

    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    const std::optional<CaptureFileFormat> format = formatForPath(path);
    QVERIFY(format);
    QCOMPARE(saveCaptureAs(path, *format, allShown(), smallCapture().capture, smallCapture().view),
             CaptureSaveResult::Saved);
    QVERIFY2(contentsOf(path).startsWith(start), contentsOf(path).left(40).constData());
    // The target must be the only file, so a temporary file used while saving may not stay behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{name});
}

void TestExportCapture::aFailedExportKeepsTheOldFile_data()
{
    QTest::addColumn<CaptureFileFormat>("format");
    QTest::addColumn<bool>("folderMissing");

    for (const CaptureFileFormat format : {CaptureFileFormat::Vcd, CaptureFileFormat::SigrokSession,
                                           CaptureFileFormat::Csv, CaptureFileFormat::Quennix}) {
        const QByteArray extension = fileExtension(format).toUtf8();
        // The title is built printf-style and takes a char pointer, so the extension is kept in a
        // variable.
        QTest::addRow("%s, the write fails midway", extension.constData()) << format << false;
        QTest::addRow("%s in a folder that does not exist", extension.constData()) << format << true;
    }
}

void TestExportCapture::aFailedExportKeepsTheOldFile()
{
    QFETCH(CaptureFileFormat, format);
    QFETCH(bool, folderMissing);

    QTemporaryDir dir;
    // The missing folder is only named and never created, so opening the target has to fail there.
    const QString folder = folderMissing ? dir.filePath(QStringLiteral("missing")) : dir.path();
    const QString path = folder + QStringLiteral("/old") + fileExtension(format);
    const QByteArray old = "the old file\n";
    // Written before the limit applies. Its 13 bytes are also far below it, so the old file can
    // only change through the export.
    if (!folderMissing)
        writeFile(path, old);

    // Starts as Saved, the wrong answer, and is declared outside the block so that it can be
    // compared after the limit has ended. Inside the block, the limit would also hold for output
    // that the test itself writes.
    CaptureSaveResult result = CaptureSaveResult::Saved;
    {
        // A 32000-sample capture gives files of many kilobytes in every format.
        FileSizeLimit limit(1000);
        const ModuleCapture capture = moduleCapture(80, "32k", 0, 1);
        result = saveCaptureAs(path, format, capture.profile, capture.state.capture, capture.state.view);
    }
    QCOMPARE(result, CaptureSaveResult::NotSaved);
    // For a missing folder, empty content means that no file has appeared at the path.
    QCOMPARE(contentsOf(path), folderMissing ? QByteArray() : old);
    // Neither a partly written file nor a temporary one may be left. Without the folder, nothing
    // may be saved beside it instead.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files),
             folderMissing ? QStringList{} : QStringList{QFileInfo(path).fileName()});
}

// Runs the tests without an application object, so nothing here may depend on an event loop.
QTEST_APPLESS_MAIN(TestExportCapture)
#include "tst_exportcapture.moc"
