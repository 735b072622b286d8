// The main window as it opens: its controls, places and colours, the menu
// tree, the settings file, opening the port for each awaited reply, and
// shutdown.
#include "WaitLimit.h"
#include "WindowFixture.h"

#include "core/Twips.h"
#include "window/DrawSurface.h"
#include "window/KanalNamen.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

namespace {

/// The visible caption of a control of any kind.
QString captionOf(QObject* o)
{
    // QAbstractButton covers push buttons and check boxes alike. The classes tested here do not
    // derive from one another, so the order of the casts does not matter.
    if (auto* b = qobject_cast<QAbstractButton*>(o))
        return b->text();
    if (auto* l = qobject_cast<QLabel*>(o))
        return l->text();
    if (auto* e = qobject_cast<QLineEdit*>(o))
        return e->text();
    if (auto* g = qobject_cast<QGroupBox*>(o))
        return g->title();
    if (auto* c = qobject_cast<QComboBox*>(o))
        return c->currentText();
    // Plain frames have no caption and end here, which matches the `QString()` in their rows.
    return {};
}

// Writes each entry as text=code: "  0,0%" with item data 8 becomes "  0,0%=8". An entry without
// item data gives an invalid QVariant, whose toInt is 0, so it reads the same as one that carries
// 0.
QStringList entriesOf(QComboBox* list)
{
    QStringList entries;
    for (int i = 0; i < list->count(); ++i)
        entries << list->itemText(i) + QLatin1Char('=') + QString::number(list->itemData(i).toInt());
    return entries;
}

}  // namespace

// QtTest runs each private slot as a test, and one with a `_data` partner once for each row of it.
// Every test body makes a fresh WindowFixture, so tests and rows do not depend on their order.
class TestStartWindow : public QObject {
    Q_OBJECT
private slots:
    void controls_data();
    void controls();
    void listEntries_data();
    void listEntries();
    void places_data();
    void places();
    void markColours_data();
    void markColours();
    void menuTree();
    void namesAreUnique();
    void stateAtStart();
    void settingsFile_data();
    void settingsFile();
    void openFailure();
    void portChoiceClosesAndIdentifiesAgain();
    void pendingIdentificationGoesOutWithTheNextStart_data();
    void pendingIdentificationGoesOutWithTheNextStart();
    void receiveErrorInEachPhase_data();
    void receiveErrorInEachPhase();
    void closingEndsEverything();
    void lockingEmptiesReadoutsAndDisables_data();
    void lockingEmptiesReadoutsAndDisables();
};

void TestStartWindow::controls_data()
{
    // The columns are declared in the order in which `row` streams its values; QtTest checks the
    // types while the rows are filled.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("visible");

    const auto row = [](const char* name, const char* kind, const QString& caption, bool enabled, bool visible) {
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(kind) << caption << enabled << visible;
    };
    row("F_Samplesetup", "QGroupBox", QStringLiteral(" Samplesetup"), true, true);
    // Hidden at the start: it lies on the same rectangle as F_Delta_Daten, as places_data shows,
    // so only one of the two can be seen.
    row("F_Trigger_Daten", "QGroupBox", QStringLiteral("Triggerevent"), true, false);
    row("F_Delta_Daten", "QGroupBox", QStringLiteral("Delta"), true, true);
    row("Kanal(7)", "QCheckBox", QStringLiteral("7"), true, true);
    row("T_Kanal(0)", "QComboBox", QStringLiteral("X"), true, true);
    row("B_Clear_Trigger", "QPushButton", QStringLiteral("X"), true, true);
    row("B_Kanal_alle", "QPushButton", QStringLiteral("CLR"), true, true);
    row("B_Start", "QPushButton", QStringLiteral("Start"), true, true);
    row("B_Stop", "QPushButton", QStringLiteral("Stop"), false, true);
    row("B_Auto", "QCheckBox", QStringLiteral("Auto"), true, true);
    row("B_ZoomX", "QPushButton", QStringLiteral("||"), true, true);
    row("B_Triggercount", "QLineEdit", QStringLiteral("0"), false, true);
    row("B_Triggertime", "QComboBox", QStringLiteral(" \u00B5s"), false, true);
    row("T_Triggercount", "QLabel", QStringLiteral("Trigger ignorieren"), true, true);
    row("Demotext", "QLabel", QStringLiteral("Demo-Mode"), true, false);
    row("Kanaltext(0)", "QLabel", QStringLiteral("Kanal 0"), true, true);
    row("Decodewert(0)", "QLabel", QString(), true, false);
    row("F_Hardware", "QFrame", QString(), true, false);
    row("B_HW(1)", "QPushButton", QStringLiteral("Alle Eingänge offen"), true, false);
    row("B_HW(2)", "QPushButton", QStringLiteral("Alle Eingänge GND"), true, false);
    row("F_Info", "QFrame", QString(), true, false);
    row("B_Info_Close", "QPushButton", QStringLiteral("Close"), true, false);
    row("Label3", "QLabel", QStringLiteral("Zeit seit letztem Trigger"), true, false);
    row("T_T_Bin(0)", "QLabel", QStringLiteral("Bin"), true, true);
    row("Delta_Einheit", "QLabel", QStringLiteral("ns"), true, true);
    row("Frequenz_Einheit", "QLabel", QStringLiteral("Hz"), true, true);
    row("C_1_Dez", "QLineEdit", QString(), true, true);
    row("Samplebox", "DrawSurface", QString(), true, true);
    row("Line5", "QFrame", QString(), true, true);
}

