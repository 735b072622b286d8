// Files and analysis as a user meets them: channel names through their
// dialog, profiles and captures saved and loaded through the menus, a capture
// of the virtual module that survives a restart of the program, and the SPI
// decoder reading the byte on the module's SPI channels.
#include "RecordingDialogs.h"
#include "TestCaptures.h"
#include "TestFiles.h"
#include "VirtualModuleProcess.h"
#include "WaitLimit.h"
#include "WindowFixture.h"

#include "files/ProfileFile.h"
#include "files/TextItemWriter.h"
#include "session/CaptureSession.h"
#include "session/QtSerialComm.h"
#include "view/TraceMapping.h"
#include "view/TraceView.h"
#include "window/DecodeSpi.h"
#include "window/DrawSurface.h"
#include "window/KanalNamen.h"
#include "window/Start.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

/// The eight channel names shown in the trace area.
QStringList labels(const WindowControls& ui)
{
    // The index in the list is the channel number. A hidden channel has an empty label and still
    // takes its place, so there are always eight entries.
    QStringList texts;
    for (int n = 0; n < 8; ++n)
        texts << ui.label(QStringLiteral("Kanaltext(%1)").arg(n))->text();
    return texts;
}

/// The value boxes of all three marks, as a user reads them.
QStringList readouts(const WindowControls& ui)
{
    // The order matters: tests pick single boxes by index, for example 4 for C_1_Dez and 6 for
    // C_2_Dez. New boxes belong at the end, or those indexes must move too.
    QStringList texts;
    for (const char* name : {"T_Dez", "T_Hex", "T_Bin", "T_Pos", "C_1_Dez", "C_1_Pos", "C_2_Dez", "C_2_Pos", "Position",
                             "Takte", "Delta", "Frequenz"})
        texts << ui.box(QLatin1String(name))->text();
    return texts;
}

// Writes the byte as eight digits, highest bit first. With `inverted` each digit is flipped: 0xA5
// gives 10100101 plain and 01011010 inverted.
QString bits(uint8_t byte, bool inverted)
{
    QString text;
    for (int bit = 7; bit >= 0; --bit)
        text += ((byte >> bit) & 1) != inverted ? u'1' : u'0';
    return text;
}

/// The channel-name dialog, which the window keeps from start-up.
Kanal_Namen& kanalNamenDialog()
{
    return *WindowControls::topLevel<Kanal_Namen>(QStringLiteral("Kanal_Namen"));
}

}  // namespace

// Qt Test runs each private slot as a test of its own. A slot ending in _data is not a test: it
// fills the table of the slot with the same name, which then runs once per row.
class TestFileSession : public QObject {
    Q_OBJECT
private slots:
    void channelNamesThroughTheDialog();
    void profileRoundTripThroughTheMenus();
    void cancelledProfileLoadEmptiesTheView();
    void failedSaveIsReported();
    void captureSurvivesARestart();
    void aFileZoomedToItsSampleCountShowsTraces();
    void spiDecoderReadsTheModulesByte();
    void everyReachableZoomComesBackAsSaved_data();
    void everyReachableZoomComesBackAsSaved();
    void aLoadedFileReadsOutInItsOwnSampleTime_data();
    void aLoadedFileReadsOutInItsOwnSampleTime();
};

