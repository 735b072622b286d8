/*
 * Drives the SPI decoding dialog through its widgets and checks the lists it offers and the
 * messages it reports. Every test builds its own SpiDialog, so no choice or message carries over
 * from one test or data row to the next. Apart from the layout test, each one calls openWith
 * first, because that call fills the channel and mark lists; it then selects entries, clicks a
 * button and compares the recorded messages or the state of the controls.
 */
#include "RecordingDialogs.h"
#include "SpiCapture.h"
#include "WindowControls.h"
#include "view/TraceView.h"
#include "window/DecodeSpi.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

/// Which of the eight channels the main window shows.
using ShownChannels = std::array<bool, 8>;
// Lets QVariant carry the type, which the "shown" data column needs. The macro must stand outside
// any namespace, and the alias keeps the comma of std::array<bool, 8> out of its argument.
Q_DECLARE_METATYPE(ShownChannels)

namespace {

// Keeps the order of the list, so comparing the result checks order and count as well as the
// texts. An empty list gives an empty QStringList.
QStringList entriesOf(const QComboBox* list)
{
    QStringList entries;
    for (int i = 0; i < list->count(); ++i)
        entries << list->itemText(i);
    return entries;
}

/// Channel names "A" … "H"; the SPI lines of the test captures are shown.
const std::array<QString, 8> names{"A", "B", "C", "D", "E", "F", "G", "H"};
const ShownChannels allShown{true, true, true, true, true, true, true, true};

/// The dialog over a capture and the view's state, with the messages it shows.
struct SpiDialog {
    explicit SpiDialog(const ViewedCapture& shown = {})
        : state(shown)
    {
        // Runs after the dialog has been constructed, so markers set in the state reach the mark
        // list only because it is filled at openWith.
        view.viewState() = state.view;
    }

    /// Chooses SCK, MOSI and MISO as the test captures carry them.
    bool chooseSpiLines() const
    {
        // Stops at the first entry that cannot be chosen and leaves the remaining lists as they
        // were. Call it after openWith with these names and the three channels shown, since hidden
        // channels are not offered.
        return ui.chooseText(QStringLiteral("B_SPI_SCK"), names[sckChannel])
               && ui.chooseText(QStringLiteral("B_SPI_MOSI"), names[mosiChannel])
               && ui.chooseText(QStringLiteral("B_SPI_MISO"), names[misoChannel]);
    }

    // Members are constructed in this order and destroyed in reverse: the view needs the capture,
    // the dialog needs the view and the recorder, and the controls need the dialog. Reordering
    // them would hand out members that do not exist yet.
    ViewedCapture state;
    RecordingDialogs dialogs;
    TraceView view{state.capture};
    Decode_SPI dialog{view, dialogs};
    WindowControls ui{dialog};
};

}  // namespace

/// The SPI dialog: its lists at opening, the messages of "Decode", "Ende".
class TestDecodeSpiDialog : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs a slot ending in _data first, then calls the slot of the same name once for
    // each row.
    void controlsAsLaidOut_data();
    void controlsAsLaidOut();
    void openingFillsTheLists_data();
    void openingFillsTheLists();
    void everyOpeningStartsAfresh();
    void decodeShowsTheMasksThenTheByte();
    void decodeStartsAtTheChosenMark();
    void modesOtherThan0ShowOnlyTheMasks_data();
    void modesOtherThan0ShowOnlyTheMasks();
    void endeHidesTheDialog();
    void decodeWritesTheByteInTheChosenForm_data();
    void decodeWritesTheByteInTheChosenForm();
};