void TestStartWindow::controls()
{
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(QString, caption);
    QFETCH(bool, enabled);
    QFETCH(bool, visible);

    WindowFixture f;
    // A child counts as visible only once its window is shown, so without this the rows with
    // `visible` true would fail.
    f.window->show();
    auto* control = f.ui.child<QWidget>(name);
    QVERIFY2(control, qPrintable(name));
    // inherits also accepts classes derived from the named one; it goes by the meta-object's class
    // name, so `kind` must be spelled as the class is.
    QVERIFY(control->inherits(kind.toLatin1()));
    QCOMPARE(captionOf(control), caption);
    QCOMPARE(control->isEnabled(), enabled);
    QCOMPARE(control->isVisible(), visible);
}

void TestStartWindow::listEntries_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("entries");
    // The codes count down in steps of an eighth: code = 8 - share / 12,5%, so 37,5% gives 8 - 3 =
    // 5. The share on top, 0,0%, carries the highest code.
    QTest::newRow("pretrigger shares with their codes")
        << QStringLiteral("B_Pretrigger")
        << QStringList{"  0,0%=8", " 12,5%=7", " 25,0%=6", " 37,5%=5", " 50,0%=4", " 62,5%=3", " 75,0%=2", " 87,5%=1"};
    // The texts are compared with their leading blanks. The spelling changes between codes 11 and
    // 12, "50us" before and "125µs" after, while the codes run on from 0 to 15 without a gap.
    QTest::newRow("sample times before any module answered keep their \"us\" spellings")
        << QStringLiteral("B_Sampletime")
        << QStringList{"  12,5ns=0",
                       "    25ns=1",
                       "    50ns=2",
                       "   125ns=3",
                       "   250ns=4",
                       "   500ns=5",
                       "  1,25us=6",
                       "   2,5us=7",
                       "    5us=8",
                       "  12,5us=9",
                       "   25us=10",
                       "   50us=11",
                       QStringLiteral("   125\u00B5s=12"),
                       QStringLiteral("   250\u00B5s=13"),
                       QStringLiteral("   500\u00B5s=14"),
                       "  1,25ms=15"};
    QTest::newRow("the first trigger list carries its own item data")
        << QStringLiteral("T_Kanal(0)") << QStringList{"X=0", "H=1", "L=2"};
    // With 0 on all three entries the item data cannot tell X, H and L apart, unlike in the first
    // list; the text or the index can.
    QTest::newRow("the other trigger lists carry 0")
        << QStringLiteral("T_Kanal(5)") << QStringList{"X=0", "H=0", "L=0"};
    // The last unit is a blank text of two spaces and still has a code of its own, 6.
    QTest::newRow("wait-time units") << QStringLiteral(
        "B_Triggertime") << QStringList{QStringLiteral(" \u00B5s=1"), " ms=2", " s=3", " m=4", " h=5", "  =6"};
}