void TestFileSession::channelNamesThroughTheDialog()
{
    WindowFixture f;
    const WindowControls& ui = f.ui;
    f.window->show();
    ui.trigger("Name_Kanal");
    Kanal_Namen& dialog = kanalNamenDialog();
    // The same helper that works on the main window finds the controls inside the dialog. The
    // dialog object stays alive while hidden, so `names` can be used again after each reopening.
    const WindowControls names(dialog);
    QVERIFY(dialog.isVisible());
    // The main window is disabled while the dialog is open, and each way of closing it, by Cancel
    // or by OK, has to enable it again.
    QVERIFY(!f.window->isEnabled());
    QCOMPARE(names.box("Kanalnamen(0)")->text(), QStringLiteral("Kanal 0"));

    // First the way out by Cancel: the typed name must not reach the label of channel 3.
    names.type("Kanalnamen(3)", QStringLiteral("Takt"));
    names.click("K_Namen_Cancel");
    QVERIFY(f.window->isEnabled());
    QCOMPARE(ui.label("Kanaltext(3)")->text(), QStringLiteral("Kanal 3"));

    ui.trigger("Name_Kanal");  // opening copies the labels over what was typed
    QCOMPARE(names.box("Kanalnamen(3)")->text(), QStringLiteral("Kanal 3"));
    names.type("Kanalnamen(3)", QStringLiteral("Takt"));
    // An empty name is taken as it is. It leaves the label empty and does not fall back to "Kanal
    // 0".
    names.type("Kanalnamen(0)", QString());
    names.click("K_Namen_OK");
    QVERIFY(f.window->isEnabled());
    QVERIFY(!dialog.isVisible());
    QCOMPARE(ui.label("Kanaltext(3)")->text(), QStringLiteral("Takt"));
    QCOMPARE(ui.label("Kanaltext(0)")->text(), QString());

    // Clear writes the default names into the dialog's boxes only. The labels in the window follow
    // with OK, so "Takt" must still be there in between.
    ui.trigger("Name_Kanal");
    names.click("K_Namen_Clear");
    QCOMPARE(names.box("Kanalnamen(3)")->text(), QStringLiteral("Kanal 3"));
    QCOMPARE(ui.label("Kanaltext(3)")->text(), QStringLiteral("Takt"));  // not before OK
    names.click("K_Namen_OK");
    // All eight labels are compared, so this also proves that the emptied name of channel 0 has
    // its default back.
    QCOMPARE(labels(ui),
             (QStringList{"Kanal 0", "Kanal 1", "Kanal 2", "Kanal 3", "Kanal 4", "Kanal 5", "Kanal 6", "Kanal 7"}));
}

void TestFileSession::profileRoundTripThroughTheMenus()
{
    WindowFixture f;
    const WindowControls& ui = f.ui;
    ui.timer("Timer_Hardware")->stop();
    const WindowControls names(kanalNamenDialog());
    // A profile with a name holding a comma, a blank, an umlaut and a double quote.
    ui.trigger("Name_Kanal");
    // The project name comes back below as the proposed file name: "Bus-Test" becomes
    // "Bus-Test.qnp".
    names.type("Projekt_Name", QStringLiteral("Bus-Test"));
    names.type("Kanalnamen(2)", QStringLiteral("SCK, \"Takt\" für SPI"));
    names.click("K_Namen_OK");
    ui.choose("T_Kanal(6)", 2);
    ui.choose("B_Pretrigger", 3);
    ui.click("Kanal(4)");

    const QString first = f.folder.filePath(QStringLiteral("first.qnp"));
    // The path has to be queued before the menu action runs, because an empty queue counts as a
    // cancelled dialog. Save and open dialogs take their answers from the same queue.
    f.dialogs.fileAnswers << first;
    ui.trigger("Projekt_Speichern");
    // The whole lists are compared, so exactly one save dialog may have been opened up to here.
    QCOMPARE(f.dialogs.saveProposals, QStringList{QStringLiteral("Bus-Test.qnp")});
    QCOMPARE(f.dialogs.saveFilters, QStringList{QStringLiteral("Quennix Projekte (*.qnp)")});
    // The raw bytes are kept for the comparison with the second file at the end. The profile alone
    // is 27 lines long; a capture file puts six view lines and the samples after it.
    const QByteArray saved = contentsOf(first);
    QCOMPARE(saved.count("\r\n"), 27);

    // Back to the start-up profile, then load the file.
    ui.choose("T_Kanal(6)", 0);
    ui.choose("B_Pretrigger", 0);
    // A click toggles the box. Channel 4 was hidden before the save and is shown again here, so
    // only the load can hide it.
    ui.click("Kanal(4)");
    ui.trigger("Name_Kanal");
    names.click("K_Namen_Clear");
    names.type("Projekt_Name", QStringLiteral("Profil"));
    names.click("K_Namen_OK");

    // None of the saved settings is on the screen any more: the two lists are back at entry 0,
    // channel 4 is shown and the names are the defaults. Each check below therefore depends on
    // what the file brings.
    f.dialogs.fileAnswers << first;
    ui.trigger("Projekt_Laden");
    QCOMPARE(ui.list("T_Kanal(6)")->currentIndex(), 2);
    QCOMPARE(ui.list("B_Pretrigger")->currentIndex(), 3);
    QVERIFY(!ui.checkBox("Kanal(4)")->isChecked());
    QVERIFY(!ui.label("Kanaltext(4)")->isVisible());
    QCOMPARE(ui.label("Kanaltext(4)")->text(), QString());  // a hidden channel's label is empty
    QCOMPARE(kanalNamenDialog().projektName(), QStringLiteral("Bus-Test"));
    // The name is checked at its beginning and its end only, which covers the comma, the blank and
    // the umlaut. The part with the double quotes is left open here.
    QVERIFY(ui.label("Kanaltext(2)")->text().startsWith(QStringLiteral("SCK, ")));
    QVERIFY(ui.label("Kanaltext(2)")->text().endsWith(QStringLiteral(" für SPI")));

    // Saving what was loaded must give the same file byte for byte. This also covers the settings
    // that no check above reads from the window.
    const QString second = f.folder.filePath(QStringLiteral("second.qnp"));
    f.dialogs.fileAnswers << second;
    ui.trigger("Projekt_Speichern");
    QCOMPARE(contentsOf(second), saved);
}

