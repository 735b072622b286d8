// "Datei" → "Importieren …" through the real window: files of other tools and
// our own exports become the shown capture; the channel choice; broken files;
// readouts in the file's period; saving an import.
#include "ExportReaders.h"
#include "ImportCases.h"
#include "WindowFixture.h"

#include "files/CaptureImport.h"
#include "history/HistoryStore.h"
#include "view/TraceMapping.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

namespace {

/// A bench whose dump has a clock, a four-bit counter and a strobe, at 1 ns.
const QByteArray counterBench = R"(`timescale 1ns/1ps
module bench;
  reg clk = 0;
  reg [3:0] count = 0;
  reg strobe = 0;
  always #5 clk = ~clk;
  always @(posedge clk) begin
    count <= count + 1;
    strobe <= (count == 4'd7);
  end
  initial begin
    $dumpfile("DUMP");
    $dumpvars(0, bench);
    #2000 $finish;
  end
endmodule
)";

/// A VCD of `count` one-bit wires c0 … c<count − 1>; wire k toggles every
/// (k + 1) × 10 ns for 2 µs.
QByteArray vcdOfWires(int count)
{
    // Identifiers are single characters counted up from '!', so wire 0 is "!" and wire 15 is "0".
    // Up to 94 wires stay within the printable characters a VCD identifier may use.
    QByteArray vcd = "$timescale 1ns $end\n$scope module top $end\n";
    for (int k = 0; k < count; ++k)
        vcd += "$var wire 1 " + QByteArray(1, char('!' + k)) + " c" + QByteArray::number(k) + " $end\n";
    vcd += "$upscope $end\n$enddefinitions $end\n#0\n$dumpvars\n";
    // Every wire gets a starting value of 0 at time 0, which the toggling below relies on for its
    // first change to 1.
    for (int k = 0; k < count; ++k)
        vcd += "0" + QByteArray(1, char('!' + k)) + "\n";
    vcd += "$end\n";
    for (int t = 10; t <= 2000; t += 10) {
        vcd += "#" + QByteArray::number(t) + "\n";
        for (int k = 0; k < count; ++k) {
            // A wire changes at multiples of its own interval, and the parity of the multiple is
            // the new value. Wire 2 has 30 ns: at t = 30 it becomes 1, at t = 60 it becomes 0, and
            // at t = 40 nothing is written for it.
            if (t % ((k + 1) * 10) == 0)
                vcd += QByteArray::number((t / ((k + 1) * 10)) % 2) + QByteArray(1, char('!' + k)) + "\n";
        }
    }
    return vcd;
}

/// A time series as logic analysers' software writes it: two channels, a
/// change every `periodS` seconds, `samples` of them.
QByteArray timeSeriesCsv(int samples, const QString& periodS)
{
    // Channel 0 flips with each row and channel 1 after three rows (0 0 0 1 1 1 …), so
    // neighbouring rows differ and the smallest time step is the period itself.
    QByteArray csv = "Time [s],Channel 0,Channel 1\n";
    const double period = periodS.toDouble();
    for (int i = 0; i < samples; ++i)
        csv += QByteArray::number(i * period, 'g', 12) + "," + QByteArray::number(i % 2) + ","
               + QByteArray::number((i / 3) % 2) + "\n";
    return csv;
}

// Compiles the bench with iverilog and runs the result with vvp, which writes the dump. Failure of
// either tool ends the whole test program through qFatal(), as there is no file to go on with.
QString iverilogDump(const QString& folder)
{
    const QString dump = QDir(folder).filePath(QStringLiteral("bench.vcd"));
    // The dump's full path is put into the source in place of DUMP, so the simulation writes into
    // `folder` whatever the working directory is.
    const QString source
        = fileWith(folder, QStringLiteral("bench.v"), QByteArray(counterBench).replace("DUMP", dump.toUtf8()));
    const QString program = QDir(folder).filePath(QStringLiteral("bench"));
    // The program is run only if compiling it succeeded. With -n, vvp ends on an interrupt or
    // $stop instead of waiting at its prompt.
    if (runTool(QStringLiteral("iverilog"), {QStringLiteral("-o"), program, source}).exitCode != 0
        || runTool(QStringLiteral("vvp"), {QStringLiteral("-n"), program}).exitCode != 0)
        qFatal("Icarus Verilog did not write %s", qPrintable(dump));
    return dump;
}

/// The file a row imports, made in `folder`.
QString fileOfKind(const QString& kind, const QString& folder)
{
    // A kind not named here falls through to the CSV at the end, so a new row in
    // showsOtherToolsFiles_data() needs its own branch.
    if (kind == QLatin1String("iverilog"))
        return iverilogDump(folder);
    if (kind == QLatin1String("sigrok demo"))
        return demoSession(folder, QStringLiteral("demo"), QStringLiteral("D0,D1,D2,D3,D4,D5,D6,D7"), 5000,
                           QStringLiteral("1m"));
    return fileWith(folder, QStringLiteral("saleae.csv"), timeSeriesCsv(3000, QStringLiteral("0.000002")));
}

/// Imports `path` through the menu entry, answering the file dialog.
void importThroughMenu(WindowFixture& f, const QString& path)
{
    // The answer is queued first because the dialog is asked during the trigger. The call can
    // return before the import is done: with more channels than fit, the channel choice is then
    // still open and the test has to answer it.
    f.dialogs.fileAnswers << path;
    f.ui.trigger(QStringLiteral("LA_Import"));
}

/// Identifies a 4000-sample module and imports a capture of 10000 samples at 1 µs over it.
void importTenThousandSamples(WindowFixture& f)
{
    // The length is chosen to differ from the module's 4000 samples, so that tests can tell the
    // file's size from the module's.
    f.identify4k();
    importThroughMenu(
        f, fileWith(f.folder.path(), QStringLiteral("long.csv"), timeSeriesCsv(10000, QStringLiteral("0.000001"))));
    // QCOMPARE in a helper returns from the helper alone. The failure is recorded, but the calling
    // test runs on.
    QCOMPARE(f.capture().Sample_Anzahl, 10000);
}

}  // namespace

