// The program against the virtual module over a real pseudo-terminal with the
// real serial layer: identification, captures of every memory size aligned on
// their trigger, Stop, auto repeat, the module tests, the information panel,
// and the faults of a misbehaving or vanishing module.
#include "RecordingDialogs.h"
#include "VirtualModuleProcess.h"
#include "WaitLimit.h"

#include "core/Start.h"
#include "link/QtSerialComm.h"
#include "view/DrawSurface.h"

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

namespace {

/// The module, the real port and the window, in a folder of their own where
/// COM1 links to the module.
struct Session {
    explicit Session(const QStringList& moduleOptions)
        : module(folder.path())
        , previousDirectory(QDir::currentPath())
    {
        QDir::setCurrent(folder.path());
        linked = !module.start(QStringList{QStringLiteral("--baud"), QStringLiteral("4000000")} + moduleOptions).isEmpty();
        window = std::make_unique<Start>(serial, dialogs);
    }
    ~Session()
    {
        window.reset();
        QDir::setCurrent(previousDirectory);
    }

    /// Waits for the identification at start-up and closes its message box.
    bool identified()
    {
        if (!QTest::qWaitFor([this] { return !dialogs.messages.isEmpty(); }, WaitLimitMs))
            return false;
        const bool fromModule = dialogs.messages.first().startsWith(QStringLiteral("Quennix "));
        dialogs.messages.clear();
        return fromModule;
    }

    /// Bytes the module received after the reset and identify frame of start-up.
    QByteArray receivedAfterStartUp() const { return module.receivedBytes().mid(16); }

    bool idle() const { return w().B_Start->isEnabled() && !w().B_Stop->isEnabled(); }
    Start& w() const { return *window; }
    CaptureState& st() { return window->state(); }

    QTemporaryDir folder;
    VirtualModuleProcess module;
    QString previousDirectory;
    bool linked = false;
    QtSerialComm serial;
    RecordingDialogs dialogs;
    std::unique_ptr<Start> window;
};

}  // namespace