void TestFileSession::cancelledProfileLoadEmptiesTheView()
{
    WindowFixture f;
    const WindowControls& ui = f.ui;
    f.identify4k();
    ui.trigger("Demo_Mode");
    ui.click("B_Start");
    ui.pressAt("Samplebox", Qt::LeftButton, 100, 5);
    // The marker has to be away from 0 first, otherwise the check for 0 after the cancelled load
    // would prove nothing.
    QVERIFY(f.view().Marker1_Pos != 0);
    // Hiding a channel changes the profile, not the capture. The last checks show that the
    // cancelled load empties the capture and the view but leaves this setting alone.
    ui.click("Kanal(1)");

    ui.trigger("Projekt_Laden");  // cancelled: no answer queued
    QCOMPARE(f.dialogs.openFilters, QStringList{QStringLiteral("Quennix Projekte (*.qnp)")});
    QVERIFY(!f.capture().Flag_Daten);
    QCOMPARE(f.view().Zoom, int16_t(1));
    QCOMPARE(f.view().Marker1_Pos, int16_t(0));
    QCOMPARE(f.capture().Trigger_Pos, int16_t(0));
    // 2000 is the middle of the 4000 samples of the identified module.
    QCOMPARE(f.view().Anzeige_Pos, int16_t(2000));
    // The whole buffer is checked, since a cleared Flag_Daten alone would not show that old
    // samples are gone.
    QVERIFY(std::all_of(f.capture().Sample_Daten.begin(), f.capture().Sample_Daten.end(),
                        [](uint8_t b) { return b == 0; }));
    QCOMPARE(ui.label("Kanaltext(1)")->text(), QString());
    QVERIFY(!ui.checkBox("Kanal(1)")->isChecked());
    // The readout of marker 1 is empty and does not show a 0, although the position itself is 0.
    QVERIFY(ui.box("C_1_Pos")->text().isEmpty());
}

void TestFileSession::failedSaveIsReported()
{
    WindowFixture f;
    f.ui.timer("Timer_Hardware")->stop();
    // The folders in this path do not exist, so the file cannot be created and the save has to
    // fail.
    const QString path = f.folder.filePath(QStringLiteral("no/such/folder/x.qnd"));
    f.dialogs.fileAnswers << path;
    f.ui.trigger("LA_Save");
    // Exactly one message is expected, and it has to name the path, so that the user sees which
    // file was not written.
    QCOMPARE(f.dialogs.messages.size(), 1);
    QVERIFY(f.dialogs.messages[0].contains(path));
    QVERIFY(!QFile::exists(path));
}