void TestDecodeSpiDialog::controlsAsLaidOut_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("pixels");
    QTest::addColumn<QString>("caption");

    QTest::newRow("decoder frame") << "F_SPI" << QRect(8, 16, 249, 249) << "SPI Decoder";
    QTest::newRow("mode label") << "T_SPI_Mode" << QRect(40, 24, 73, 17) << "SPI-Mode";
    QTest::newRow("mode list") << "B_SPI_Mode" << QRect(144, 24, 73, 21) << "0";
    QTest::newRow("start-mark label") << "T_SPI_Startmarker" << QRect(32, 184, 89, 17) << "Startmarker";
    QTest::newRow("display list") << "B_SPI_Darstellung" << QRect(144, 216, 73, 21) << "Binär";
    QTest::newRow("action frame") << "F_SPI_Aktion" << QRect(8, 272, 249, 65) << "Aktion";
    QTest::newRow("Decode") << "B_SPI_Decode" << QRect(24, 24, 73, 25) << "Decode";
    QTest::newRow("Ende") << "B_SPI_Stop" << QRect(144, 24, 73, 25) << "Ende";
}

void TestDecodeSpiDialog::controlsAsLaidOut()
{
    QFETCH(QString, name);
    QFETCH(QRect, pixels);
    QFETCH(QString, caption);

    // The dialog is not opened here, so the captions of the mode and display lists are the entries
    // selected from construction on.
    SpiDialog f;
    QCOMPARE(f.dialog.objectName(), QStringLiteral("Decode_SPI"));
    QCOMPARE(f.dialog.windowTitle(), QStringLiteral("SPI"));
    QCOMPARE(f.dialog.size(), QSize(267, 342));
    QVERIFY(!(f.dialog.windowFlags() & Qt::WindowCloseButtonHint));

    auto* control = f.ui.widget(name);
    // A widget's geometry counts from the corner of its parent, so a control inside a frame is
    // given relative to that frame.
    QCOMPARE(control->geometry(), pixels);
    // The kind of control decides what the caption means: label text, button text, frame title or,
    // for a list, the current entry.
    if (auto* label = qobject_cast<QLabel*>(control)) {
        QCOMPARE(label->text(), caption);
        QVERIFY(label->buddy());
    } else if (auto* button = qobject_cast<QPushButton*>(control)) {
        QCOMPARE(button->text(), caption);
    } else if (auto* frame = qobject_cast<QGroupBox*>(control)) {
        QCOMPARE(frame->title(), caption);
    } else {
        QCOMPARE(qobject_cast<QComboBox*>(control)->currentText(), caption);
    }
}

void TestDecodeSpiDialog::openingFillsTheLists_data()
{
    QTest::addColumn<ShownChannels>("shown");
    QTest::addColumn<int>("marker1");
    QTest::addColumn<int>("marker2");
    QTest::addColumn<QStringList>("channelEntries");
    QTest::addColumn<QStringList>("markEntries");

    QTest::newRow("all channels, no marker: only T")
        << allShown << 0 << 0 << QStringList{"-", "A", "B", "C", "D", "E", "F", "G", "H"} << QStringList{"T"};
    // Channels 0, 2 and 7 are shown, giving A, C and H after the leading "-". A marker at 0 counts
    // as not set, so M1 is missing.
    QTest::newRow("hidden channels are not offered; only marker 2 set: T, M2")
        << ShownChannels{true, false, true, false, false, false, false, true} << 0 << 250
        << QStringList{"-", "A", "C", "H"} << QStringList{"T", "M2"};
    // Empty braces set all eight flags to false. The negative position -3 still counts as a set
    // marker, as it differs from 0.
    QTest::newRow("no channel shown, both markers set")
        << ShownChannels{} << 10 << -3 << QStringList{"-"} << QStringList{"T", "M1", "M2"};
}

void TestDecodeSpiDialog::openingFillsTheLists()
{
    QFETCH(ShownChannels, shown);
    QFETCH(int, marker1);
    QFETCH(int, marker2);
    QFETCH(QStringList, channelEntries);
    QFETCH(QStringList, markEntries);

    ViewedCapture state;
    state.view.Marker1_Pos = static_cast<int16_t>(marker1);
    state.view.Marker2_Pos = static_cast<int16_t>(marker2);
    SpiDialog f(state);
    f.dialog.openWith(shown, names);

    QVERIFY(f.dialog.isVisible());
    for (const char* name : {"B_SPI_SCK", "B_SPI_MOSI", "B_SPI_MISO"}) {
        const QComboBox* list = f.ui.list(QLatin1String(name));
        QCOMPARE(entriesOf(list), channelEntries);
        QCOMPARE(list->currentIndex(), 0);
    }
    QCOMPARE(entriesOf(f.ui.list(QStringLiteral("B_Startmarker"))), markEntries);
    QCOMPARE(f.ui.list(QStringLiteral("B_Startmarker"))->currentText(), QStringLiteral("T"));
}