// Most of the work follows one pattern: write a file into the fixture's folder, import it through
// the menu, then compare the window's capture with a known source or with a direct call of
// importCaptureFile(). Each test has its own WindowFixture; the default locale and the external
// tools are shared and are set up or checked once in initTestCase().
class TestImportWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void showsOtherToolsFiles_data();
    void showsOtherToolsFiles();
    void ownExportsComeBackUnchanged_data();
    void ownExportsComeBackUnchanged();
    void channelChoiceOfSixteen();
    void cancelledChoiceKeepsTheCapture();
    void brokenFileKeepsTheCapture_data();
    void brokenFileKeepsTheCapture();
    void readoutsInTheFilesPeriod_data();
    void readoutsInTheFilesPeriod();
    void qndRefusedForAnUnmodularLength();
    void moduleLengthImportSavesAsQnd();
    void qndRefusedForAPeriodTheModuleLacks();
    void startGoesBackToTheModulesSizes();
    void infoPanelNamesTheModuleWhileAnImportIsShown();
    void longCaptureScrollsZoomsAndTakesMarkers();
    void movedMarkerLeavesTheColumnsOfALongCapture();
    void notesFollowTheImport();
    void importGoesIntoTheHistory();
};

void TestImportWindow::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QStringList missing = missingSimulators() + missingReaders();
    if (!missing.isEmpty())
        QFAIL(qPrintable(QStringLiteral("missing tools: ") + missing.join(' ')));
}

void TestImportWindow::showsOtherToolsFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("a VCD of Icarus Verilog") << "iverilog";
    QTest::newRow("a session of sigrok-cli's demo device") << "sigrok demo";
    QTest::newRow("a time series CSV (Saleae style)") << "saleae";
}

// importCaptureFile() gives the expected result without a window; the import through the menu must
// then show the same samples, period, names and notes.
void TestImportWindow::showsOtherToolsFiles()
{
    QFETCH(QString, kind);
    WindowFixture f;
    f.identify4k();
    const QString path = fileOfKind(kind, f.folder.path());
    const ImportResult direct = importCaptureFile(path);
    QVERIFY2(direct.imported, qPrintable(direct.error));

    importThroughMenu(f, path);
    QCOMPARE(f.dialogs.openFilters, QStringList{importFileFilter()});
    // The notes of the file, if any, in one message box.
    QCOMPARE(f.dialogs.messages.size(), direct.imported->notes.isEmpty() ? 0 : 1);
    // With no notes the loop does not run, so messages[0] is not touched when the list of messages
    // is empty.
    for (const QString& note : direct.imported->notes)
        QVERIFY(f.dialogs.messages[0].contains(note));
    QVERIFY(f.capture().Flag_Daten);
    QCOMPARE(f.capture().alignedSamples(), direct.imported->capture.alignedSamples());
    QCOMPARE(f.capture().samplePeriodPs(), direct.imported->capture.samplePeriodPs());
    // An empty name marks a channel the file does not fill. Its box must be unchecked, and its
    // label is left out of the comparison.
    for (int n = 0; n < 8; ++n) {
        const QString& name = direct.imported->channelNames[size_t(n)];
        QCOMPARE(f.ui.checkBox(QStringLiteral("Kanal(%1)").arg(n))->isChecked(), !name.isEmpty());
        if (!name.isEmpty())
            QCOMPARE(f.ui.label(QStringLiteral("Kanaltext(%1)").arg(n))->text(), name);
    }
}