void TestFileSession::captureSurvivesARestart()
{
    QTemporaryDir folder;
    // The program uses file names without a folder, such as that of its history. The current
    // directory is therefore moved into the temporary folder before a window is made, and put back
    // at the end.
    const QString previous = QDir::currentPath();
    QDir::setCurrent(folder.path());
    // Declared after the folder, so the module process is ended before the folder it works in is
    // removed.
    VirtualModuleProcess module(folder.path());
    // `start` gives back a text that is empty when the module did not come up.
    QVERIFY(!module
                 .start({QStringLiteral("--baud"), QStringLiteral("4000000"), QStringLiteral("--memory"),
                         QStringLiteral("8k")})
                 .isEmpty());
    const QString file = folder.filePath(QStringLiteral("capture.qnd"));
    // The picture and the readouts live outside both blocks, because they carry what the first run
    // showed over to the second.
    QImage picture;
    QStringList shown;
    {
        // Each block is one run of the program. The window is declared last and so goes first,
        // while the session and the dialogs it was given still exist.
        CaptureSession session(std::make_unique<QtSerialComm>());
        RecordingDialogs dialogs;
        Start w(session, dialogs);
        const WindowControls ui(w);
        // The identification arrives over the serial port while the event loop runs. 8000 samples
        // belong to the module's 8k option and show that it has answered.
        QTRY_COMPARE_WITH_TIMEOUT(session.identity().Sample_Anzahl, int16_t(8000), WaitLimitMs);
        ui.choose("T_Kanal(6)", 1);
        ui.choose("B_Pretrigger", 2);
        ui.click("B_Start");
        // B_Start is disabled while a capture is running. When it is enabled again, the samples
        // have arrived and the markers can be set.
        QTRY_VERIFY_WITH_TIMEOUT(ui.button("B_Start")->isEnabled(), WaitLimitMs);
        // The left button sets marker 1 and the right button marker 2. With the zoom after them,
        // the saved view differs from a fresh one in several values.
        ui.pressAt("Samplebox", Qt::LeftButton, 1500, 5);
        ui.pressAt("Samplebox", Qt::RightButton, 3100, 5);
        ui.click("B_Zoom1");
        picture = ui.surface("Samplebox")->picture();
        shown = readouts(ui);
        // Entries 4 and 6 are C_1_Dez and C_2_Dez. If they were empty, the comparison after the
        // restart could pass without any marker.
        QVERIFY(!shown[4].isEmpty() && !shown[6].isEmpty());
        dialogs.fileAnswers << file;
        ui.trigger("LA_Save");
    }
    // The buffer holds the 8192 bytes of the transfer, one line each.
    QCOMPARE(contentsOf(file).count("\r\n"), 33 + 8192);
    {
        // The second run starts no capture, so the picture and the readouts compared at the end
        // can only come from the file.
        CaptureSession session(std::make_unique<QtSerialComm>());
        RecordingDialogs dialogs;
        Start w(session, dialogs);
        const WindowControls ui(w);
        QTRY_COMPARE_WITH_TIMEOUT(session.identity().Sample_Anzahl, int16_t(8000), WaitLimitMs);
        dialogs.fileAnswers << file;
        ui.trigger("LA_Load");
        // The capture file has its own filter, different from the one for profiles, and only one
        // open dialog may have appeared.
        QCOMPARE(dialogs.openFilters, QStringList{QStringLiteral("Quennix Dateien (*.qnd)")});
        QCOMPARE(ui.list("B_Pretrigger")->currentIndex(), 2);
        QCOMPARE(ui.list("T_Kanal(6)")->currentIndex(), 1);
        QCOMPARE(readouts(ui), shown);
        QCOMPARE(ui.surface("Samplebox")->picture(), picture);
    }
    QDir::setCurrent(previous);
}

