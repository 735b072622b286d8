// Builds the main window's controls at their places (twips, 15 per pixel),
// with their captions, list entries, colours, fonts and initial states.
#include "window/DrawSurface.h"
#include "window/Start.h"
#include "window/Widgets.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>

using widgets::make;

namespace {

// Creates the widgets of the main window, with fixed geometry instead of layouts for the controls.
// Small helpers make one kind of control each and set its font; buildWindow calls the builders for
// the lower panel, the columns, the trace area and the menus. The pointers that other methods need
// go into members of Start, while those used only during the building stay local. The order of
// creation matters, since a later sibling lies above an earlier one where they overlap. Controls
// that share a place are created together, and those not needed at first are hidden.
const QColor darkGreen(0, 128, 0);
const QColor darkRed(128, 0, 0);
const QColor teal(0, 128, 128);
const QColor silver(192, 192, 192);
const QColor grey(128, 128, 128);
const QColor darkGrey(64, 64, 64);

/// Frames use 8.25 pt regular, controls 9.75 pt bold unless given otherwise.
QGroupBox* frame(QWidget* parent, const QString& name, const QString& caption, int left, int top, int width, int height)
{
    // The font is set on the frame itself, as it would otherwise take over the large bold one of
    // its parent. Children inherit from the frame in turn, which is why the other helpers set a
    // font of their own.
    auto* f = make<QGroupBox>(parent, name, left, top, width, height, caption);
    f->setFont(widgets::font(8.25, false));
    return f;
}

QPushButton* button(QWidget* parent, const QString& name, const QString& caption, int left, int top, int width,
                    int height, double points = 9.75)
{
    // The size is given in points and the face is bold for each button; callers pass a size only
    // where it differs, such as 12 for the arrow and zoom buttons or 13.5 for Start.
    auto* b = make<QPushButton>(parent, name, left, top, width, height, caption);
    b->setFont(widgets::font(points, true));
    return b;
}

QLabel* label(QWidget* parent, const QString& name, const QString& caption, int left, int top, int width, int height,
              double points = 9.75, bool bold = true)
{
    auto* l = make<QLabel>(parent, name, left, top, width, height, caption);
    l->setFont(widgets::font(points, bold));
    return l;
}

/// A single-line value box with centred text; the program writes it, the user reads it.
QLineEdit* valueBox(QWidget* parent, const QString& name, int left, int top, int width, int height,
                    const QColor& background, const QColor& text)
{
    auto* e = make<QLineEdit>(parent, name, left, top, width, height);
    e->setFont(widgets::font(9.75, true));
    e->setAlignment(Qt::AlignCenter);
    // Read-only rather than disabled: the text can still be selected and copied, and the colours
    // given stay those of an active control. The arrow cursor replaces the text cursor that would
    // suggest typing.
    e->setReadOnly(true);
    e->setCursor(Qt::ArrowCursor);
    // The object name serves as the accessible name until a caller sets a better one. Takte keeps
    // it, while C_1_Pos becomes "Position Marker 1".
    e->setAccessibleName(name);
    widgets::colour(e, background, text);
    return e;
}

QComboBox* list(QWidget* parent, const QString& name, int left, int top, int width, int height,
                const QStringList& entries, const QList<int>& itemData)
{
    auto* c = make<QComboBox>(parent, name, left, top, width, height);
    c->setFont(widgets::font(9.75, true));
    // Each entry carries a number as its item data, apart from the text shown. QList::value gives
    // 0 for an index past the end, so a data list that is too short yields zeros instead of an
    // invalid access.
    for (int i = 0; i < entries.size(); ++i)
        c->addItem(entries[i], itemData.value(i));
    return c;
}

QAction* entry(QMenu* menu, const QString& name, const QString& caption)
{
    // The menu owns the action it creates; the pointer returned is for connecting, checking or
    // storing. Entries appear in the order of these calls, so moving a call moves the entry.
    QAction* a = menu->addAction(caption);
    a->setObjectName(name);
    return a;
}

void separator(QMenu* menu, const QString& name)
{
    // Qt represents a separator as an action too, so it can be given an object name like an entry.
    menu->addSeparator()->setObjectName(name);
}

}  // namespace