void TestDecodeSpiDialog::everyOpeningStartsAfresh()
{
    SpiDialog f;
    f.dialog.openWith(allShown, names);
    QVERIFY(f.chooseSpiLines());
    // Moves both lists off their first entry, so that the reset checked below is visible.
    f.ui.choose(QStringLiteral("B_SPI_Mode"), 3);
    f.ui.choose(QStringLiteral("B_SPI_Darstellung"), 2);
    f.ui.click(QStringLiteral("B_SPI_Stop"));

    std::array<QString, 8> renamed = names;
    renamed[2] = QStringLiteral("Takt");
    f.dialog.openWith(allShown, renamed);
    QCOMPARE(f.ui.list(QStringLiteral("B_SPI_SCK"))->currentText(), QStringLiteral("-"));
    // The renamed channel 2 stands at entry 3 because "-" takes entry 0.
    QCOMPARE(f.ui.list(QStringLiteral("B_SPI_MOSI"))->itemText(3), QStringLiteral("Takt"));
    // "-" and eight channels make 9; a second opening that appended to the old entries would give
    // more.
    QCOMPARE(f.ui.list(QStringLiteral("B_SPI_MISO"))->count(), 9);
    QCOMPARE(f.ui.list(QStringLiteral("B_SPI_Mode"))->currentText(), QStringLiteral("0"));
    QCOMPARE(f.ui.list(QStringLiteral("B_SPI_Darstellung"))->currentText(), QStringLiteral("Binär"));
}

void TestDecodeSpiDialog::decodeShowsTheMasksThenTheByte()
{
    SpiDialog f(spiCapture(spiByte(QStringLiteral("10110010"), QStringLiteral("11100100"))));
    f.dialog.openWith(allShown, names);
    QVERIFY(f.chooseSpiLines());

    // "In" repeats the first argument of spiByte, while "Out" inverts the second bit by bit:
    // 11100100 becomes 00011011.
    const QStringList oneClick{QStringLiteral("SCK: 4 MOSI: 2 Miso: 1"), QStringLiteral("In: 10110010 Out: 00011011")};
    f.ui.click(QStringLiteral("B_SPI_Decode"));
    QCOMPARE(f.dialogs.messages, oneClick);
    // No position survives a click: the second one decodes the same byte.
    f.ui.click(QStringLiteral("B_SPI_Decode"));
    QCOMPARE(f.dialogs.messages, oneClick + oneClick);
}

void TestDecodeSpiDialog::decodeStartsAtTheChosenMark()
{
    // Two bytes one after the other; marker 2 stands at the start of the second.
    const SpiLines first = spiByte(QStringLiteral("00000001"), QStringLiteral("00000000"));
    const SpiLines second = spiByte(QStringLiteral("11000000"), QStringLiteral("00001111"));
    ViewedCapture state = spiCapture({first.sck + second.sck, first.mosi + second.mosi, first.miso + second.miso});
    // The three lines are joined in the same byte order, so the length of the first clock line is
    // the position where the second byte begins on all of them. It must not be 0, or M2 would not
    // be offered.
    state.view.Marker2_Pos = static_cast<int16_t>(first.sck.size());
    SpiDialog f(state);
    f.dialog.openWith(allShown, names);
    QVERIFY(f.chooseSpiLines());

    // The later mark is decoded first, so the click from T also shows that decoding goes back to
    // the beginning.
    QVERIFY(f.ui.chooseText(QStringLiteral("B_Startmarker"), QStringLiteral("M2")));
    f.ui.click(QStringLiteral("B_SPI_Decode"));
    QVERIFY(f.ui.chooseText(QStringLiteral("B_Startmarker"), QStringLiteral("T")));
    f.ui.click(QStringLiteral("B_SPI_Decode"));

    // Each click adds the masks and then the byte, so the bytes are messages 1 and 3. A failed
    // comparison leaves the test here, before those indexes are used.
    QCOMPARE(f.dialogs.messages.size(), 4);
    QCOMPARE(f.dialogs.messages[1], QStringLiteral("In: 11000000 Out: 11110000"));
    QCOMPARE(f.dialogs.messages[3], QStringLiteral("In: 00000001 Out: 11111111"));
}