void TestFileSession::spiDecoderReadsTheModulesByte()
{
    QTemporaryDir folder;
    const QString previous = QDir::currentPath();
    QDir::setCurrent(folder.path());
    VirtualModuleProcess module(folder.path());
    QVERIFY(!module
                 .start({QStringLiteral("--baud"), QStringLiteral("4000000"), QStringLiteral("--memory"),
                         QStringLiteral("4k")})
                 .isEmpty());
    CaptureSession session(std::make_unique<QtSerialComm>());
    RecordingDialogs dialogs;
    Start w(session, dialogs);
    const WindowControls ui(w);
    QTRY_COMPARE_WITH_TIMEOUT(session.identity().Sample_Anzahl, int16_t(4000), WaitLimitMs);
    // Messages from the start-up are dropped, so that entries 0 and 1 below are those of the
    // decoder.
    dialogs.messages.clear();
    ui.click("B_Start");
    QTRY_VERIFY_WITH_TIMEOUT(ui.button("B_Start")->isEnabled(), WaitLimitMs);

    // Marker 1 in a gap between two bytes: 32 samples with clock and data low.
    const Capture& capture = session.capture();
    // A reference, not a copy: the marker position read after the click below is the new one.
    const ViewState& view = w.findChild<TraceView*>(QStringLiteral("TraceView"))->viewState();
    // 0 stands for "no gap found". The search begins at sample 1, so 0 can never be a result.
    int gapEnd = 0;
    for (int i = 1, quiet = 0; i < 3000 && gapEnd == 0; ++i) {
        // The mask 0x07 keeps channels 0 to 2, the two data lines and the clock. One high level on
        // any of them starts the count again. If samples 101 to 132 are the first 32 low ones, the
        // count reaches 32 at 132, and that is gapEnd.
        quiet = (*capture.sampleAt(i) & 0x07) == 0 ? quiet + 1 : 0;
        if (quiet == 32)
            gapEnd = i;
    }
    QVERIFY(gapEnd > 0);
    // A click in the middle of the gap; a pixel spans about five samples.
    ui.pressAt("Samplebox", Qt::LeftButton, gapEnd - 16 - TraceMapping::of(capture, view).W, 5);
    // The click lands on a whole pixel, so the exact sample is not known beforehand. With gapEnd
    // at 132 every position from 101 to 132 lies in the gap, and 116 is aimed at.
    QVERIFY2(view.Marker1_Pos > gapEnd - 32 && view.Marker1_Pos <= gapEnd,
             qPrintable(QStringLiteral("marker 1 at %1, gap to %2").arg(view.Marker1_Pos).arg(gapEnd)));
    ui.click("Kanal(5)");  // a hidden channel is not offered

    ui.trigger("LA_SPI");
    auto& spi = *WindowControls::topLevel<Decode_SPI>(QStringLiteral("Decode_SPI"));
    const WindowControls decoder(spi);
    QVERIFY(spi.isVisible());
    QVERIFY(!w.isEnabled());
    QCOMPARE(decoder.list("B_SPI_SCK")->count(), 8);  // "-" and the seven shown channels
    // The "-" comes first, so channel 2 is entry 3. The choices below follow the same rule: entry
    // 3 is channel 2, entry 2 channel 1 and entry 1 channel 0.
    QCOMPARE(decoder.list("B_SPI_SCK")->itemText(3), QStringLiteral("Kanal 2"));
    QCOMPARE(decoder.list("B_Startmarker")->count(), 2);  // "T", "M1"
    decoder.choose("B_SPI_SCK", 3);
    decoder.choose("B_SPI_MOSI", 2);
    decoder.choose("B_SPI_MISO", 1);
    // Entry 1 is "M1". Decoding has to begin in the gap, because from the middle of a byte the
    // eight bits would be put together from two bytes.
    decoder.choose("B_Startmarker", 1);
    decoder.click("B_SPI_Decode");
    QCOMPARE(dialogs.messages.size(), 2);
    // The numbers are bit masks, not channel numbers: channel 2 is 4, channel 1 is 2 and channel 0
    // is 1.
    QCOMPARE(dialogs.messages[0], QStringLiteral("SCK: 4 MOSI: 2 Miso: 1"));
    // Entries with the same index belong together, as both lines carry a byte at the same time.
    // The gap found may lie before any of the four pairs, so any of the four results is right.
    const std::array<uint8_t, 4> mosi{0xA5, 0x3C, 0x5A, 0xC3};
    const std::array<uint8_t, 4> miso{0x3C, 0xA5, 0xC3, 0x5A};
    QStringList expected;
    for (int i = 0; i < 4; ++i)
        expected << QStringLiteral("In: ") + bits(miso[i], false) + QStringLiteral(" Out: ") + bits(mosi[i], true);
    // For the first pair the text is "In: 00111100 Out: 01011010": 0x3C as it is, and 0xA5 with
    // every bit inverted.
    QVERIFY2(expected.contains(dialogs.messages[1]), qPrintable(dialogs.messages[1]));

    decoder.click("B_SPI_Stop");
    QVERIFY(!spi.isVisible());
    QVERIFY(w.isEnabled());
    QDir::setCurrent(previous);
}