void Start::buildWindow()
{
    setObjectName(QStringLiteral("Start"));
    setWindowTitle(QStringLiteral("Quennix"));
    setWindowIcon(QIcon(QStringLiteral(":/quennix.png")));
    // Children without a font of their own inherit this one, so a control created without the
    // helpers needs its font set explicitly, as the check boxes and the menu bar show.
    setFont(widgets::font(13.5, true));
    // Fixed single border: no resizing, no maximise button.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("StartClient"));
    // At 15 twips per pixel this is 945 by 682 pixels. All positions in the builders count from
    // the corner of the direct parent, so those of the top frames refer to this widget and not to
    // the window with its menu bar.
    central->setFixedSize(px(14175), px(10230));
    setCentralWidget(central);

    // The lower panel's background frame lies behind the four frames above it.
    buildLowerPanel(central);
    // F_Form reaches over nearly the whole client area. If it were created after these frames, it
    // would lie above them and take the mouse clicks meant for their controls.
    buildColumns(central);
    buildTraceArea(central);
    buildMenus();
    // The layout holds the window at its size hint, which follows from the fixed central widget
    // and the menu bar. The window flags alone are only a hint to the platform.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    Timer_Hardware.setObjectName(QStringLiteral("Timer_Hardware"));
    // A single shot of 100 ms: the timer fires once for each start and must be started again for
    // the next time. It is only configured here, not started.
    Timer_Hardware.setInterval(100);
    Timer_Hardware.setSingleShot(true);
}