// Three formats times four captures give twelve rows. The values of a row must be streamed in the
// order of the columns above: clock, memory, code, format.
void TestImportWindow::ownExportsComeBackUnchanged_data()
{
    QTest::addColumn<int>("clockMHz");
    QTest::addColumn<QByteArray>("memory");
    QTest::addColumn<int>("sampleTimeCode");
    QTest::addColumn<CaptureFileFormat>("format");
    const struct {
        const char* name;
        CaptureFileFormat format;
    } formats[] = {{"VCD", CaptureFileFormat::Vcd},
                   {"sigrok", CaptureFileFormat::SigrokSession},
                   {"CSV", CaptureFileFormat::Csv}};
    const struct {
        int clock;
        const char* memory;
        int code;
    } captures[] = {{80, "4k", 0}, {50, "8k", 4}, {80, "16k", 9}, {50, "32k", 14}};
    for (const auto& format : formats) {
        for (const auto& c : captures) {
            QTest::addRow("%s of %s, %d MHz, code %d", format.name, c.memory, c.clock, c.code)
                << c.clock << QByteArray(c.memory) << c.code << format.format;
        }
    }
}

// The identified module is the 4k one in every row while the source may be up to 32k, so the
// length and period must come from the file and not from the module. The trigger position has to
// survive the export too.
void TestImportWindow::ownExportsComeBackUnchanged()
{
    QFETCH(int, clockMHz);
    QFETCH(QByteArray, memory);
    QFETCH(int, sampleTimeCode);
    QFETCH(CaptureFileFormat, format);
    WindowFixture f;
    f.identify4k();
    const ModuleCapture source = roundTripCapture(clockMHz, memory, sampleTimeCode);
    importThroughMenu(f, exportedFile(source, format, f.folder.path()));
    // An export of our own must come back without an error and without notes.
    QCOMPARE(f.dialogs.messages, QStringList{});
    QCOMPARE(f.capture().Sample_Anzahl, source.state.capture.Sample_Anzahl);
    QCOMPARE(f.capture().alignedSamples(), source.state.capture.alignedSamples());
    QCOMPARE(f.capture().samplePeriodPs(), source.state.capture.samplePeriodPs());
    QCOMPARE(f.capture().Trigger_Pos, source.state.capture.Trigger_Pos);
}