void TestFileSession::aFileZoomedToItsSampleCountShowsTraces()
{
    WindowFixture f;
    // The "8kB" in the identification makes this a module of 8000 samples. The wait is needed
    // because the reply is taken in by the event loop.
    f.serial.replyTo(0, QByteArrayLiteral("Quennix 80MHz Hardware V1.2 8kB  Firm. V2.0         \r\n"));
    QTRY_COMPARE_WITH_TIMEOUT(f.capture().Sample_Anzahl, int16_t(8000), WaitLimitMs);
    // The startup profile, the view lines 0, 0, 0, 8000, 20, 7999 and a clock
    // on every channel.
    const QString path = f.folder.filePath(QStringLiteral("zoomed.qnd"));
    // The file is written directly, without the window, because "+" and "||" cannot reach a zoom
    // of 8000. The fourth view number is the zoom.
    QVERIFY(saveTextItems(path, [](TextItemWriter& writer) {
        Save_Profildaten(writer, ProfileData::atStartup());
        for (const int number : {0, 0, 0, 8000, 20, 7999})
            writer.writeNumber(number);
        // All eight channels change with every sample, the fastest signal a capture can hold, so
        // high levels occur all over the trace area.
        for (int i = 0; i < 8400; ++i)
            writer.writeNumber(i % 2 ? 255 : 0);
    }));

    f.dialogs.fileAnswers << path;
    f.ui.child<QAction>(QStringLiteral("LA_Load"))->trigger();

    // The 8000 from the file must not be taken over: the load brings it down to the largest zoom.
    QCOMPARE(f.view().Zoom, int16_t(256));  // as far as "+" reaches on this module
    const QImage picture = f.ui.child<DrawSurface>(QStringLiteral("Samplebox"))->picture();
    // Each comparison adds 0 or 1, so this is the number of pure yellow pixels. One is enough,
    // since the test is about traces appearing at all.
    int yellow = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            yellow += picture.pixelColor(x, y) == QColor(255, 255, 0);
    }
    QVERIFY2(yellow > 0, "the trace area shows the high levels of the clock");
}

void TestFileSession::everyReachableZoomComesBackAsSaved_data()
{
    // The values of each row below must follow in the order of these columns, with the same types.
    QTest::addColumn<int>("samples");
    QTest::addColumn<int>("zoomInClicks");
    QTest::addColumn<bool>("zoomOnMarks");
    QTest::addColumn<int>("zoom");

    // "+" doubles while Puffer_Groesse \ Zoom is above 64: 128 on the 4k
    // module (4200 bytes), 256 on the others; one click more changes nothing.
    const struct {
        int samples;
        int largestZoom;
        int marksZoom;  // "||" on two markers some samples apart: held at Puffer_Groesse / 64,
                        // above the largest zoom of "+" on the 16k and 32k modules
    } modules[] = {{4000, 128, 66}, {8000, 256, 131}, {16000, 256, 259}, {32000, 256, 259}};
    for (const auto& module : modules) {
        int zoom = 1;
        for (int clicks = 0; zoom <= module.largestZoom; ++clicks, zoom *= 2)
            QTest::addRow("%dk, %d times \"+\"", module.samples / 1000, clicks)
                << module.samples << clicks << false << zoom;
        // One click more than the largest zoom needs: 128 is 2 to the power of 7, so 8 clicks, and
        // 9 for 256. Rounding keeps a logarithm slightly below the whole number from losing a
        // click.
        const int clicks = qRound(std::log2(module.largestZoom)) + 1;
        QTest::addRow("%dk, one \"+\" beyond the largest zoom", module.samples / 1000)
            << module.samples << clicks << false << module.largestZoom;
        // Three clicks give the zoom of 8 at which the test places the markers. On the 4k module
        // the cap is 4200 / 64 = 65.6, rounded to 66.
        QTest::addRow("%dk, \"||\" on two markers", module.samples / 1000)
            << module.samples << 3 << true << module.marksZoom;
    }
}