void Start::buildColumns(QWidget* central)
{
    auto* F_Trigger = frame(central, QStringLiteral("F_Trigger"), QStringLiteral("Trigger"), 120, 120, 855, 6855);
    auto* F_Kanal = frame(central, QStringLiteral("F_Kanal"), QStringLiteral("Kanal"), 1200, 120, 855, 6855);
    for (int n = 0; n < 8; ++n) {
        // Channel 7 is at the top and channel 0 at the bottom: n = 7 gives 600, n = 0 gives 600 +
        // 5040 = 5640. The trigger list and the check box of a channel use the same value and so
        // stand side by side. The step of 720 is also the height of a trace row, so a change here
        // has to be made in buildTraceArea too.
        const int top = 600 + 720 * (7 - n);
        // The item data play no part; the first list carries 0, 1, 2 as it always did.
        const QList<int> data = n == 0 ? QList<int>{0, 1, 2} : QList<int>{0, 0, 0};
        T_Kanal[n] = list(F_Trigger, QStringLiteral("T_Kanal(%1)").arg(n), 120, top, 615, 360,
                          {QStringLiteral("X"), QStringLiteral("H"), QStringLiteral("L")}, data);
        T_Kanal[n]->setAccessibleName(QStringLiteral("Trigger Kanal %1").arg(n));
        Kanal[n] = make<QCheckBox>(F_Kanal, QStringLiteral("Kanal(%1)").arg(n), 240, top, 495, 375, QString::number(n));
        Kanal[n]->setFont(widgets::font(9.75, true));
        // All channels start out shown; drawDifferences reads these boxes to leave out the rows of
        // unchecked channels.
        Kanal[n]->setChecked(true);
    }
    B_Clear_Trigger = button(F_Trigger, QStringLiteral("B_Clear_Trigger"), QStringLiteral("X"), 120, 6360, 615, 375);
    B_Kanal_alle = button(F_Kanal, QStringLiteral("B_Kanal_alle"), QStringLiteral("CLR"), 120, 6360, 615, 375);

    // This frame belongs to the central widget, not to F_Form, so its top is not shifted by
    // F_Form's offset of -120. F_Triggermode ends at 7200 + 1695 - 120 = 8775 in the same
    // coordinates, which leaves 105 twips between the two.
    auto* F_Samplesetup
        = frame(central, QStringLiteral("F_Samplesetup"), QStringLiteral(" Samplesetup"), 120, 8880, 4095, 1215);
    // The item data run against the captions: they count the eighths left after the pretrigger.
    // "25,0%" carries 6, and (8 - 6) * 12.5 gives 25. A new or moved entry must keep this
    // relation.
    B_Pretrigger
        = list(F_Samplesetup, QStringLiteral("B_Pretrigger"), 480, 480, 1455, 360,
               {QStringLiteral("  0,0%"), QStringLiteral(" 12,5%"), QStringLiteral(" 25,0%"), QStringLiteral(" 37,5%"),
                QStringLiteral(" 50,0%"), QStringLiteral(" 62,5%"), QStringLiteral(" 75,0%"), QStringLiteral(" 87,5%")},
               {8, 7, 6, 5, 4, 3, 2, 1});
    B_Pretrigger->setAccessibleName(QStringLiteral("Pretrigger"));
    // The item data equal the row, from 0 for 12,5ns to 15 for 1,25ms. The captions are padded
    // with spaces and spell their units in different ways, so the number identifies an entry
    // better than its text.
    B_Sampletime = list(F_Samplesetup, QStringLiteral("B_Sampletime"), 2280, 480, 1455, 360,
                        {QStringLiteral("  12,5ns"), QStringLiteral("    25ns"), QStringLiteral("    50ns"),
                         QStringLiteral("   125ns"), QStringLiteral("   250ns"), QStringLiteral("   500ns"),
                         QStringLiteral("  1,25us"), QStringLiteral("   2,5us"), QStringLiteral("    5us"),
                         QStringLiteral("  12,5us"), QStringLiteral("   25us"), QStringLiteral("   50us"),
                         QStringLiteral("   125\u00B5s"), QStringLiteral("   250\u00B5s"),
                         QStringLiteral("   500\u00B5s"), QStringLiteral("  1,25ms")},
                        {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
    B_Sampletime->setAccessibleName(QStringLiteral("Samplezeit"));
}

void Start::buildTraceArea(QWidget* central)
{
    auto* F_Samplebox = frame(central, QStringLiteral("F_Samplebox"), QStringLiteral("Sample"), 2160, 120, 11775, 6855);

    // The frame has the same top and height as the two columns on its left. With this surface 360
    // twips below the frame's top, the uppermost trace row covers 360 to 1080 there, and the list
    // of channel 7, from 600 to 960, lies in the middle of that height.
    Samplebox = make<DrawSurface>(F_Samplebox, QStringLiteral("Samplebox"), 120, 360, 11535, 6015);
    Samplebox->setBackground(Qt::black);
    Samplebox->scale(114.75, 15);
    Samplebox->setFocusPolicy(Qt::StrongFocus);
    Samplebox->setAccessibleName(QStringLiteral("Aufzeichnung"));

    Slider = make<DrawSurface>(F_Samplebox, QStringLiteral("Slider"), 120, 6480, 11535, 255);
    // Takes the window's own background colour, so the strip blends in with the frame, unlike the
    // black trace surface above it.
    Slider->setBackground(palette().color(QPalette::Window));
    Slider->scale(44.82422, 24.375);
    Slider->setAccessibleName(QStringLiteral("Übersicht"));

    // At top 0 the text lies on the caption line of the frame, above the trace surface, which
    // starts at 360.
    Demotext = label(F_Samplebox, QStringLiteral("Demotext"), QStringLiteral("Demo-Mode"), 4680, 0, 1575, 255, 12);
    widgets::textColour(Demotext, QColor(255, 0, 0));

    for (int n = 0; n < 8; ++n) {
        // The names are children of Samplebox, so they move with it and are painted over the
        // traces. Channel 7 stands at 480 and channel 0 at 5520, each within its row of 720 twips.
        Kanaltext[n] = label(Samplebox, QStringLiteral("Kanaltext(%1)").arg(n), QStringLiteral("Kanal %1").arg(n), 120,
                             480 + 720 * (7 - n), 1575, 255, 8.25, false);
        widgets::textColour(Kanaltext[n], silver);
    }
    // The lower borders of the eight channel rows, 720 twips apart.
    const std::array<int, 8> lineY{720, 1440, 2160, 2880, 4320, 3600, 5040, 5760};
    // Line1 to Line8 take their places from the table, which is not sorted: Line5 lies at 4320,
    // below Line6 at 3600. The object name therefore does not tell the row.
    for (int i = 0; i < 8; ++i) {
        auto* line = make<QFrame>(Samplebox, QStringLiteral("Line%1").arg(i + 1), 0, lineY[i], 11520, 15);
        line->setFixedHeight(1);
        widgets::colour(line, grey, grey);
    }

    Decodewert0 = label(Samplebox, QStringLiteral("Decodewert(0)"), QString(), 3000, 4680, 735, 255, 8.25, false);
    widgets::textColour(Decodewert0, silver);
    // A child hidden explicitly stays hidden when its parent is shown, so the value appears only
    // after a call that shows it.
    Decodewert0->hide();

    // The test panel and the information panel lie in the same place over the traces.
    F_Hardware = make<QFrame>(Samplebox, QStringLiteral("F_Hardware"), 1440, 480, 8535, 4935);
    F_Hardware->setAccessibleName(QStringLiteral("Information"));
    // Qt does not fill a child's background by itself, so without this the traces would show
    // through the panel. The palette is the main window's, which keeps the panel in the usual
    // window colours over the black surface.
    F_Hardware->setAutoFillBackground(true);
    F_Hardware->setPalette(palette());
    // This label covers nearly the whole panel, including the places of the buttons and result
    // texts. It must be created before them, so that they lie above it and the buttons get their
    // clicks.
    HW_Text = label(F_Hardware, QStringLiteral("HW_Text"), QStringLiteral("Hardware-Test"), 240, 240, 8055, 4455);
    HW_Text->setFrameShape(QFrame::Box);
    HW_Text->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // The index matches the number in the object name and starts at 1, so slot 0 of B_HW and T_HW
    // is not filled here.
    B_HW[1] = button(F_Hardware, QStringLiteral("B_HW(1)"), QStringLiteral("Alle Eingänge offen"), 600, 720, 2775, 375,
                     8.25);
    B_HW[2] = button(F_Hardware, QStringLiteral("B_HW(2)"), QStringLiteral("Alle Eingänge GND"), 600, 1200, 2775, 375,
                     8.25);
    T_HW[1] = label(F_Hardware, QStringLiteral("T_HW(1)"), QString(), 3600, 840, 4215, 255, 8.25);
    T_HW[2] = label(F_Hardware, QStringLiteral("T_HW(2)"), QString(), 3600, 1200, 4215, 255, 8.25);
    B_HE_Abbruch = button(F_Hardware, QStringLiteral("B_HE_Abbruch"), QStringLiteral("Ende"), 3840, 4080, 1455, 375);
    F_Hardware->hide();

    F_Info = make<QFrame>(Samplebox, QStringLiteral("F_Info"), 1440, 480, 8535, 4935);
    F_Info->setAccessibleName(QStringLiteral("Information"));
    F_Info->setAutoFillBackground(true);
    F_Info->setPalette(palette());
    // As in the test panel, the large label comes first and the close button after it, on top.
    Infobox = label(F_Info, QStringLiteral("Infobox"), QString(), 240, 240, 8055, 4455);
    Infobox->setFrameShape(QFrame::Box);
    Infobox->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    B_Info_Close = button(F_Info, QStringLiteral("B_Info_Close"), QStringLiteral("Close"), 3600, 4080, 1455, 375);
    F_Info->hide();
}

void Start::buildLowerPanel(QWidget* central)
{
    // The negative top pushes the upper edge 8 pixels out of the client area. Everything inside
    // therefore appears 120 twips higher than its number says: a frame at 7200 lies at 7080 in the
    // client area, just below the columns, which end at 6975.
    auto* F_Form = make<QGroupBox>(central, QStringLiteral("F_Form"), 0, -120, 14175, 10335);
    F_Form->setFont(widgets::font(12, true));
    F_Form->setFlat(true);

    auto* F_Triggermode
        = frame(F_Form, QStringLiteral("F_Triggermode"), QStringLiteral("Triggermode"), 120, 7200, 4095, 1695);
    // A local pointer is enough, as the box is used again only at the end of this method, where it
    // gets the text of its label as accessible name.
    auto* B_Triggercount
        = valueBox(F_Triggermode, QStringLiteral("B_Triggercount"), 480, 360, 975, 330, Qt::white, Qt::black);
    B_Triggercount->setText(QStringLiteral("0"));
    B_Triggercount->setEnabled(false);
    auto* T_Triggercount = label(F_Triggermode, QStringLiteral("T_Triggercount"), QStringLiteral("Trigger ignorieren"),
                                 1680, 360, 2055, 375);
    B_Triggertime_Wert
        = valueBox(F_Triggermode, QStringLiteral("B_Triggertime_Wert"), 480, 960, 975, 330, Qt::white, Qt::black);
    B_Triggertime_Wert->setText(QStringLiteral("0"));
    B_Triggertime_Wert->setEnabled(false);
    // The item data are the row plus one: 1 for microseconds, 5 for h and 6 for the blank entry at
    // the end.
    B_Triggertime = list(F_Triggermode, QStringLiteral("B_Triggertime"), 1560, 960, 735, 360,
                         {QStringLiteral(" \u00B5s"), QStringLiteral(" ms"), QStringLiteral(" s"), QStringLiteral(" m"),
                          QStringLiteral(" h"), QStringLiteral("  ")},
                         {1, 2, 3, 4, 5, 6});
    B_Triggertime->setEnabled(false);
    auto* T_Triggertime
        = label(F_Triggermode, QStringLiteral("T_Triggertime"), QStringLiteral("Wartezeit"), 2640, 960, 1215, 375);

    auto* F_Position = frame(F_Form, QStringLiteral("F_Position"), QStringLiteral("Position"), 4320, 7200, 1815, 735);
    B_Rev = button(F_Position, QStringLiteral("B_Rev"), QStringLiteral("<"), 120, 240, 735, 375, 12);
    B_For = button(F_Position, QStringLiteral("B_For"), QStringLiteral(">"), 960, 240, 735, 375, 12);
    // The captions are mere signs, so the accessible names give a screen reader words to speak;
    // the zoom buttons below get theirs for the same reason.
    B_Rev->setAccessibleName(QStringLiteral("Zurück"));
    B_For->setAccessibleName(QStringLiteral("Vor"));

    auto* F_Cursor = frame(F_Form, QStringLiteral("F_Cursor"), QStringLiteral("Marker"), 6240, 7200, 3975, 735);
    C_1_Pos = valueBox(F_Cursor, QStringLiteral("C_1_Pos"), 120, 240, 1215, 375, darkGreen, Qt::white);
    T_Pos = valueBox(F_Cursor, QStringLiteral("T_Pos"), 1440, 240, 1215, 375, darkRed, Qt::white);
    C_2_Pos = valueBox(F_Cursor, QStringLiteral("C_2_Pos"), 2760, 240, 1095, 315, teal, Qt::white);
    C_1_Pos->setAccessibleName(QStringLiteral("Position Marker 1"));
    T_Pos->setAccessibleName(QStringLiteral("Position Trigger"));
    C_2_Pos->setAccessibleName(QStringLiteral("Position Marker 2"));

    auto* F_Zoom = frame(F_Form, QStringLiteral("F_Zoom"), QStringLiteral("Zoom"), 10320, 7200, 2535, 735);
    B_Zoom0 = button(F_Zoom, QStringLiteral("B_Zoom0"), QStringLiteral("-"), 120, 240, 735, 375, 12);
    B_ZoomX = button(F_Zoom, QStringLiteral("B_ZoomX"), QStringLiteral("||"), 960, 240, 615, 375, 12);
    B_Zoom1 = button(F_Zoom, QStringLiteral("B_Zoom1"), QStringLiteral("+"), 1680, 240, 735, 375, 12);
    B_Zoom0->setAccessibleName(QStringLiteral("Zoom kleiner"));
    B_ZoomX->setAccessibleName(QStringLiteral("Zoom auf Marker"));
    B_Zoom1->setAccessibleName(QStringLiteral("Zoom größer"));

    auto* F_Status = frame(F_Form, QStringLiteral("F_Status"), QStringLiteral("Status"), 12960, 7200, 975, 735);
    Status = make<DrawSurface>(F_Status, QStringLiteral("Status"), 240, 360, 495, 135);
    Status->setAccessibleName(QStringLiteral("Status"));
    setStatusColour(QColor(0, 255, 0));

    // One row of the table for a frame with its three value boxes. The frame and the boxes are
    // references to pointers, so the loop below fills the variables themselves, among them members
    // of Start, although each row is const.
    struct ValueFrame {
        QGroupBox*& frame;
        const char* name;
        const char* caption;
        int left;
        QLineEdit*& dez;
        QLineEdit*& hex;
        QLineEdit*& bin;
        const char* prefix;  ///< of the value boxes, e.g. "C_1_"
        const char* labelPrefix;
        int binIndex;
        QColor colour;
    };
    QGroupBox* F_C1_Daten = nullptr;
    QGroupBox* F_T_Daten = nullptr;
    QGroupBox* F_C2_Daten = nullptr;
    // The colours repeat those of the position boxes above, so marker 1 is green, the trigger red
    // and marker 2 teal in both places. The left edges are 2640 twips apart, a frame's width of
    // 2535 plus a gap of 105.
    const ValueFrame valueFrames[] = {
        {F_C1_Daten, "F_C1_Daten", "Marker 1", 4320, C_1_Dez, C_1_Hex, C_1_Bin, "C_1_", "T_C1_", 1, darkGreen},
        {F_T_Daten, "F_T_Daten", "Trigger", 6960, T_Dez, T_Hex, T_Bin, "T_", "T_T_", 0, darkRed},
        {F_C2_Daten, "F_C2_Daten", "Marker 2", 9600, C_2_Dez, C_2_Hex, C_2_Bin, "C_2_", "T_C2_", 2, teal},
    };
    for (const ValueFrame& v : valueFrames) {
        v.frame = frame(F_Form, QLatin1String(v.name), QString::fromUtf8(v.caption), v.left, 8040, 2535, 1455);
        // The prefixes build the object names: for the trigger, "T_" gives the box T_Dez and
        // "T_T_" the labels T_T_Dez and T_T_Bin(0). Only the label of the binary value has an
        // index, 1, 0 and 2 from left to right.
        const QString prefix = QLatin1String(v.prefix);
        const QString labelPrefix = QLatin1String(v.labelPrefix);
        v.dez = valueBox(v.frame, prefix + "Dez", 480, 240, 1095, 315, v.colour, Qt::white);
        v.hex = valueBox(v.frame, prefix + "Hex", 480, 600, 1095, 315, v.colour, Qt::white);
        v.bin = valueBox(v.frame, prefix + "Bin", 480, 960, 1095, 315, v.colour, Qt::white);
        v.dez->setAccessibleName(v.frame->title() + QStringLiteral(" dezimal"));
        v.hex->setAccessibleName(v.frame->title() + QStringLiteral(" hexadezimal"));
        v.bin->setAccessibleName(v.frame->title() + QStringLiteral(" binär"));
        label(v.frame, labelPrefix + "Dez", QStringLiteral("Dez"), 1680, 240, 495, 255);
        label(v.frame, labelPrefix + "Hex", QStringLiteral("Hex"), 1680, 600, 495, 255);
        label(v.frame, labelPrefix + QStringLiteral("Bin(%1)").arg(v.binIndex), QStringLiteral("Bin"), 1680, 960, 495,
              255);
    }
    // The trigger's frame has the background of inactive window borders.
    F_T_Daten->setAutoFillBackground(true);
    // The frame's palette is copied and one role changed, so the other colours stay. F_T_Daten is
    // set by now, because the loop has written to it through the reference. Setting a role without
    // naming a group changes it for the active, inactive and disabled state alike.
    QPalette inactive = F_T_Daten->palette();
    inactive.setColor(QPalette::Window, palette().color(QPalette::Inactive, QPalette::Mid));
    F_T_Daten->setPalette(inactive);

    auto* F_Aktion = frame(F_Form, QStringLiteral("F_Aktion"), QStringLiteral("Aktion"), 12240, 8040, 1695, 2175);
    B_Auto = make<QCheckBox>(F_Aktion, QStringLiteral("B_Auto"), 360, 240, 855, 360, QStringLiteral("Auto"));
    B_Auto->setFont(widgets::font(9.75, true));
    B_Auto->setLayoutDirection(Qt::RightToLeft);  // the box on the right of its caption
    B_Start = button(F_Aktion, QStringLiteral("B_Start"), QStringLiteral("Start"), 240, 720, 1215, 615, 13.5);
    B_Stop = button(F_Aktion, QStringLiteral("B_Stop"), QStringLiteral("Stop"), 240, 1560, 1215, 375);
    // Stop begins disabled and Start enabled, as no capture is running when the window is built.
    B_Stop->setEnabled(false);

    // The width of 7815 spans the three value frames above, from 4320 to 9600 + 2535 = 12135. The
    // lower edge at 10215 is shared with F_Aktion and, after the shift by 120, with F_Samplesetup
    // at 10095.
    F_Delta_Daten = frame(F_Form, QStringLiteral("F_Delta_Daten"), QStringLiteral("Delta"), 4320, 9480, 7815, 735);
    Position = valueBox(F_Delta_Daten, QStringLiteral("Position"), 360, 240, 855, 315, silver, Qt::black);
    Takte = valueBox(F_Delta_Daten, QStringLiteral("Takte"), 1920, 240, 855, 315, Qt::white, Qt::black);
    label(F_Delta_Daten, QStringLiteral("T_Takte"), QStringLiteral("Takte"), 2880, 240, 615, 375);
    Delta = valueBox(F_Delta_Daten, QStringLiteral("Delta"), 3960, 240, 1095, 315, QColor(255, 255, 0), Qt::black);
    Delta_Einheit = label(F_Delta_Daten, QStringLiteral("Delta_Einheit"), QStringLiteral("ns"), 5160, 240, 375, 375);
    Frequenz = valueBox(F_Delta_Daten, QStringLiteral("Frequenz"), 5880, 240, 1095, 315, darkGrey, Qt::white);
    Position->setAccessibleName(QStringLiteral("Messpaar"));
    Delta->setAccessibleName(QStringLiteral("Zeit"));
    Frequenz_Einheit
        = label(F_Delta_Daten, QStringLiteral("Frequenz_Einheit"), QStringLiteral("Hz"), 7080, 240, 615, 375);

    // Has exactly the place and size of F_Delta_Daten, so only one of the two can be read at a
    // time. It is hidden at the end of this method, which leaves the delta values in view at
    // first.
    F_Trigger_Daten
        = frame(F_Form, QStringLiteral("F_Trigger_Daten"), QStringLiteral("Triggerevent"), 4320, 9480, 7815, 735);
    auto* Label3 = label(F_Trigger_Daten, QStringLiteral("Label3"), QStringLiteral("Zeit seit letztem Trigger"), 360,
                         240, 2775, 375);
    B_Trigger_Time
        = valueBox(F_Trigger_Daten, QStringLiteral("B_Trigger_Time"), 3000, 240, 855, 315, silver, Qt::black);
    B_Trigger_Masseinheit
        = label(F_Trigger_Daten, QStringLiteral("B_Trigger_Masseinheit"), QStringLiteral("ms"), 3960, 240, 615, 375);
    B_Trigger_Anzahl
        = valueBox(F_Trigger_Daten, QStringLiteral("B_Trigger_Anzahl"), 4920, 240, 855, 315, Qt::white, Qt::black);
    auto* T_Trigger_Anzahl = label(F_Trigger_Daten, QStringLiteral("T_Trigger_Anzahl"), QStringLiteral("Triggeranzahl"),
                                   5880, 240, 1575, 375);
    // The accessible names are taken from the labels beside the boxes, so the wording is kept in
    // one place. This has to follow the creation of these labels.
    B_Trigger_Time->setAccessibleName(Label3->text());
    B_Trigger_Anzahl->setAccessibleName(T_Trigger_Anzahl->text());
    B_Triggercount->setAccessibleName(T_Triggercount->text());
    B_Triggertime_Wert->setAccessibleName(T_Triggertime->text());
    F_Trigger_Daten->hide();
}

void Start::buildMenus()
{
    QMenuBar* bar = menuBar();
    bar->setFont(widgets::font(9, false));  // menus in the system's menu font, not the window's
    const char* titles[] = {"Datei", "Profil", "System", "Test", "Analyse", "?"};
    // The index follows the titles: 0 is "Datei", 4 is "Analyse" and 5 is "?". The entries below
    // use these numbers, so a menu inserted in between shifts them all.
    std::array<QMenu*, 6> LA_Menue;
    for (int i = 0; i < 6; ++i) {
        LA_Menue[i] = bar->addMenu(QString::fromUtf8(titles[i]));
        LA_Menue[i]->setObjectName(QStringLiteral("LA_Menue(%1)").arg(i));
    }

    LA_Load = entry(LA_Menue[0], QStringLiteral("LA_Load"), QStringLiteral("Laden"));
    LA_Save = entry(LA_Menue[0], QStringLiteral("LA_Save"), QStringLiteral("Speichern"));
    // Called at this point because the menu keeps the order in which things are added to it; the
    // same holds for the two calls in the "Analyse" menu.
    buildExportMenu(LA_Menue[0]);
    // An entry connected on the spot needs no member. Those stored in members, such as LA_Load,
    // get no connection in this method.
    connect(entry(LA_Menue[0], QStringLiteral("LA_Import"), QStringLiteral("Importieren …")), &QAction::triggered, this,
            &Start::LA_Import_Click);
    separator(LA_Menue[0], QStringLiteral("Leer_Datei(0)"));
    connect(entry(LA_Menue[0], QStringLiteral("Verlauf_Oeffnen"), QStringLiteral("Verlauf öffnen …")),
            &QAction::triggered, this, &Start::Verlauf_Oeffnen_Click);
    connect(entry(LA_Menue[0], QStringLiteral("Neuer_Verlauf"), QStringLiteral("Neuer Verlauf …")), &QAction::triggered,
            this, &Start::Neuer_Verlauf_Click);
    separator(LA_Menue[0], QStringLiteral("Leer_Verlauf"));
    LA_Exit = entry(LA_Menue[0], QStringLiteral("LA_Exit"), QStringLiteral("Beenden"));

    Name_Kanal = entry(LA_Menue[1], QStringLiteral("Name_Kanal"), QStringLiteral("Namen"));
    separator(LA_Menue[1], QStringLiteral("Leer_Projekt"));
    Projekt_Laden = entry(LA_Menue[1], QStringLiteral("Projekt_Laden"), QStringLiteral("Laden"));
    Projekt_Speichern = entry(LA_Menue[1], QStringLiteral("Projekt_Speichern"), QStringLiteral("Speichern"));

    auto* LA_Interface = LA_Menue[2]->addMenu(QStringLiteral("Interface"));
    LA_Interface->setObjectName(QStringLiteral("LA_Interface"));
    // Counts from 1, so that the index, the object name and the caption have the same number; slot
    // 0 is not filled here.
    for (int n = 1; n <= 9; ++n) {
        Com[n] = entry(LA_Interface, QStringLiteral("Com(%1)").arg(n), QStringLiteral("Com %1").arg(n));
        Com[n]->setCheckable(true);
    }
    // Com 1 is marked at the start. The entries are in no QActionGroup here, so Qt does not clear
    // this mark by itself when another entry is clicked.
    Com[1]->setChecked(true);
    separator(LA_Menue[2], QStringLiteral("Leer_Einstellungen"));
    Debug_Einstellungen = entry(LA_Menue[2], QStringLiteral("Debug_Einstellungen"), QStringLiteral("Debug"));
    // A click only toggles the mark; Open_Port and the identification read it.
    Debug_Einstellungen->setCheckable(true);
    separator(LA_Menue[2], QStringLiteral("Leer_Eintellungen"));
    Laden_Einstellungen = entry(LA_Menue[2], QStringLiteral("Laden_Einstellungen"), QStringLiteral("Laden"));
    Speichern_Einstellungen
        = entry(LA_Menue[2], QStringLiteral("Speichern_Einstellungen"), QStringLiteral("Speichern"));

    LA_Pattern = entry(LA_Menue[3], QStringLiteral("LA_Pattern"), QStringLiteral("Pattern"));
    LA_Hardware = entry(LA_Menue[3], QStringLiteral("LA_Hardware"), QStringLiteral("Hardware"));
    separator(LA_Menue[3], QStringLiteral("Leer_Test"));
    LA_Reset = entry(LA_Menue[3], QStringLiteral("LA_Reset"), QStringLiteral("Reset Hardware"));

    LA_SPI = entry(LA_Menue[4], QStringLiteral("LA_SPI"), QStringLiteral("SPI"));
    connect(entry(LA_Menue[4], QStringLiteral("LA_Protokoll_Liste"), QStringLiteral("Protokoll-Liste …")),
            &QAction::triggered, this, &Start::LA_Protokoll_Liste_Click);
    buildAnnotationMenu(LA_Menue[4]);
    buildMeasureMenu(LA_Menue[4]);
    connect(entry(LA_Menue[4], QStringLiteral("LA_Verlauf"), QStringLiteral("Verlauf …")), &QAction::triggered, this,
            &Start::Verlauf_Click);
    connect(entry(LA_Menue[4], QStringLiteral("LA_Regeln"), QStringLiteral("Regeln …")), &QAction::triggered, this,
            &Start::LA_Regeln_Click);

    Demo_Mode = entry(LA_Menue[5], QStringLiteral("Demo_Mode"), QStringLiteral("Demomode"));
    Demo_Mode->setCheckable(true);
    separator(LA_Menue[5], QStringLiteral("Leer_Info"));
    LA_Info = entry(LA_Menue[5], QStringLiteral("LA_Info"), QStringLiteral("Info"));
}