void TestStartWindow::listEntries()
{
    QFETCH(QString, name);
    QFETCH(QStringList, entries);
    WindowFixture f;
    auto* list = f.ui.child<QComboBox>(name);
    QVERIFY(list);
    QCOMPARE(entriesOf(list), entries);
    // Index 0 is not code 0: the pretrigger list starts on 0,0%, whose code is 8.
    QCOMPARE(list->currentIndex(), 0);
}

void TestStartWindow::places_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("twips");
    // left, top, width, height inside the container, as laid out in twips.
    QTest::newRow("trace area in its frame") << QStringLiteral("Samplebox") << QRect(120, 360, 11535, 6015);
    QTest::newRow("channel 7's box at the top") << QStringLiteral("Kanal(7)") << QRect(240, 600, 495, 375);
    QTest::newRow("channel 0's trigger list at the bottom")
        << QStringLiteral("T_Kanal(0)") << QRect(120, 5640, 615, 360);
    QTest::newRow("channel 0's label in the lowest row")
        << QStringLiteral("Kanaltext(0)") << QRect(120, 5520, 1575, 255);
    QTest::newRow("the Start button") << QStringLiteral("B_Start") << QRect(240, 720, 1215, 615);
    QTest::newRow("the status lamp") << QStringLiteral("Status") << QRect(240, 360, 495, 135);
    QTest::newRow("the trigger-event frame where the delta frame is")
        << QStringLiteral("F_Trigger_Daten") << QRect(4320, 9480, 7815, 735);
    QTest::newRow("the delta frame") << QStringLiteral("F_Delta_Daten") << QRect(4320, 9480, 7815, 735);
}

void TestStartWindow::places()
{
    QFETCH(QString, name);
    QFETCH(QRect, twips);
    WindowFixture f;
    auto* control = f.ui.child<QWidget>(name);
    QVERIFY(control);
    // geometry() is relative to the parent, as the twips are. Each value goes through `px` by
    // itself, width and height included, so nothing is derived from a rounded right or bottom
    // edge. The match is exact, with no tolerance.
    QCOMPARE(control->geometry(), QRect(px(twips.x()), px(twips.y()), px(twips.width()), px(twips.height())));
}

void TestStartWindow::markColours_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QColor>("background");
    const QColor darkGreen(0, 128, 0), darkRed(128, 0, 0), teal(0, 128, 128);
    QTest::newRow("marker 1 position") << QStringLiteral("C_1_Pos") << darkGreen;
    QTest::newRow("marker 1 value") << QStringLiteral("C_1_Bin") << darkGreen;
    QTest::newRow("trigger position") << QStringLiteral("T_Pos") << darkRed;
    QTest::newRow("trigger value") << QStringLiteral("T_Hex") << darkRed;
    QTest::newRow("marker 2 position") << QStringLiteral("C_2_Pos") << teal;
    QTest::newRow("marker 2 value") << QStringLiteral("C_2_Dez") << teal;
    QTest::newRow("time") << QStringLiteral("Delta") << QColor(255, 255, 0);
    QTest::newRow("frequency") << QStringLiteral("Frequenz") << QColor(64, 64, 64);
}

void TestStartWindow::markColours()
{
    QFETCH(QString, name);
    QFETCH(QColor, background);
    WindowFixture f;
    auto* box = f.ui.child<QLineEdit>(name);
    QVERIFY(box);
    // Base is the palette role a line edit paints behind its text; Window would be the role for
    // plain widgets.
    QCOMPARE(box->palette().color(QPalette::Base), background);
}