void TestFileSession::everyReachableZoomComesBackAsSaved()
{
    QFETCH(int, samples);
    QFETCH(int, zoomInClicks);
    QFETCH(bool, zoomOnMarks);
    QFETCH(int, zoom);

    WindowFixture f;
    f.serial.replyTo(0, identificationFor(samples));
    QTRY_COMPARE_WITH_TIMEOUT(f.capture().Sample_Anzahl, samples, WaitLimitMs);
    // The identification leaves a message behind. It is dropped here because the list has to be
    // empty after the load.
    f.dialogs.messages.clear();
    f.ui.trigger("Demo_Mode");
    f.ui.click("B_Start");
    QVERIFY(f.capture().Flag_Daten);
    for (int i = 0; i < zoomInClicks; ++i)
        f.ui.click("B_Zoom1");
    if (zoomOnMarks) {
        // At zoom 8 ten samples lie some pixels apart on every module; any
        // distance up to 30 samples makes "||" reach its cap.
        const int b = samples / f.view().Zoom;
        // On the 4k module at zoom 8, b is 500, so the presses go to 125 and 135. Pixels are
        // coarser than samples, so the distance may differ from 10 and is only held to a range.
        f.ui.pressAt("Samplebox", Qt::LeftButton, b / 4, 5);
        f.ui.pressAt("Samplebox", Qt::RightButton, b / 4 + 10, 5);
        const int distance = f.view().Marker2_Pos - f.view().Marker1_Pos;
        QVERIFY2(distance > 0 && distance <= 30, qPrintable(QString::number(distance)));
        f.ui.click("B_ZoomX");
    }
    // Checked before the save, so that a wrong zoom from the buttons is not mistaken for a fault
    // of the file.
    QCOMPARE(int(f.view().Zoom), zoom);
    const QImage picture = f.ui.surface("Samplebox")->picture();
    const QStringList shown = readouts(f.ui);
    const QString path = f.folder.filePath(QStringLiteral("zoomed.qnd"));
    f.dialogs.fileAnswers << path;
    f.ui.trigger("LA_Save");

    // Another view in between, so that the load has to bring the picture back.
    for (int i = 0; i < 9; ++i)
        f.ui.click("B_Zoom0");
    f.ui.click("B_For");
    f.dialogs.fileAnswers << path;
    f.ui.trigger("LA_Load");
    // A zoom the buttons can reach is valid in a file too, so the load has nothing to report.
    QCOMPARE(f.dialogs.messages, QStringList());
    QCOMPARE(int(f.view().Zoom), zoom);
    QCOMPARE(readouts(f.ui), shown);
    QCOMPARE(f.ui.surface("Samplebox")->picture(), picture);
}