class ModuleCaptureTest : public QObject {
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

void ModuleCaptureTest::captureOfEachSizeIsAligned_data()
{
    QTest::addColumn<QString>("memory");
    QTest::addColumn<int>("samples");
    QTest::addColumn<int>("pretriggerIndex");
    QTest::newRow("4k, 50 %") << QStringLiteral("4k") << 4000 << 4;
    QTest::newRow("8k, 0 %") << QStringLiteral("8k") << 8000 << 0;
    QTest::newRow("16k, 87.5 %") << QStringLiteral("16k") << 16000 << 7;
    QTest::newRow("32k in two halves, 50 %") << QStringLiteral("32k") << 32000 << 4;
}

void ModuleCaptureTest::captureOfEachSizeIsAligned()
{
    QFETCH(QString, memory);
    QFETCH(int, samples);
    QFETCH(int, pretriggerIndex);

    Session s({QStringLiteral("--memory"), memory});
    QVERIFY2(s.linked, qPrintable(s.module.errorText()));
    QVERIFY(s.identified());
    QCOMPARE(s.st().Sample_Anzahl, samples);

    s.w().T_Kanal[5]->setCurrentIndex(1);  // channel 5 "H": the slow counter's lowest bit rising
    s.w().B_Pretrigger->setCurrentIndex(pretriggerIndex);
    s.w().B_Start->click();
    QVERIFY(!s.w().B_Start->isEnabled());
    QVERIFY(s.w().B_Stop->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(s.idle(), WaitLimitMs);
    QVERIFY(s.dialogs.messages.isEmpty());

    const int code = 8 - pretriggerIndex;
    QByteArray frame("\x0b\xff\xdf\x00", 4);
    frame += char(code);
    frame += QByteArray(2, '\0');
    QCOMPARE(s.receivedAfterStartUp(), samples == 32000 ? frame + '*' : frame);

    const int p = (8 - code) * samples / 8;
    QVERIFY(s.st().Flag_Daten);
    QCOMPARE(s.st().Trigger_Pos, p);
    QCOMPARE(s.st().Daten_Offset, int16_t(20));
    QVERIFY(*s.st().sampleAt(p) & 0x20);
    if (p > 0)
        QVERIFY(!(*s.st().sampleAt(p - 1) & 0x20));
    QVERIFY(s.st().sampleAt(samples - 1).has_value());
    QCOMPARE(s.w().T_Pos->text(), QString::number(p));
    QCOMPARE(s.w().T_Dez->text(), QString::number(*s.st().sampleAt(p)));
    QCOMPARE(s.w().Status->background(), QColor(0, 255, 0));
    QVERIFY(!s.serial.PortOpen());
}

void ModuleCaptureTest::stopWhileTheModuleWaits()
{
    Session s({QStringLiteral("--trigger-delay-ms"), QStringLiteral("600000")});
    QVERIFY(s.linked);
    QVERIFY(s.identified());
    s.w().B_Start->click();
    QVERIFY(!s.idle());
    QTRY_COMPARE_WITH_TIMEOUT(s.receivedAfterStartUp().size(), 7, WaitLimitMs);
    s.w().B_Stop->click();
    QVERIFY(s.idle());
    QVERIFY(!s.st().Flag_Anzeige);
    QTRY_COMPARE_WITH_TIMEOUT(s.receivedAfterStartUp().right(1), QByteArray("*"), WaitLimitMs);
    // The port stays open after Stop; a new Start finds it so and captures again.
    QVERIFY(s.serial.PortOpen());
}

void ModuleCaptureTest::autoRepeatCountsCaptures()
{
    Session s({});
    QVERIFY(s.linked);
    QVERIFY(s.identified());
    s.w().B_Auto->click();
    s.w().B_Start->click();
    QVERIFY(s.w().F_Trigger_Daten->isVisibleTo(&s.w()));
    QVERIFY(!s.w().F_Delta_Daten->isVisibleTo(&s.w()));
    QTRY_COMPARE_WITH_TIMEOUT(s.w().B_Trigger_Anzahl->text(), QStringLiteral("1"), WaitLimitMs);
    QVERIFY(!s.w().B_Start->isEnabled());  // locked between the captures
    QTRY_COMPARE_WITH_TIMEOUT(s.w().B_Trigger_Anzahl->text(), QStringLiteral("2"), WaitLimitMs);
    QTRY_COMPARE_WITH_TIMEOUT(s.w().B_Trigger_Anzahl->text(), QStringLiteral("3"), WaitLimitMs);
    QCOMPARE(s.w().B_Trigger_Masseinheit->text(), QStringLiteral("ms"));
    QVERIFY(!s.w().B_Trigger_Time->text().isEmpty());

    s.w().B_Stop->click();
    QVERIFY(s.idle());
    QVERIFY(!s.w().B_Auto->isChecked());
    QCOMPARE(s.st().Trigger_Anzahl, int16_t(0));
    QVERIFY(s.w().F_Delta_Daten->isVisibleTo(&s.w()));
    QVERIFY(!s.w().F_Trigger_Daten->isVisibleTo(&s.w()));
    // The last capture stays on screen.
    QVERIFY(s.st().Flag_Anzeige);
    QVERIFY(!s.w().T_Dez->text().isEmpty());
}

void ModuleCaptureTest::startByHandAfterStoppingAutoMode()
{
    Session s({QStringLiteral("--trigger-delay-ms"), QStringLiteral("300")});
    QVERIFY(s.linked);
    QVERIFY(s.identified());
    s.w().B_Auto->click();
    s.w().B_Start->click();
    s.w().B_Stop->click();  // before the module triggers
    QVERIFY(s.idle());
    s.w().B_Start->click();
    QTRY_VERIFY_WITH_TIMEOUT(s.idle(), WaitLimitMs);
    // The capture started by hand is shown, not dropped for the aborted one.
    QVERIFY(s.st().Flag_Daten);
    const auto& buffer = s.st().Sample_Daten;
    QVERIFY(std::any_of(buffer.begin(), buffer.end(), [](uint8_t b) { return b != 0; }));
    QVERIFY(!s.w().T_Dez->text().isEmpty());
}

void ModuleCaptureTest::testPattern()
{
    Session s({QStringLiteral("--clock"), QStringLiteral("50")});
    QVERIFY(s.linked);
    QVERIFY(s.identified());
    s.w().T_Kanal[3]->setCurrentIndex(2);
    s.w().B_Pretrigger->setCurrentIndex(6);
    s.w().LA_Pattern->trigger();
    QCOMPARE(s.w().B_Sampletime->currentText(), QStringLiteral("    1\u00B5s"));
    QCOMPARE(s.w().B_Pretrigger->currentIndex(), 0);
    QCOMPARE(s.w().T_Kanal[3]->currentIndex(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(s.idle(), WaitLimitMs);
    QCOMPARE(s.receivedAfterStartUp(), QByteArray("\x0a\xff\xff\x05\x08\x00\x00", 7));
    QVERIFY(s.st().Flag_Daten);
    QVERIFY(!s.st().Flag_Pattern);
}

void ModuleCaptureTest::inputTests_data()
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
    QTest::newRow("a grounded input 2 reading high: FEHLER")
        << QStringList{"--fail-input-test", "2"} << 2 << QStringLiteral("Soll: 00000000  Ist: 00000100  FEHLER")
        << red;
}

void ModuleCaptureTest::inputTests()
{
    QFETCH(QStringList, options);
    QFETCH(int, test);
    QFETCH(QString, text);
    QFETCH(QColor, colour);

    Session s(options);
    QVERIFY(s.linked);
    QVERIFY(s.identified());
    s.w().LA_Hardware->trigger();
    QVERIFY(s.w().F_Hardware->isVisibleTo(&s.w()));
    QCOMPARE(s.w().T_HW[test]->text(), QString(38, u' '));
    s.w().B_HW[test]->click();
    QTRY_COMPARE_WITH_TIMEOUT(s.w().T_HW[test]->text(), text, WaitLimitMs);
    QCOMPARE(s.w().T_HW[test]->palette().color(QPalette::WindowText), colour);
    QCOMPARE(s.receivedAfterStartUp(), QByteArray(1, char(test)) + QByteArray("\0\0\x05\x08\0\0", 6));
    // Neither locked nor drawn; the port stays open for what comes next.
    QVERIFY(s.idle());
    QVERIFY(s.serial.PortOpen());
    QVERIFY(s.dialogs.messages.isEmpty());
    s.w().B_HE_Abbruch->click();
    QVERIFY(!s.w().F_Hardware->isVisibleTo(&s.w()));
}

void ModuleCaptureTest::infoPanel_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("line5");
    QTest::addColumn<QString>("line7");
    QTest::newRow("a module identified") << QStringList{"--memory", "16k"} << QString()
                                         << QStringLiteral("Hardware Version: 1.2");
    QTest::newRow("a reply without the module's name")
        << QStringList{"--garbage"} << QStringLiteral("Kein AVR-Quennix-Modul erkannt") << QString();
}

void ModuleCaptureTest::infoPanel()
{
    QFETCH(QStringList, options);
    QFETCH(QString, line5);
    QFETCH(QString, line7);

    Session s(options);
    QVERIFY(s.linked);
    QTRY_VERIFY_WITH_TIMEOUT(!s.w().Timer_Hardware.isActive(), WaitLimitMs);
    QTRY_VERIFY_WITH_TIMEOUT(!s.serial.PortOpen(), WaitLimitMs);  // the reply has been handled
    s.w().LA_Info->trigger();
    const QStringList lines = s.w().Infobox->text().split(u'\n');
    QCOMPARE(lines.size(), 15);
    QCOMPARE(lines[2], QStringLiteral("Quennix PC-Version V 1.2"));
    QCOMPARE(lines[4], line5);
    QCOMPARE(lines[6], line7);
    s.w().B_Info_Close->click();
    QVERIFY(!s.w().F_Info->isVisibleTo(&s.w()));
}

void ModuleCaptureTest::replyWithoutModuleNameIsIgnored()
{
    Session s({QStringLiteral("--garbage")});
    QVERIFY(s.linked);
    QTRY_VERIFY_WITH_TIMEOUT(!s.w().Timer_Hardware.isActive(), WaitLimitMs);
    QTRY_VERIFY_WITH_TIMEOUT(!s.serial.PortOpen(), WaitLimitMs);
    QVERIFY(s.dialogs.messages.isEmpty());
    QCOMPARE(s.st().Sample_Anzahl, int16_t(0));
    QVERIFY(s.st().HW_Version.isEmpty());
    QCOMPARE(s.w().B_Sampletime->count(), 16);
}

void ModuleCaptureTest::vanishingModuleDuringCapture()
{
    Session s({QStringLiteral("--vanish-after"), QStringLiteral("1000")});
    QVERIFY(s.linked);
    QVERIFY(s.identified());
    s.w().B_Start->click();
    QTRY_COMPARE_WITH_TIMEOUT(s.dialogs.messages,
                              QStringList{QStringLiteral("COM 1 Problem: Verbindung zum Modul unterbrochen!")},
                              WaitLimitMs);
    // The window is usable again: idle, and a new Start reports the missing
    // device, which COM1 still names as a user's link to a pulled adapter would.
    QTRY_VERIFY_WITH_TIMEOUT(s.idle(), WaitLimitMs);
    QTRY_VERIFY_WITH_TIMEOUT(!s.module.isRunning(), WaitLimitMs);
    QFile::remove(s.module.linkPath());
    QVERIFY(QFile::link(s.folder.filePath(QStringLiteral("ttyUSB0")), s.module.linkPath()));
    s.dialogs.messages.clear();
    s.w().B_Start->click();
    QCOMPARE(s.dialogs.messages.size(), 1);
    QVERIFY(s.dialogs.messages[0].startsWith(QStringLiteral("COM 1 Problem: ")));
    s.w().B_Stop->click();
    QVERIFY(s.idle());
}

QTEST_MAIN(ModuleCaptureTest)
#include "tst_modulecapture.moc"