void TestStartWindow::menuTree()
{
    WindowFixture f;
    QStringList tree;
    // The six menus are found by index, so their order in the expected tree is that of the names
    // LA_Menue(0) to LA_Menue(5), not that of the menu bar.
    for (int i = 0; i < 6; ++i) {
        auto* menu = f.ui.child<QMenu>(QStringLiteral("LA_Menue(%1)").arg(i));
        QVERIFY(menu);
        tree << menu->title();
        // A submenu shows as a single line with its title, so the ports in LA_Interface are read
        // on their own below. Separators become "-" and checked entries get " [x]"; no line of the
        // expected tree has that mark, so nothing in it may be checked at the start.
        for (QAction* a : menu->actions())
            tree << QStringLiteral("  ") + (a->isSeparator() ? QStringLiteral("-") : a->text())
                        + (a->isChecked() ? QStringLiteral(" [x]") : QString());
    }
    QCOMPARE(tree, (QStringList{"Datei",
                                "  Laden",
                                "  Speichern",
                                "  Exportieren",
                                "  Importieren …",
                                "  -",
                                "  Verlauf öffnen …",
                                "  Neuer Verlauf …",
                                "  -",
                                "  Beenden",
                                "Profil",
                                "  Namen",
                                "  -",
                                "  Laden",
                                "  Speichern",
                                "System",
                                "  Interface",
                                "  -",
                                "  Debug",
                                "  -",
                                "  Laden",
                                "  Speichern",
                                "Test",
                                "  Pattern",
                                "  Hardware",
                                "  -",
                                "  Reset Hardware",
                                "Analyse",
                                "  SPI",
                                "  Protokoll-Liste …",
                                "  Auf den Spuren zeigen",
                                "  Messungen …",
                                "  Trend …",
                                "  Glitches markieren",
                                "  Verlauf …",
                                "  Regeln …",
                                "?",
                                "  Demomode",
                                "  -",
                                "  Info"}));
    QStringList ports;
    for (QAction* a : f.ui.child<QMenu>(QStringLiteral("LA_Interface"))->actions())
        ports << a->text() + (a->isChecked() ? QStringLiteral(" [x]") : QString());
    QCOMPARE(ports, (QStringList{"Com 1 [x]", "Com 2", "Com 3", "Com 4", "Com 5", "Com 6", "Com 7", "Com 8", "Com 9"}));
    // The lists above mark only checked entries, so that an entry can be checked at all needs a
    // test of its own.
    QVERIFY(f.ui.child<QAction>(QStringLiteral("Debug_Einstellungen"))->isCheckable());
}

void TestStartWindow::namesAreUnique()
{
    // Controls, menu entries and timers are found by their names: no two share one.
    WindowFixture f;
    QStringList names;
    for (const QObject* child : f.window->findChildren<QObject*>()) {
        // Unnamed objects are skipped, since they cannot clash; names beginning with "qt_" are
        // those Qt gives its own internal children, and they may well repeat.
        if (!child->objectName().isEmpty() && !child->objectName().startsWith(QLatin1String("qt_")))
            names << child->objectName();
    }
    // `repeated` first holds every name, then one of each. Taking one of each out of `names`
    // leaves just the surplus: A, B, A minus A, B leaves A. The final list is thus empty when no
    // name occurs twice, and otherwise shows which ones do.
    QStringList repeated = names;
    repeated.removeDuplicates();
    for (const QString& name : std::as_const(repeated))
        names.removeOne(name);
    QCOMPARE(names, QStringList());
}