void TestFileSession::aLoadedFileReadsOutInItsOwnSampleTime_data()
{
    // The expected texts follow from the 40 samples: 40 times 12.5 ns is 500 ns, and one period in
    // 500 ns is 2 MHz. They are written with a comma, which the test replaces by the decimal
    // separator of the locale.
    QTest::addColumn<QByteArray>("clock");
    QTest::addColumn<int>("sampleTimeIndex");
    QTest::addColumn<QString>("delta");
    QTest::addColumn<QString>("deltaUnit");
    QTest::addColumn<QString>("frequenz");
    QTest::addColumn<QString>("frequenzUnit");

    // The markers lie 40 samples apart.
    QTest::newRow("80 MHz, 12,5 ns") << QByteArray("80") << 0 << "500,000"
                                     << "ns"
                                     << "2,000"
                                     << "MHz";
    // 40 times 125 ns is 5000 ns, shown as 5 µs. The unit changes with the size of the value, and
    // the rows go through ns, µs and ms and through MHz, kHz and Hz.
    QTest::newRow("80 MHz, 125 ns") << QByteArray("80") << 3 << "5,000"
                                    << "\u00B5s"
                                    << "200,000"
                                    << "kHz";
    QTest::newRow("80 MHz, 12,5 \u00B5s") << QByteArray("80") << 9 << "500,000"
                                          << "\u00B5s"
                                          << "2,000"
                                          << "kHz";
    QTest::newRow("80 MHz, 1,25 ms") << QByteArray("80") << 15 << "50,000"
                                     << "ms"
                                     << "20,000"
                                     << "Hz";
    // The same list stands for other times with this clock: entry 5 is 1 µs here, so 40 samples
    // make 40 µs and 25 kHz.
    QTest::newRow("50 MHz, 1 \u00B5s") << QByteArray("50") << 5 << "40,000"
                                       << "\u00B5s"
                                       << "25,000"
                                       << "kHz";
    QTest::newRow("50 MHz, 1 ms") << QByteArray("50") << 14 << "40,000"
                                  << "ms"
                                  << "25,000"
                                  << "Hz";
}

void TestFileSession::aLoadedFileReadsOutInItsOwnSampleTime()
{
    QFETCH(QByteArray, clock);
    QFETCH(int, sampleTimeIndex);
    QFETCH(QString, delta);
    QFETCH(QString, deltaUnit);
    QFETCH(QString, frequenz);
    QFETCH(QString, frequenzUnit);

    WindowFixture f;
    // The clock goes into the identification text, since the meaning of a sample time index
    // depends on the module's clock.
    f.serial.replyTo(0, "Quennix " + clock + "MHz Hardware V1.2 8kB  Firm. V2.0         \r\n");
    QTRY_COMPARE_WITH_TIMEOUT(f.capture().Sample_Anzahl, 8000, WaitLimitMs);
    f.dialogs.messages.clear();
    // A file saved at another sample time than the list shows now (its first
    // entry), with the markers 40 samples apart.
    ProfileData profile = ProfileData::atStartup();
    // Only the index goes into the file, not a time. The time comes from the index together with
    // the clock of the identified module.
    profile.sampleTimeIndex = sampleTimeIndex;
    const QString path = f.folder.filePath(QStringLiteral("slow.qnd"));
    QVERIFY(saveTextItems(path, [&profile](TextItemWriter& writer) {
        Save_Profildaten(writer, profile);
        // The second and third numbers are the markers, 1040 - 1000 = 40 samples apart, and the
        // fourth is the zoom of 1.
        for (const int number : {4000, 1000, 1040, 1, 20, 3999})
            writer.writeNumber(number);
        for (int i = 0; i < 8400; ++i)
            writer.writeNumber(i % 256);
    }));

    f.dialogs.fileAnswers << path;
    f.ui.trigger("LA_Load");
    // The load has to move the list to the entry from the file. Only in the row with index 0 does
    // it stand there already.
    QCOMPARE(f.ui.list("B_Sampletime")->currentIndex(), sampleTimeIndex);
    QCOMPARE(f.ui.box("Takte")->text(), QStringLiteral("40"));
    // The readouts write the user's decimal separator.
    delta.replace(u',', QLocale().decimalPoint());
    frequenz.replace(u',', QLocale().decimalPoint());
    QCOMPARE(f.ui.box("Delta")->text(), delta);
    QCOMPARE(f.ui.label("Delta_Einheit")->text(), deltaUnit);
    QCOMPARE(f.ui.box("Frequenz")->text(), frequenz);
    QCOMPARE(f.ui.label("Frequenz_Einheit")->text(), frequenzUnit);

    // Choosing another sample time afterwards does not change the capture's.
    f.ui.choose("B_Sampletime", sampleTimeIndex == 0 ? 1 : 0);
    // The zoom makes the window show its values anew. A delta worked out from the list instead of
    // the capture would change here.
    f.ui.click("B_Zoom1");
    QCOMPARE(f.ui.box("Delta")->text(), delta);
}

// Supplies main() with a QApplication, which the widgets need. The .moc file is included after it
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestFileSession)
#include "tst_filesession.moc"