void TestImportWindow::channelChoiceOfSixteen()
{
    WindowFixture f;
    f.identify4k();
    const QString path = fileWith(f.folder.path(), QStringLiteral("wide.vcd"), vcdOfWires(16));
    importThroughMenu(f, path);
    // The import has returned with the choice still open. Until it is answered the main window is
    // disabled and holds no capture.
    auto* choice = WindowControls::topLevel<QDialog>(QStringLiteral("Kanalwahl"));
    QVERIFY(choice);
    QVERIFY(choice->isVisible());
    QVERIFY(!f.window->isEnabled());
    QVERIFY(!f.capture().Flag_Daten);
    WindowControls dialog(*choice);
    // The first eight are checked; a ninth is refused until one goes.
    QVERIFY(dialog.checkBox(QStringLiteral("Kanalwahl_Kanal(7)"))->isChecked());
    QVERIFY(!dialog.checkBox(QStringLiteral("Kanalwahl_Kanal(8)"))->isChecked());
    // Clicked as a user does; the boxes may lie outside the list's visible part.
    dialog.checkBox(QStringLiteral("Kanalwahl_Kanal(15)"))->click();
    // Channel 15 is the ninth checked box, so OK is blocked.
    QVERIFY(!dialog.button(QStringLiteral("Kanalwahl_OK"))->isEnabled());
    // Unchecking four of the nine leaves five: 1, 3, 5, 7 and 15. Choosing fewer than eight also
    // tests that the remaining channels of the window are switched off.
    for (int i : {0, 2, 4, 6})
        dialog.checkBox(QStringLiteral("Kanalwahl_Kanal(%1)").arg(i))->click();
    QVERIFY(dialog.button(QStringLiteral("Kanalwahl_OK"))->isEnabled());
    dialog.click(QStringLiteral("Kanalwahl_OK"));

    QVERIFY(!choice->isVisible());
    QVERIFY(f.window->isEnabled());
    // These names must match the indices in options.channels below, in the same order: wire 15 is
    // the fifth chosen, so it appears as channel 4 of the window.
    const QStringList chosen{"c1", "c3", "c5", "c7", "c15"};
    ImportOptions options;
    options.channels = {1, 3, 5, 7, 15};
    const ImportResult direct = importCaptureFile(path, options);
    QVERIFY2(direct.imported, qPrintable(direct.error));
    QCOMPARE(f.capture().alignedSamples(), direct.imported->capture.alignedSamples());
    for (int n = 0; n < 8; ++n) {
        QCOMPARE(f.ui.checkBox(QStringLiteral("Kanal(%1)").arg(n))->isChecked(), n < chosen.size());
        if (n < chosen.size())
            QCOMPARE(f.ui.label(QStringLiteral("Kanaltext(%1)").arg(n))->text(), chosen[n]);
    }
}

void TestImportWindow::cancelledChoiceKeepsTheCapture()
{
    WindowFixture f;
    f.demoCaptureWithout(3);
    // A copy taken by value, so it keeps the state from before the import for the comparison at
    // the end.
    const Capture before = f.capture();
    // Twelve wires are more than the eight channels, which is what brings up the choice.
    importThroughMenu(f, fileWith(f.folder.path(), QStringLiteral("wide.vcd"), vcdOfWires(12)));
    auto* choice = WindowControls::topLevel<QDialog>(QStringLiteral("Kanalwahl"));
    QVERIFY(choice);
    WindowControls(*choice).click(QStringLiteral("Kanalwahl_Abbrechen"));
    QVERIFY(f.window->isEnabled());
    QCOMPARE(f.capture(), before);
}

// "says" is the file name the message must quote; the four files fail for different reasons.
void TestImportWindow::brokenFileKeepsTheCapture_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("says");
    QTest::newRow("a VCD without definitions") << "broken.vcd" << QByteArray("#0\n1!\n") << "broken.vcd";
    QTest::newRow("a sigrok session that is no ZIP") << "broken.sr" << QByteArray("no zip") << "broken.sr";
    QTest::newRow("a CSV without a header") << "broken.csv" << QByteArray("1,2,3\n") << "broken.csv";
    QTest::newRow("another extension") << "capture.txt" << QByteArray("0\n") << "capture.txt";
}

void TestImportWindow::brokenFileKeepsTheCapture()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, says);
    WindowFixture f;
    // A capture with a hidden channel is shown first, so that the test can see both the samples
    // and the channel selection survive the failed import.
    f.demoCaptureWithout(5);
    const Capture before = f.capture();
    const QString path = fileWith(f.folder.path(), name, bytes);
    importThroughMenu(f, path);
    QCOMPARE(f.dialogs.messages.size(), 1);
    QVERIFY2(f.dialogs.messages[0].startsWith(QStringLiteral("„%1“ wurde nicht importiert.").arg(says)),
             qPrintable(f.dialogs.messages[0]));
    // The fixed sentence alone is not enough: more than two further characters must follow, so the
    // user is also told a reason.
    QVERIFY(f.dialogs.messages[0].size() > QStringLiteral("„%1“ wurde nicht importiert.").arg(says).size() + 2);
    QCOMPARE(f.capture(), before);
    // The channel hidden at the start is still hidden, so the failed import did not reset the
    // boxes.
    QVERIFY(!f.ui.checkBox(QStringLiteral("Kanal(5)"))->isChecked());
}