void TestStartWindow::stateAtStart()
{
    WindowFixture f;
    const ViewedCapture st = f.shown();
    // QCOMPARE needs both sides to be of the same type, hence the int16_t around the constants;
    // Decode_Anzahl is compared with a plain int.
    QCOMPARE(st.capture.Sample_Anzahl, int16_t(0));
    QCOMPARE(st.capture.Puffer_Groesse, int16_t(0));
    QCOMPARE(st.view.Zoom, int16_t(1));
    QCOMPARE(st.view.Decode_Anzahl, 1);
    QVERIFY(st.capture.HW_Version.isEmpty());
    const AwaitedReply& awaited = f.session.awaited();
    // No reply is awaited yet, as the first identification is due only when Timer_Hardware, tested
    // next, runs out.
    QVERIFY(!st.view.Flag_Anzeige && !st.capture.Flag_Daten && !awaited.Flag_Kennung && !awaited.Flag_HW_Test
            && !awaited.Flag_Pattern);
    QTimer* startUpTimer = f.ui.timer(QStringLiteral("Timer_Hardware"));
    QVERIFY(startUpTimer->isActive());
    QVERIFY(!f.sessionTimer("Trigger_Timer")->isActive());
    QVERIFY(!f.sessionTimer("Timer_Auto")->isActive());
    QCOMPARE(startUpTimer->interval(), 100);
    // Single-shot: one reset and identification follows the start, and a later port choice has to
    // start the timer again.
    QVERIFY(startUpTimer->isSingleShot());
    QCOMPARE(f.sessionTimer("Timer_Auto")->interval(), 250);
    auto* kanalNamen = WindowControls::topLevel<Kanal_Namen>(QStringLiteral("Kanal_Namen"));
    QVERIFY(!kanalNamen->isVisible());
    QCOMPARE(kanalNamen->projektName(), QStringLiteral("Profil"));
    // The window's client area below the menu bar.
    QCOMPARE(f.window->centralWidget()->size(), QSize(px(14175), px(10230)));
}

void TestStartWindow::settingsFile_data()
{
    // The optional keeps two cases apart: no value means there is no file, an empty QByteArray
    // means a file of length 0.
    QTest::addColumn<std::optional<QByteArray>>("file");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QByteArray>("fileAfterwards");

    // Port first, baud rate second, each on a line ended by CR LF.
    const QByteArray fresh("1\r\n500000\r\n");
    QTest::newRow("a missing file is created with 1 and 500000")
        << std::optional<QByteArray>() << 1 << QStringLiteral("500000,n,8,1") << fresh;
    QTest::newRow("port 3 at 115200 checks Com 3 and opens it so")
        << std::optional<QByteArray>("3\r\n115200\r\n") << 3 << QStringLiteral("115200,n,8,1")
        << QByteArray("3\r\n115200\r\n");
    // The file keeps its blanks afterwards: reading it does not write it back in tidied form.
    QTest::newRow("blanks around the numbers are skipped")
        << std::optional<QByteArray>("  2 \r\n 9600 \r\n") << 2 << QStringLiteral("9600,n,8,1")
        << QByteArray("  2 \r\n 9600 \r\n");
    // Only a missing file is created; one that exists but is empty stays empty.
    QTest::newRow("an empty file keeps the defaults")
        << std::optional<QByteArray>("") << 1 << QStringLiteral("500000,n,8,1") << QByteArray("");
    QTest::newRow("text where numbers belong keeps the defaults")
        << std::optional<QByteArray>("COM3\r\nfast\r\n") << 1 << QStringLiteral("500000,n,8,1")
        << QByteArray("COM3\r\nfast\r\n");
    // Each number is judged by itself: port 12 falls back to 1, while 19200 from the same file is
    // used.
    QTest::newRow("a port outside 1 to 9 keeps port 1")
        << std::optional<QByteArray>("12\r\n19200\r\n") << 1 << QStringLiteral("19200,n,8,1")
        << QByteArray("12\r\n19200\r\n");
    // 99999999999 does not fit into 32 bits, whose signed limit is 2147483647; port 4 beside it
    // still counts.
    QTest::newRow("an absurd baud rate keeps 500000")
        << std::optional<QByteArray>("4\r\n99999999999\r\n") << 4 << QStringLiteral("500000,n,8,1")
        << QByteArray("4\r\n99999999999\r\n");
}

