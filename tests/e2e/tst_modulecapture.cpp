// The program against the virtual module over a real pseudo-terminal with the
// real serial layer: identification, captures of every memory size aligned on
// their trigger, Stop, auto repeat, the module tests, the information panel,
// and the faults of a misbehaving or vanishing module.
#include "ModuleWindow.h"
#include "WaitLimit.h"

#include "window/DrawSurface.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

// Drives the main window by its named controls and checks each step from three sides: the bytes
// the module received, the state kept in session, capture and view, and what the controls and
// message boxes show. Each test function builds its own ModuleWindow, passing command-line options
// that set how the virtual module behaves, so no state carries over from one test or data row to
// the next. Most tests first wait for identified(), then act, then wait with a time limit, since
// the replies arrive asynchronously. Checks without a wait cover what must already hold when the
// click returns.
class TestModuleCapture : public QObject {
    Q_OBJECT
private slots:
    void captureOfEachSizeIsAligned_data();
    void captureOfEachSizeIsAligned();
    void stopWhileTheModuleWaits();
    void autoRepeatCountsCaptures();
    void startByHandAfterStoppingAutoMode();
    void testPattern();
    void inputTests_data();
    void inputTests();
    void infoPanel_data();
    void infoPanel();
    void replyWithoutModuleNameIsIgnored();
    void vanishingModuleDuringCapture();
};

// Qt Test calls this before the function of the same name without _data and runs that function
// once per row. The column names and types must match its QFETCH lines.
void TestModuleCapture::captureOfEachSizeIsAligned_data()
{
    QTest::addColumn<QString>("memory");
    QTest::addColumn<int>("samples");
    QTest::addColumn<int>("pretriggerIndex");
    QTest::newRow("4k, 50 %") << QStringLiteral("4k") << 4000 << 4;
    // Puts the trigger at sample 0, so this row has no sample before the trigger to check.
    QTest::newRow("8k, 0 %") << QStringLiteral("8k") << 8000 << 0;
    QTest::newRow("16k, 87.5 %") << QStringLiteral("16k") << 16000 << 7;
    QTest::newRow("32k in two halves, 50 %") << QStringLiteral("32k") << 32000 << 4;
}