// The markers lie 100 samples apart in each row: 100 × 2 µs = 200 µs, 100 × 12.5 ns = 1250 ns,
// shown as 1,250 µs, and 100 × 1 ms = 100 ms. The unit therefore follows the size of the result,
// not the unit of the period.
void TestImportWindow::readoutsInTheFilesPeriod_data()
{
    QTest::addColumn<QString>("periodS");
    QTest::addColumn<QString>("takte");
    QTest::addColumn<QString>("delta");
    QTest::addColumn<QString>("unit");
    QTest::newRow("2 µs") << "0.000002"
                          << "100"
                          << "200,000"
                          << "µs";
    QTest::newRow("12,5 ns") << "0.0000000125"
                             << "100"
                             << "1,250"
                             << "µs";
    QTest::newRow("1 ms") << "0.001"
                          << "100"
                          << "100,000"
                          << "ms";
}

void TestImportWindow::readoutsInTheFilesPeriod()
{
    QFETCH(QString, periodS);
    QFETCH(QString, takte);
    QFETCH(QString, delta);
    QFETCH(QString, unit);
    WindowFixture f;
    f.identify4k();
    importThroughMenu(f, fileWith(f.folder.path(), QStringLiteral("series.csv"), timeSeriesCsv(1000, periodS)));
    QCOMPARE(f.dialogs.messages, QStringList{});
    // The x values count samples of the shown part, not pixels. The left button sets marker 1 and
    // the right one marker 2, so the distance is 300 − 200 = 100.
    f.ui.pressAt(QStringLiteral("Samplebox"), Qt::LeftButton, 200, 10);
    f.ui.pressAt(QStringLiteral("Samplebox"), Qt::RightButton, 300, 10);
    QCOMPARE(f.view().Marker2_Pos - f.view().Marker1_Pos, 100);
    QCOMPARE(f.ui.box(QStringLiteral("Takte"))->text(), takte);
    QCOMPARE(f.ui.box(QStringLiteral("Delta"))->text(), delta);
    QCOMPARE(f.ui.label(QStringLiteral("Delta_Einheit"))->text(), unit);
}

// 10000 samples are no length of a module, so saving must be refused before a file name is asked
// for. The message points to the export, and the loop then shows that the three capture formats do
// accept this length.
void TestImportWindow::qndRefusedForAnUnmodularLength()
{
    WindowFixture f;
    importTenThousandSamples(f);
    f.ui.trigger(QStringLiteral("LA_Save"));
    QCOMPARE(f.dialogs.saveFilters, QStringList{});
    QCOMPARE(f.dialogs.messages.size(), 1);
    QVERIFY2(f.dialogs.messages[0].contains(QStringLiteral("10.000 Samples")), qPrintable(f.dialogs.messages[0]));
    QVERIFY(f.dialogs.messages[0].contains(QStringLiteral("Exportieren")));

    for (const char* entry : {"LA_Export_VCD", "LA_Export_SR", "LA_Export_CSV"}) {
        const QString path = f.folder.filePath(QStringLiteral("out_") + QLatin1String(entry));
        f.dialogs.fileAnswers << path;
        f.ui.trigger(QLatin1String(entry));
        // Still the one message from the refused save; an export that failed would have added
        // another.
        QCOMPARE(f.dialogs.messages.size(), 1);
        const QDir folder(f.folder.path());
        // The path was given without an extension, so the single match shows that the export added
        // one and wrote one file.
        QCOMPARE(folder.entryList({QStringLiteral("out_") + QLatin1String(entry) + QStringLiteral(".*")}).size(), 1);
    }
}

// The counterpart to the refusals: an imported capture with a module's length and sample time can
// be saved. It goes from CSV through the import to a .qnd file and back through LA_Load, and is
// compared with the source it started from.
void TestImportWindow::moduleLengthImportSavesAsQnd()
{
    WindowFixture f;
    f.identify4k();
    const ModuleCapture source = roundTripCapture(80, "4k", 3);
    importThroughMenu(f, exportedFile(source, CaptureFileFormat::Csv, f.folder.path()));
    const QString saved = f.folder.filePath(QStringLiteral("again.qnd"));
    f.dialogs.fileAnswers << saved;
    f.ui.trigger(QStringLiteral("LA_Save"));
    QCOMPARE(f.dialogs.messages, QStringList{});
    // Loaded back into the 4000-sample module's buffer, it is the capture imported.
    f.dialogs.fileAnswers << saved;
    f.ui.trigger(QStringLiteral("LA_Load"));
    QCOMPARE(f.capture().Puffer_Groesse, 4200);
    QCOMPARE(f.capture().alignedSamples(), source.state.capture.alignedSamples());
    QCOMPARE(f.capture().samplePeriodPs(), source.state.capture.samplePeriodPs());
}