void TestStartWindow::settingsFile()
{
    QFETCH(std::optional<QByteArray>, file);
    QFETCH(int, port);
    QFETCH(QString, settings);
    QFETCH(QByteArray, fileAfterwards);

    WindowFixture f(file);
    // Goes through all nine entries, so it also proves that no second port is checked.
    for (int n = 1; n <= 9; ++n)
        QCOMPARE(f.ui.child<QAction>(QStringLiteral("Com(%1)").arg(n))->isChecked(), n == port);
    // 100 ms later the module on that port is reset and identified.
    QTRY_VERIFY_WITH_TIMEOUT(f.serial.PortOpen(), WaitLimitMs);
    QCOMPARE(f.serial.commPort(), port);
    QCOMPARE(f.serial.settings(), settings);
    // Read last, after start-up and the opening of the port, so a rewrite at either point would
    // show.
    QFile ini(f.folder.filePath(QStringLiteral("Quennix.ini")));
    QVERIFY(ini.open(QIODevice::ReadOnly));
    QCOMPARE(ini.readAll(), fileAfterwards);
}

void TestStartWindow::openFailure()
{
    WindowFixture f;
    // Set after the window is made and before its 100 ms timer runs out, so the first opening
    // already fails.
    f.serial.failOpen(QStringLiteral("No such file or directory"));
    // The reset 100 ms after start-up finds no port: red lamp, the message, nothing sent.
    QTRY_COMPARE_WITH_TIMEOUT(f.dialogs.messages,
                              QStringList{QStringLiteral("COM 1 Problem: No such file or directory")}, WaitLimitMs);
    // The failed opening leaves the identification pending; the next Start sends it, as
    // pendingIdentificationGoesOutWithTheNextStart shows.
    QVERIFY(f.session.awaited().Flag_Kennung);
    QCOMPARE(f.ui.surface(QStringLiteral("Status"))->background(), QColor(255, 0, 0));
    QVERIFY(f.serial.written().isEmpty());
}

void TestStartWindow::portChoiceClosesAndIdentifiesAgain()
{
    WindowFixture f;
    // Lets the start-up identification open port 1 first; otherwise the opening waited for below
    // might not belong to the new choice.
    QTRY_VERIFY_WITH_TIMEOUT(f.serial.PortOpen(), WaitLimitMs);
    f.serial.clearRecords();
    f.ui.trigger(QStringLiteral("Com(2)"));
    QVERIFY(!f.serial.PortOpen());
    QVERIFY(f.ui.child<QAction>(QStringLiteral("Com(2)"))->isChecked());
    QVERIFY(!f.ui.child<QAction>(QStringLiteral("Com(1)"))->isChecked());
    QTRY_VERIFY_WITH_TIMEOUT(f.serial.PortOpen(), WaitLimitMs);
    QCOMPARE(f.serial.commPort(), 2);
    // Nine reset bytes, then the identify frame with the window's set-up.
    QTRY_COMPARE_WITH_TIMEOUT(f.serial.written(),
                              QByteArray(9, char(240)) + QByteArray("\x00\x00\x00\x00\x08\x00\x00", 7), WaitLimitMs);
    // The file still names the old port until "Speichern".
    QFile ini(f.folder.filePath(QStringLiteral("Quennix.ini")));
    QVERIFY(ini.open(QIODevice::ReadOnly));
    QCOMPARE(ini.readAll(), QByteArray("1\r\n500000\r\n"));
}

void TestStartWindow::pendingIdentificationGoesOutWithTheNextStart_data()
{
    QTest::addColumn<bool>("demoMode");  // else the port cannot be opened

    QTest::newRow("a port chosen in demo mode") << true;
    QTest::newRow("a port that cannot be opened") << false;
}