void TestModuleCapture::captureOfEachSizeIsAligned()
{
    QFETCH(QString, memory);
    QFETCH(int, samples);
    QFETCH(int, pretriggerIndex);

    ModuleWindow s({QStringLiteral("--memory"), memory});
    QVERIFY2(s.linked, qPrintable(s.module.errorText()));
    QVERIFY(s.identified());
    QCOMPARE(s.capture().Sample_Anzahl, samples);

    s.ui.choose("T_Kanal(5)", 1);  // channel 5 "H": the slow counter's lowest bit rising
    s.ui.choose("B_Pretrigger", pretriggerIndex);
    s.ui.click("B_Start");
    QVERIFY(!s.ui.button("B_Start")->isEnabled());
    QVERIFY(s.ui.button("B_Stop")->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(s.idle(), WaitLimitMs);
    QVERIFY(s.dialogs.messages.isEmpty());

    // The frame carries the pretrigger counted backwards in eighths: index 4 is sent as 4, index 7
    // as 1 and index 0 as 8.
    const int code = 8 - pretriggerIndex;
    // The explicit length keeps the closing zero byte, at which a plain C string would end. 0xdf
    // has only bit 5 clear, the bit of the channel chosen above and tested with 0x20 below.
    QByteArray frame("\x0b\xff\xdf\x00", 4);
    frame += char(code);
    frame += QByteArray(2, '\0');
    // With 32000 samples a single '*' follows the seven-byte frame; the smaller sizes must send
    // nothing more.
    QCOMPARE(s.receivedAfterStartUp(), samples == 32000 ? frame + '*' : frame);

    // Expected trigger position: 4 of 8 parts of 4000 samples give 2000, 7 of 8 parts of 16000
    // give 14000. The multiplication comes before the division so that nothing is rounded away.
    const int p = (8 - code) * samples / 8;
    QVERIFY(s.capture().Flag_Daten);
    QCOMPARE(s.capture().Trigger_Pos, p);
    QCOMPARE(s.capture().Daten_Offset, int16_t(20));
    // A rising edge has bit 5 set at the trigger and clear one sample earlier. Checking both sides
    // catches a capture shifted by a single sample.
    QVERIFY(*s.capture().sampleAt(p) & 0x20);
    if (p > 0)
        QVERIFY(!(*s.capture().sampleAt(p - 1) & 0x20));
    // The last sample must hold a value too, so a capture that ends short fails here.
    QVERIFY(s.capture().sampleAt(samples - 1).has_value());
    QCOMPARE(s.ui.box("T_Pos")->text(), QString::number(p));
    QCOMPARE(s.ui.box("T_Dez")->text(), QString::number(*s.capture().sampleAt(p)));
    QCOMPARE(s.ui.surface("Status")->background(), QColor(0, 255, 0));
    QVERIFY(!s.serial.PortOpen());
}

void TestModuleCapture::stopWhileTheModuleWaits()
{
    // Ten minutes of trigger delay keep the capture pending while Stop is clicked.
    ModuleWindow s({QStringLiteral("--trigger-delay-ms"), QStringLiteral("600000")});
    QVERIFY(s.linked);
    QVERIFY(s.identified());
    s.ui.click("B_Start");
    QVERIFY(!s.idle());
    // Waits until all seven bytes of the start frame have arrived, so that the '*' checked below
    // can only come from Stop.
    QTRY_COMPARE_WITH_TIMEOUT(s.receivedAfterStartUp().size(), 7, WaitLimitMs);
    s.ui.click("B_Stop");
    QVERIFY(s.idle());
    QVERIFY(!s.view().Flag_Anzeige);
    QTRY_COMPARE_WITH_TIMEOUT(s.receivedAfterStartUp().right(1), QByteArray("*"), WaitLimitMs);
    // The port stays open after Stop; a new Start finds it so and captures again.
    QVERIFY(s.serial.PortOpen());
}

void TestModuleCapture::autoRepeatCountsCaptures()
{
    ModuleWindow s({});
    QVERIFY(s.linked);
    QVERIFY(s.identified());
    s.ui.click("B_Auto");
    s.ui.click("B_Start");
    QVERIFY(s.shown("F_Trigger_Daten"));
    QVERIFY(!s.shown("F_Delta_Daten"));
    QTRY_COMPARE_WITH_TIMEOUT(s.ui.box("B_Trigger_Anzahl")->text(), QStringLiteral("1"), WaitLimitMs);
    QVERIFY(!s.ui.button("B_Start")->isEnabled());  // locked between the captures
    QTRY_COMPARE_WITH_TIMEOUT(s.ui.box("B_Trigger_Anzahl")->text(), QStringLiteral("2"), WaitLimitMs);
    QTRY_COMPARE_WITH_TIMEOUT(s.ui.box("B_Trigger_Anzahl")->text(), QStringLiteral("3"), WaitLimitMs);
    QCOMPARE(s.ui.label("B_Trigger_Masseinheit")->text(), QStringLiteral("ms"));
    QVERIFY(!s.ui.box("B_Trigger_Time")->text().isEmpty());

    s.ui.click("B_Stop");
    QVERIFY(s.idle());
    // Stop ends auto mode as well as the running capture: the box is unchecked, the counter
    // returns to 0 and the two frames swap back.
    QVERIFY(!s.ui.checkBox("B_Auto")->isChecked());
    QCOMPARE(s.view().Trigger_Anzahl, int16_t(0));
    QVERIFY(s.shown("F_Delta_Daten"));
    QVERIFY(!s.shown("F_Trigger_Daten"));
    // The last capture stays on screen.
    QVERIFY(s.view().Flag_Anzeige);
    QVERIFY(!s.ui.box("T_Dez")->text().isEmpty());
}

void TestModuleCapture::startByHandAfterStoppingAutoMode()
{
    // The delay leaves time to click Stop before the first trigger, and is short enough for the
    // second Start to finish.
    ModuleWindow s({QStringLiteral("--trigger-delay-ms"), QStringLiteral("300")});
    QVERIFY(s.linked);
    QVERIFY(s.identified());
    s.ui.click("B_Auto");
    s.ui.click("B_Start");
    s.ui.click("B_Stop");  // before the module triggers
    QVERIFY(s.idle());
    s.ui.click("B_Start");
    QTRY_VERIFY_WITH_TIMEOUT(s.idle(), WaitLimitMs);
    // The capture started by hand is shown, not dropped for the aborted one.
    QVERIFY(s.capture().Flag_Daten);
    const auto& buffer = s.capture().Sample_Daten;
    // Flag_Daten alone would not show that samples arrived; at least one nonzero byte tells a
    // filled buffer from a blank one.
    QVERIFY(std::any_of(buffer.begin(), buffer.end(), [](uint8_t b) { return b != 0; }));
    QVERIFY(!s.ui.box("T_Dez")->text().isEmpty());
}

void TestModuleCapture::testPattern()
{
    ModuleWindow s({QStringLiteral("--clock"), QStringLiteral("50")});
    QVERIFY(s.linked);
    QVERIFY(s.identified());
    // Both lists are moved away from index 0 first, so that the checks below prove that LA_Pattern
    // resets them.
    s.ui.choose("T_Kanal(3)", 2);
    s.ui.choose("B_Pretrigger", 6);
    s.ui.trigger("LA_Pattern");
    QCOMPARE(s.ui.list("B_Sampletime")->currentText(), QStringLiteral("    1\u00B5s"));
    QCOMPARE(s.ui.list("B_Pretrigger")->currentIndex(), 0);
    QCOMPARE(s.ui.list("T_Kanal(3)")->currentIndex(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(s.idle(), WaitLimitMs);
    // The reset settings show in the frame: pretrigger index 0 gives 8 in the fifth byte, and with
    // no channel selected the third byte stays 0xff.
    QCOMPARE(s.receivedAfterStartUp(), QByteArray("\x0a\xff\xff\x05\x08\x00\x00", 7));
    QVERIFY(s.capture().Flag_Daten);
    QVERIFY(!s.session.awaited().Flag_Pattern);
}

void TestModuleCapture::inputTests_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("test");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("colour");
    const QColor green(0, 128, 0), red(128, 0, 0);
    QTest::newRow("open inputs read high: OK")
        << QStringList{} << 1 << QStringLiteral("Soll: 11111111  Ist: 11111111    OK  ") << green;
    QTest::newRow("grounded inputs read low: OK")
        << QStringList{} << 2 << QStringLiteral("Soll: 00000000  Ist: 00000000    OK  ") << green;
    // The digits run from input 7 on the left to input 0 on the right, so input 2 is the third
    // from the right. OK is padded with blanks to the width of FEHLER, and the comparison includes
    // them.
    QTest::newRow("a grounded input 2 reading high: FEHLER")
        << QStringList{"--fail-input-test", "2"} << 2 << QStringLiteral("Soll: 00000000  Ist: 00000100  FEHLER") << red;
}

void TestModuleCapture::inputTests()
{
    QFETCH(QStringList, options);
    QFETCH(int, test);
    QFETCH(QString, text);
    QFETCH(QColor, colour);

    ModuleWindow s(options);
    QVERIFY(s.linked);
    QVERIFY(s.identified());
    s.ui.trigger("LA_Hardware");
    QVERIFY(s.shown("F_Hardware"));
    QCOMPARE(s.ui.label(QStringLiteral("T_HW(%1)").arg(test))->text(), QString(38, u' '));
    s.ui.click(QStringLiteral("B_HW(%1)").arg(test));
    QTRY_COMPARE_WITH_TIMEOUT(s.ui.label(QStringLiteral("T_HW(%1)").arg(test))->text(), text, WaitLimitMs);
    QCOMPARE(s.ui.label(QStringLiteral("T_HW(%1)").arg(test))->palette().color(QPalette::WindowText), colour);
    // The test's number is the first byte of the frame, so test 2 sends 2, 0, 0, 5, 8, 0, 0.
    QCOMPARE(s.receivedAfterStartUp(), QByteArray(1, char(test)) + QByteArray("\0\0\x05\x08\0\0", 6));
    // Neither locked nor drawn; the port stays open for what comes next.
    QVERIFY(s.idle());
    QVERIFY(s.serial.PortOpen());
    QVERIFY(s.dialogs.messages.isEmpty());
    s.ui.click("B_HE_Abbruch");
    QVERIFY(!s.shown("F_Hardware"));
}

void TestModuleCapture::infoPanel_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("line5");
    QTest::addColumn<QString>("line7");
    QTest::newRow("a module identified") << QStringList{"--memory", "16k"} << QString()
                                         << QStringLiteral("Hardware Version: 1.2");
    QTest::newRow("a reply without the module's name")
        << QStringList{"--garbage"} << QStringLiteral("Kein AVR-Quennix-Modul erkannt") << QString();
}

void TestModuleCapture::infoPanel()
{
    QFETCH(QStringList, options);
    QFETCH(QString, line5);
    QFETCH(QString, line7);

    ModuleWindow s(options);
    QVERIFY(s.linked);
    // The order of the two waits matters: a port that has not been opened yet also reads as
    // closed, so the timer must have stopped first. identified() is no use here, as the --garbage
    // row never gets that far.
    QTRY_VERIFY_WITH_TIMEOUT(!s.ui.timer("Timer_Hardware")->isActive(), WaitLimitMs);
    QTRY_VERIFY_WITH_TIMEOUT(!s.serial.PortOpen(), WaitLimitMs);  // the reply has been handled
    s.ui.trigger("LA_Info");
    const QStringList lines = s.ui.label("Infobox")->text().split(u'\n');
    QCOMPARE(lines.size(), 15);
    QCOMPARE(lines[2], QStringLiteral("Quennix PC-Version V 1.2"));
    // The column names count lines from 1, the list from 0: line5 is lines[4] and line7 is
    // lines[6].
    QCOMPARE(lines[4], line5);
    QCOMPARE(lines[6], line7);
    s.ui.click("B_Info_Close");
    QVERIFY(!s.shown("F_Info"));
}

void TestModuleCapture::replyWithoutModuleNameIsIgnored()
{
    ModuleWindow s({QStringLiteral("--garbage")});
    QVERIFY(s.linked);
    QTRY_VERIFY_WITH_TIMEOUT(!s.ui.timer("Timer_Hardware")->isActive(), WaitLimitMs);
    QTRY_VERIFY_WITH_TIMEOUT(!s.serial.PortOpen(), WaitLimitMs);
    // An identified module is announced in a message box, so an empty list shows that the reply
    // was dropped silently.
    QVERIFY(s.dialogs.messages.isEmpty());
    QCOMPARE(s.capture().Sample_Anzahl, int16_t(0));
    QVERIFY(!s.session.identity().identified());
    QCOMPARE(s.ui.list("B_Sampletime")->count(), 16);
}

void TestModuleCapture::vanishingModuleDuringCapture()
{
    ModuleWindow s({QStringLiteral("--vanish-after"), QStringLiteral("1000")});
    QVERIFY(s.linked);
    QVERIFY(s.identified());
    s.ui.click("B_Start");
    // Comparing the whole list also proves that the loss is reported once, not again for each
    // later error.
    QTRY_COMPARE_WITH_TIMEOUT(s.dialogs.messages,
                              QStringList{QStringLiteral("COM 1 Problem: Verbindung zum Modul unterbrochen!")},
                              WaitLimitMs);
    // The window is usable again: idle, and a new Start reports the missing
    // device, which COM1 still names as a user's link to a pulled adapter would.
    QTRY_VERIFY_WITH_TIMEOUT(s.idle(), WaitLimitMs);
    QTRY_VERIFY_WITH_TIMEOUT(!s.module.isRunning(), WaitLimitMs);
    // QFile::link does not overwrite an existing name, so the old link has to go first. The result
    // is not checked, as the link may already be gone. The new link points to a ttyUSB0 that does
    // not exist in the test's folder.
    QFile::remove(s.module.linkPath());
    QVERIFY(QFile::link(s.folder.filePath(QStringLiteral("ttyUSB0")), s.module.linkPath()));
    s.dialogs.messages.clear();
    s.ui.click("B_Start");
    // Checked without waiting: the failed open must be reported before the click returns. The list
    // was cleared above, so the one message belongs to this Start.
    QCOMPARE(s.dialogs.messages.size(), 1);
    QVERIFY(s.dialogs.messages[0].startsWith(QStringLiteral("COM 1 Problem: ")));
    s.ui.click("B_Stop");
    QVERIFY(s.idle());
}

// Supplies main() with the application object and event loop the window needs. The moc file is
// included after it because the Q_OBJECT class is declared in a source file, not a header.
QTEST_MAIN(TestModuleCapture)
#include "tst_modulecapture.moc"