void TestImportWindow::qndRefusedForAPeriodTheModuleLacks()
{
    // 4000 samples fit the module's memory, but 3 ns is none of its sample times.
    WindowFixture f;
    f.identify4k();
    importThroughMenu(
        f, fileWith(f.folder.path(), QStringLiteral("fast.csv"), timeSeriesCsv(4000, QStringLiteral("0.000000003"))));
    // 0.000000003 s is 3000 ps. Checking it here makes sure the refusal below is about the period
    // that was read from the file.
    QCOMPARE(f.capture().samplePeriodPs(), 3000);
    f.ui.trigger(QStringLiteral("LA_Save"));
    QCOMPARE(f.dialogs.saveFilters, QStringList{});
    QCOMPARE(f.dialogs.messages.size(), 1);
    QVERIFY2(f.dialogs.messages[0].contains(QStringLiteral("Samplezeit von 3 ns")), qPrintable(f.dialogs.messages[0]));
}

void TestImportWindow::infoPanelNamesTheModuleWhileAnImportIsShown()
{
    WindowFixture f;
    // The shown capture has 10000 samples while the module has 4000, so the two cannot be confused
    // in the panel's text.
    importTenThousandSamples(f);
    f.ui.trigger(QStringLiteral("LA_Info"));
    // Lines are picked by index from 0, so a line added to or removed from the panel shifts the
    // two checks below; the count of 15 fails first in that case.
    const QStringList lines = f.ui.label("Infobox")->text().split(u'\n');
    QCOMPARE(lines.size(), 15);
    QCOMPARE(lines[5], QStringLiteral("AVR-Quennix-Modul erkannt"));
    QVERIFY2(lines[8].endsWith(QStringLiteral("4000 Sample")), qPrintable(lines[8]));
}

void TestImportWindow::startGoesBackToTheModulesSizes()
{
    WindowFixture f;
    importTenThousandSamples(f);
    f.ui.trigger(QStringLiteral("Demo_Mode"));
    f.ui.click(QStringLiteral("B_Start"));
    // The new capture arrives later, so the macro keeps the event loop running until the flag is
    // set or the time is up. The two sizes below are what tell the new capture from the imported
    // one: 4000 samples in place of 10000.
    QTRY_VERIFY_WITH_TIMEOUT(f.capture().Flag_Daten, WaitLimitMs);
    QCOMPARE(f.capture().Sample_Anzahl, 4000);
    QCOMPARE(f.capture().Puffer_Groesse, 4200);
}