void TestStartWindow::pendingIdentificationGoesOutWithTheNextStart()
{
    QFETCH(bool, demoMode);
    WindowFixture f;
    f.identify4k();
    f.ui.click(QStringLiteral("B_Start"));  // a capture: byte 0 becomes the capture code
    // A command is seven bytes long, so the last seven written are the latest one, and its byte 0
    // is the code. The cast keeps a char that is signed from comparing as negative.
    QCOMPARE(uint8_t(f.serial.written().right(7).at(0)), uint8_t(Protocol::Capture));
    // Ends the capture, which would otherwise run on, as no reply is scripted, and keep the
    // controls locked.
    f.ui.click(QStringLiteral("B_Stop"));

    // The reset after the port choice cannot send anything now.
    if (demoMode)
        f.ui.trigger(QStringLiteral("Demo_Mode"));
    else
        f.serial.failOpen(QStringLiteral("No such file or directory"));
    f.ui.trigger(QStringLiteral("Com(2)"));
    // An inactive Timer_Hardware shows that the reset after the port choice has had its turn.
    QTRY_VERIFY_WITH_TIMEOUT(!f.ui.timer(QStringLiteral("Timer_Hardware"))->isActive(), WaitLimitMs);
    QVERIFY(f.session.awaited().Flag_Kennung);

    // Undoes the obstacle: the menu entry toggles demo mode back off, and an empty error text lets
    // the port open again.
    if (demoMode)
        f.ui.trigger(QStringLiteral("Demo_Mode"));
    else
        f.serial.failOpen({});
    // Clears the earlier frames, so the comparison is with what this Start alone sends.
    f.serial.clearRecords();
    f.ui.click(QStringLiteral("B_Start"));
    // The identify frame goes out (bytes 1 and 2 as the capture left them), in
    // text mode, and the window stays unlocked.
    QCOMPARE(f.serial.written(), QByteArray("\x00\xff\xff\x00\x08\x00\x00", 7));
    QCOMPARE(f.serial.inputMode(), 0);
    QVERIFY(f.ui.button(QStringLiteral("B_Start"))->isEnabled());
}

void TestStartWindow::receiveErrorInEachPhase_data()
{
    QTest::addColumn<QString>("phase");
    QTest::addColumn<int>("commEvent");
    QTest::addColumn<QString>("message");

    // The code reappears in the messages: input test and capture append 1004, identification shows
    // the text alone.
    const int framingError = 1004;
    // A lost device gives the same message in each phase, with the port's number and without the
    // event code.
    const QString lost = QStringLiteral("COM 1 Problem: Verbindung zum Modul unterbrochen!");
    QTest::newRow("identification, line error") << "identification" << framingError << "Übertragungsfehler!";
    QTest::newRow("identification, device gone") << "identification" << int(SerialComm::CommEventDeviceLost) << lost;
    QTest::newRow("input test, line error") << "input test" << framingError << "Übertragungsfehler! 1004";
    QTest::newRow("input test, device gone") << "input test" << int(SerialComm::CommEventDeviceLost) << lost;
    QTest::newRow("capture, line error") << "capture" << framingError << "Übertragungsfehler! 1004";
    QTest::newRow("capture, device gone") << "capture" << int(SerialComm::CommEventDeviceLost) << lost;
}

void TestStartWindow::receiveErrorInEachPhase()
{
    QFETCH(QString, phase);
    QFETCH(int, commEvent);
    QFETCH(QString, message);
    WindowFixture f;
    // The fixture's own start-up already leads into this phase; the other two need an identified
    // module first.
    if (phase == QLatin1String("identification")) {
        QTRY_VERIFY_WITH_TIMEOUT(f.serial.PortOpen(), WaitLimitMs);  // the start-up identification waits
    } else {
        f.identify4k();
        if (phase == QLatin1String("input test")) {
            // The frame F_Hardware and its buttons are hidden at the start, so the test goes
            // through the menu entry before it clicks one.
            f.ui.trigger(QStringLiteral("LA_Hardware"));
            f.ui.click(QStringLiteral("B_HW(1)"));
        } else {
            f.ui.click(QStringLiteral("B_Start"));
        }
        QVERIFY(f.serial.PortOpen());  // no reply is scripted: the module stays silent
    }

    f.serial.injectError(commEvent);
    // The whole list is compared, so a second message box would fail the test.
    QTRY_COMPARE_WITH_TIMEOUT(f.dialogs.messages, QStringList{message}, WaitLimitMs);
    // Unlike a failed opening, a receive error ends the wait: no phase leaves either flag set, and
    // Start can be used again.
    QVERIFY(!f.session.awaited().Flag_Kennung);
    QVERIFY(!f.session.awaited().Flag_HW_Test);
    QVERIFY(f.ui.button(QStringLiteral("B_Start"))->isEnabled());
}