void TestDecodeSpiDialog::modesOtherThan0ShowOnlyTheMasks_data()
{
    QTest::addColumn<QString>("mode");
    QTest::newRow("mode 1") << "1";
    QTest::newRow("mode 2") << "2";
    QTest::newRow("mode 3") << "3";
}

void TestDecodeSpiDialog::modesOtherThan0ShowOnlyTheMasks()
{
    QFETCH(QString, mode);

    SpiDialog f(spiCapture(spiByte(QStringLiteral("10110010"), QStringLiteral("11100100"))));
    f.dialog.openWith(allShown, names);
    QVERIFY(f.chooseSpiLines());
    QVERIFY(f.ui.chooseText(QStringLiteral("B_SPI_Mode"), mode));

    f.ui.click(QStringLiteral("B_SPI_Decode"));
    // Comparing the whole list also proves that no byte message follows the masks.
    QCOMPARE(f.dialogs.messages, QStringList{QStringLiteral("SCK: 4 MOSI: 2 Miso: 1")});
}

void TestDecodeSpiDialog::endeHidesTheDialog()
{
    SpiDialog f;
    f.dialog.openWith(allShown, names);
    // The spy has to be connected before the click, as it counts only signals emitted from then
    // on.
    QSignalSpy closed(&f.dialog, &Decode_SPI::closed);

    f.ui.click(QStringLiteral("B_SPI_Stop"));
    QVERIFY(!f.dialog.isVisible());
    QCOMPARE(closed.count(), 1);
    QVERIFY(f.dialogs.messages.isEmpty());
}

void TestDecodeSpiDialog::decodeWritesTheByteInTheChosenForm_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("result");
    // All rows describe the same byte: 10100101 is 128 + 32 + 4 + 1 = 165 or $A5, and its inverse
    // 01011010 is 64 + 16 + 8 + 2 = 90 or $5A.
    QTest::newRow("Binär") << "Binär"
                           << "In: 10100101 Out: 01011010";
    QTest::newRow("Hex") << "Hex"
                         << "In: $A5 Out: $5A";
    QTest::newRow("Dezimal") << "Dezimal"
                             << "In: 165 Out: 90";
}

void TestDecodeSpiDialog::decodeWritesTheByteInTheChosenForm()
{
    QFETCH(QString, form);
    QFETCH(QString, result);

    // MOSI is shown inverted: the line carries 10100101 for "Out: 01011010".
    SpiDialog f(spiCapture(spiByte(QStringLiteral("10100101"), QStringLiteral("10100101"))));
    f.dialog.openWith(allShown, names);
    QVERIFY(f.chooseSpiLines());
    QVERIFY(f.ui.chooseText(QStringLiteral("B_SPI_Darstellung"), form));

    f.ui.click(QStringLiteral("B_SPI_Decode"));
    // The extra parentheses keep the comma between the two entries from splitting the macro's
    // arguments. The mask message is the same in every form.
    QCOMPARE(f.dialogs.messages, (QStringList{QStringLiteral("SCK: 4 MOSI: 2 Miso: 1"), result}));
}

// The class is declared in a .cpp file with Q_OBJECT, so its moc output has to be included after
// the declaration.
QTEST_MAIN(TestDecodeSpiDialog)
#include "tst_decodespidialog.moc"
