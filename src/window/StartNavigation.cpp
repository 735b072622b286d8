// Moving through a capture with the mouse and the keyboard: wheel zoom at the
// pointer, dragging, the overview strip, the window's keys and the tooltip of
// the trace area.
#include "window/Start.h"

#include "view/PositionRounding.h"

#include "core/Rounding.h"

#include "view/SampleToolTip.h"
#include "view/ViewNavigation.h"
#include "view/ViewWindow.h"
#include "window/DrawSurface.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>

#include <cstdlib>

void Start::connectNavigation()
{
    Samplebox->setLeftClickOnRelease(true);
    connect(Samplebox, &DrawSurface::wheelTurned, this, &Start::sampleboxWheel);
    connect(Samplebox, &DrawSurface::dragStarted, this, [this] { dragStartCentre = view().Anzeige_Pos; });
    // Wheel and drag move the view only as far as the buttons may: not while
    // a capture runs.
    connect(Samplebox, &DrawSurface::dragged, this, [this](double fromX, double toX) {
        if (B_For->isEnabled() && dragView(capture(), view(), dragStartCentre, toX - fromX))
            Update_View();
    });
    Samplebox->setToolTipSource([this](double X, double Y) { return sampleboxToolTip(X, Y); });

    connect(Slider, &DrawSurface::wheelTurned, this, [this](double, int steps, bool) {
        if (B_For->isEnabled() && scrollByTenths(capture(), view(), -steps))
            Update_View();
    });
    connect(Slider, &DrawSurface::dragged, this, [this](double, double toX) { Slider_MouseDown(1, toX); });

    // Keys act only while the window is enabled: a dialog of the program
    // disables it, and then no shortcut of the window fires.
    const auto key = [this](const QKeySequence& sequence, auto handler) {
        auto* shortcut = new QShortcut(sequence, this);
        connect(shortcut, &QShortcut::activated, this, handler);
    };
    const auto buttonKey = [&](const QKeySequence& sequence, QPushButton* button) {
        key(sequence, [button] {
            if (button->isEnabled())
                button->click();
        });
    };
    buttonKey(QKeySequence(Qt::Key_Plus), B_Zoom1);
    buttonKey(QKeySequence(Qt::Key_Minus), B_Zoom0);
    buttonKey(QKeySequence(Qt::Key_Left), B_Rev);
    buttonKey(QKeySequence(Qt::Key_Right), B_For);
    buttonKey(QKeySequence(Qt::Key_F5), B_Start);
    buttonKey(QKeySequence(Qt::Key_Escape), B_Stop);
    key(QKeySequence(Qt::Key_Home), [this] { centreOnMark(T_Pos); });
    key(QKeySequence(Qt::Key_1), [this] { centreOnMark(C_1_Pos); });
    key(QKeySequence(Qt::Key_2), [this] { centreOnMark(C_2_Pos); });

    LA_Load->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    LA_Save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    LA_Exit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

    // Alt and the first letter open a menu. The titles carry no "&", so they
    // read exactly as before; the "?" menu has no letter.
    const Qt::Key letters[] = {Qt::Key_D, Qt::Key_P, Qt::Key_S, Qt::Key_T, Qt::Key_A};
    for (int i = 0; i < 5; ++i) {
        QMenu* menu = findChild<QMenu*>(QStringLiteral("LA_Menue(%1)").arg(i));
        key(QKeySequence(Qt::ALT | letters[i]), [this, menu] { menuBar()->setActiveAction(menu->menuAction()); });
    }
}

void Start::centreOnMark(QLineEdit* positionBox)
{
    if (!positionBox->isEnabled())
        return;
    view().Anzeige_Pos = positionBox == T_Pos     ? clampPosition(capture(), capture().Trigger_Pos)
                         : positionBox == C_1_Pos ? view().Marker1_Pos
                                                  : view().Marker2_Pos;
    focusSamplebox();
    Update_View();
}

void Start::sampleboxWheel(double X, int steps, bool sideways)
{
    if (sideways) {
        if (B_For->isEnabled() && scrollByTenths(capture(), view(), -steps))
            Update_View();
        return;
    }
    if (!(steps > 0 ? B_Zoom1 : B_Zoom0)->isEnabled())
        return;
    const double pointerFraction = X / Samplebox->userWidth();
    bool changed = false;
    for (int n = 0; n < std::abs(steps); ++n)
        changed |= zoomAbout(capture(), view(), pointerFraction, steps > 0);
    if (changed)
        Update_View();
}

QString Start::sampleboxToolTip(double X, double Y) const
{
    std::array<bool, 8> shown{};
    std::array<QString, 8> names;
    for (int k = 0; k < 8; ++k) {
        shown[k] = Kanal[k]->isChecked();
        names[k] = Kanaltext[k]->text();
    }
    return sampleToolTip(capture(), view(), X, Y, shown, names, locale());
}