void TestStartWindow::closingEndsEverything()
{
    WindowFixture f;
    // The window, the names window and the port are all brought up first; the checks after LA_Exit
    // would otherwise pass with nothing done.
    f.window->show();
    QTRY_VERIFY_WITH_TIMEOUT(f.serial.PortOpen(), WaitLimitMs);
    f.ui.trigger(QStringLiteral("Name_Kanal"));
    auto* kanalNamen = WindowControls::topLevel<Kanal_Namen>(QStringLiteral("Kanal_Namen"));
    QVERIFY(kanalNamen->isVisible());
    f.ui.trigger(QStringLiteral("LA_Exit"));
    QVERIFY(!f.window->isVisible());
    QVERIFY(!kanalNamen->isVisible());
    QVERIFY(!f.serial.PortOpen());
}

void TestStartWindow::lockingEmptiesReadoutsAndDisables_data()
{
    QTest::addColumn<bool>("autoMode");
    QTest::newRow("a single capture empties every readout") << false;
    QTest::newRow("auto mode keeps the trigger readouts of the last capture") << true;
}

void TestStartWindow::lockingEmptiesReadoutsAndDisables()
{
    QFETCH(bool, autoMode);
    WindowFixture f;
    f.identify4k();  // then the module stays silent: the capture runs until Stop
    if (autoMode)
        f.ui.click("B_Auto");
    QCOMPARE(f.ui.checkBox("B_Auto")->isChecked(), autoMode);
    const QStringList boxes{"C_1_Dez", "C_1_Hex", "C_1_Bin",  "C_2_Dez", "C_2_Hex", "C_2_Bin", "C_1_Pos",  "C_2_Pos",
                            "Takte",   "Delta",   "Frequenz", "T_Dez",   "T_Hex",   "T_Bin",   "Position", "T_Pos"};
    // Filled first, so that an empty box after Start was truly emptied and a kept one still shows
    // its text.
    for (const QString& name : boxes)
        f.ui.box(name)->setText(QStringLiteral("1"));

    f.ui.click("B_Start");
    for (const QString& name : boxes) {
        // In auto mode the five trigger readouts keep their text and the other eleven are emptied;
        // in a single capture all sixteen are emptied.
        const bool keeps = autoMode && QStringList{"T_Dez", "T_Hex", "T_Bin", "Position", "T_Pos"}.contains(name);
        QCOMPARE(f.ui.box(name)->text().isEmpty(), !keeps);
    }
    // One list serves for both checks, disabled during the capture and enabled after Stop, so a
    // control added here is covered twice.
    const QStringList locked{"Kanal(0)",        "Kanal(7)",     "T_Kanal(3)", "B_Pretrigger", "B_Sampletime",
                             "B_Rev",           "B_For",        "B_Zoom0",    "B_Zoom1",      "B_ZoomX",
                             "B_Clear_Trigger", "B_Kanal_alle", "C_1_Pos",    "C_2_Pos",      "B_Start"};
    for (const QString& name : locked)
        QVERIFY2(!f.ui.widget(name)->isEnabled(), qPrintable(name));
    QVERIFY(f.ui.button("B_Stop")->isEnabled());
    QVERIFY(f.ui.checkBox("B_Auto")->isEnabled());  // the user may end an auto run by unchecking it
    QVERIFY(f.ui.box("T_Pos")->isEnabled());
    QVERIFY(f.ui.action("LA_Load")->isEnabled() && f.ui.action("Projekt_Laden")->isEnabled());

    // The checks follow without a wait: Stop unlocks the controls within the click, in auto mode
    // as well.
    f.ui.click("B_Stop");
    for (const QString& name : locked)
        QVERIFY2(f.ui.widget(name)->isEnabled(), qPrintable(name));
    QVERIFY(!f.ui.button("B_Stop")->isEnabled());
    // These two stay disabled throughout.
    QVERIFY(!f.ui.box("B_Triggertime_Wert")->isEnabled());
    QVERIFY(!f.ui.list("B_Triggertime")->isEnabled());
}

QTEST_MAIN(TestStartWindow)
#include "tst_startwindow.moc"