// Follows one capture of a million samples through zooming in, scrolling, marker placing and
// zooming out. The steps build on each other, as each starts from the view the one before has
// left.
void TestImportWindow::longCaptureScrollsZoomsAndTakesMarkers()
{
    WindowFixture f;
    f.identify4k();
    const int samples = 1'000'000;
    importThroughMenu(f, demoSession(f.folder.path(), QStringLiteral("demo"), QStringLiteral("D0,D1,D2,D3"), samples,
                                     QStringLiteral("1m")));
    QCOMPARE(f.capture().Sample_Anzahl, samples);
    QCOMPARE(f.view().Zoom, 1);
    // Even at zoom 1 the view's position lies beyond what 16 bits can hold, so a narrower type
    // anywhere on its way would show here.
    QVERIFY(f.view().Anzeige_Pos > INT16_MAX);

    // "+" doubles while the window holds more than 64 samples, far beyond a module's zooms.
    int zoom = 1;
    // 1000000 / 8192 is 122 and still over 64, 1000000 / 16384 is 61 and ends the loop: 14 clicks,
    // with a final zoom of 16384.
    while (samples / zoom > 64) {
        f.ui.click(QStringLiteral("B_Zoom1"));
        zoom *= 2;
        QCOMPARE(f.view().Zoom, zoom);
    }
    // One more click at the limit must change nothing.
    f.ui.click(QStringLiteral("B_Zoom1"));
    QCOMPARE(f.view().Zoom, zoom);
    const int window = TraceMapping::of(f.capture(), f.view()).b;
    // The last doubling started from more than 64 samples, so more than 32 are left; here it is
    // about 61.
    QVERIFY(window > 32 && window <= 64);

    // The overview centres the view anywhere in the capture, ">" steps on by half a window.
    f.ui.pressAt(QStringLiteral("Slider"), Qt::LeftButton, 900'000, 4);
    const int centre = f.view().Anzeige_Pos;
    // A pixel of the overview covers many samples, so the click lands near sample 900000 and not
    // exactly on it; 1000 samples of difference are allowed.
    QVERIFY(std::abs(centre - 900'000) <= samples / 1000);
    f.ui.click(QStringLiteral("B_For"));
    // Half a window is 1000000 / (2 × 16384) = 30.5 samples, rounded to 31.
    QCOMPARE(f.view().Anzeige_Pos, centre + std::lround(samples / (2.0 * zoom)));

    // A marker beyond sample 32767 is placed where the click is, and read out there.
    const int W = TraceMapping::of(f.capture(), f.view()).W;
    f.ui.pressAt(QStringLiteral("Samplebox"), Qt::LeftButton, 10, 10);
    f.ui.pressAt(QStringLiteral("Samplebox"), Qt::RightButton, 40, 10);
    QCOMPARE(f.view().Marker1_Pos, W + 10);
    QCOMPARE(f.view().Marker2_Pos, W + 40);
    QCOMPARE(f.ui.box(QStringLiteral("C_1_Pos"))->text(), QString::number(W + 10));
    QCOMPARE(f.ui.box(QStringLiteral("Takte"))->text(), QStringLiteral("30"));
    // The readout is compared with the capture's own sample at the marker, so a position cut to 16
    // bits on the way would most likely give another value.
    QCOMPARE(f.ui.box(QStringLiteral("C_2_Dez"))->text(), QString::number(*f.capture().sampleAt(W + 40)));

    // Back to zoom 1, the whole capture is drawn again.
    while (f.view().Zoom > 1)
        f.ui.click(QStringLiteral("B_Zoom0"));
    QCOMPARE(TraceMapping::of(f.capture(), f.view()).b, samples);

    // A marker moved at zoom 1, where a pixel column holds over a thousand
    // samples, leaves the picture a full redraw draws. (Both markers lie in
    // one column now: the first move erases both lines there, as it does
    // for a module's capture.)
    const double columnWidth = double(samples) / f.ui.surface(QStringLiteral("Samplebox"))->width();
    f.ui.pressAt(QStringLiteral("Samplebox"), Qt::RightButton, 500.5 * columnWidth, 10);
    f.ui.pressAt(QStringLiteral("Samplebox"), Qt::LeftButton, 100.5 * columnWidth, 10);
    f.ui.pressAt(QStringLiteral("Samplebox"), Qt::LeftButton, 300.5 * columnWidth, 10);
    // Taken before the clicks below, while the picture still comes from the marker's partial
    // repaints.
    const QImage moved = f.ui.surface(QStringLiteral("Samplebox"))->picture();
    // Switching a channel twice brings back the same state but has everything drawn again, which
    // gives the picture to compare with.
    f.ui.click(QStringLiteral("Kanal(7)"));
    f.ui.click(QStringLiteral("Kanal(7)"));
    QVERIFY(f.ui.surface(QStringLiteral("Samplebox"))->picture() == moved);
}

// Moving a marker away must bring back what its column showed. The pulse is one sample long and
// far from the marker inside the same column, so it is lost if only the samples near the marker
// are drawn again.
void TestImportWindow::movedMarkerLeavesTheColumnsOfALongCapture()
{
    WindowFixture f;
    f.identify4k();
    // A million samples at 1 ns (wire b changes once, at 1 ns), and a single
    // pulse of wire a in the middle of pixel column 400.
    DrawSurface* area = f.ui.surface(QStringLiteral("Samplebox"));
    const int samples = 1'000'000;
    // The first sample of column 400, as a division rounded up. With a width of 1000, say, it is
    // 400000.4 rounded up to 400001, and the pulse then lies half a column further, at 400501.
    const long long columnStart = (400LL * (samples + 1) + area->width() - 1) / area->width();
    const long long pulse = columnStart + (samples + 1) / area->width() / 2;
    // Wire a rises at `pulse` and falls one nanosecond later. The last time stamp has no change
    // after it; it sets the length of the capture.
    const QByteArray vcd = "$timescale 1ns $end\n$scope module top $end\n$var wire 1 ! a $end\n"
                           "$var wire 1 \" b $end\n$upscope $end\n$enddefinitions $end\n#0\n$dumpvars\n0!\n0\"\n"
                           "$end\n#1\n1\"\n#"
                           + QByteArray::number(pulse) + "\n1!\n#" + QByteArray::number(pulse + 1) + "\n0!\n#"
                           + QByteArray::number(samples) + "\n";
    importThroughMenu(f, fileWith(f.folder.path(), QStringLiteral("pulse.vcd"), vcd));
    QCOMPARE(f.capture().Sample_Anzahl, samples);
    // Both wires are high at the pulse, so bits 0 and 1 are set. This proves the pulse was
    // imported before the drawing is tested.
    QCOMPARE(f.capture().shownSample(pulse), uint8_t(0x03));

    const QPointF at = f.ui.pressAt(QStringLiteral("Samplebox"), Qt::LeftButton, double(columnStart), 10);
    QVERIFY(std::abs(f.view().Marker1_Pos - pulse) > 100);  // further than a marker's repaint reaches
    // Makes sure the marker really stands in the pulse's column; in another column the test would
    // pass without testing anything.
    QCOMPARE(area->pixelScale().columnOf(at.x()), 400.0);
    // Moves the marker to sample 100000, far to the left, so column 400 has to be restored without
    // it.
    f.ui.pressAt(QStringLiteral("Samplebox"), Qt::LeftButton, samples / 10.0, 10);
    const QImage moved = area->picture();
    f.ui.click(QStringLiteral("Kanal(7)"));
    f.ui.click(QStringLiteral("Kanal(7)"));
    QVERIFY(area->picture() == moved);
}

void TestImportWindow::notesFollowTheImport()
{
    WindowFixture f;
    f.identify4k();
    // The wire "en" starts as x and becomes 1 at 2 µs. A capture holds just 0 and 1, so the import
    // has to tell the user about the undefined start.
    const QByteArray vcd = "$timescale 1us $end\n$scope module top $end\n$var wire 1 ! clk $end\n"
                           "$var wire 1 \" en $end\n$upscope $end\n$enddefinitions $end\n"
                           "#0\n$dumpvars\n0!\nx\"\n$end\n#1\n1!\n#2\n0!\n1\"\n#3\n1!\n#4\n";
    const QString path = fileWith(f.folder.path(), QStringLiteral("undefined.vcd"), vcd);
    const ImportResult direct = importCaptureFile(path);
    // Without a note from the direct import the comparison below would have nothing to check.
    QVERIFY2(direct.imported && !direct.imported->notes.isEmpty(), "the file needs a note");
    importThroughMenu(f, path);
    QVERIFY(f.capture().Flag_Daten);
    // The notes come in one box: a heading with the file's name, an empty line, then one note per
    // line. The capture is shown all the same, as a note is no failure.
    QCOMPARE(f.dialogs.messages, QStringList{QStringLiteral("Hinweise zum Import von „undefined.vcd“:\n\n")
                                             + direct.imported->notes.join(QLatin1Char('\n'))});
}

// The history is created through the menu before the import, so the import has an open history to
// go into. The test then reads the file back with a store of its own.
void TestImportWindow::importGoesIntoTheHistory()
{
    WindowFixture f;
    const QString history = f.folder.filePath(QStringLiteral("Verlauf.sqlite"));
    f.dialogs.fileAnswers << history;
    f.ui.trigger(QStringLiteral("Neuer_Verlauf"));
    importTenThousandSamples(f);
    // The window has to go first, so that the file is no longer in use by it when the second store
    // opens it. The fixture itself stays, and with it the folder and the files in it.
    f.window.reset();  // the window gives up the history
    HistoryStore store;
    // open() returns a text; an empty one means that the file was opened.
    QCOMPARE(store.open(history, HistoryStore::Access::ReadOnly), QString());
    const QList<HistoryEntry> entries = store.entries();
    // The import is the one capture taken since the history was created, so there must be exactly
    // one entry, neither missing nor stored twice.
    QCOMPARE(entries.size(), 1);
    const std::optional<Capture> stored = store.read(entries[0].number);
    QVERIFY(stored);
    QCOMPARE(stored->Sample_Anzahl, 10000);
    // 1 µs written in picoseconds.
    QCOMPARE(stored->samplePeriodPs(), 1'000'000);
    // long.csv was written by importTenThousandSamples() and is still in the folder; importing it
    // again gives the samples the stored capture must have.
    QCOMPARE(stored->alignedSamples(),
             importCaptureFile(f.folder.filePath(QStringLiteral("long.csv"))).imported->capture.alignedSamples());
}

QTEST_MAIN(TestImportWindow)
#include "tst_importwindow.moc"
