// The waveform view: redraw, trace drawing, markers, navigation and the
// channel check boxes.
#include "window/Start.h"

#include "view/PositionRounding.h"

#include "core/Rounding.h"

#include "view/Annotation.h"
#include "view/MarkerPlan.h"
#include "view/Messwerte.h"
#include "view/TraceColumns.h"
#include "view/TraceMapping.h"
#include "view/TracePixels.h"
#include "view/ViewWindow.h"
#include "window/DrawSurface.h"
#include "window/Widgets.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

#include <algorithm>

namespace {

QColor colourOf(ViewColour c)
{
    return QColor(QRgb(static_cast<uint32_t>(c)));
}

}  // namespace

void Start::Update_View()
{
    int X_Anfang = 0;
    if (view().Flag_Anzeige && capture().Flag_Daten) {
        setCursor(Qt::WaitCursor);
        Samplebox->clear();
        const DrawRange window = updateViewWindow(capture(), view());
        X_Anfang = window.X_Anfang;
        Samplebox->scale(TraceMapping::of(capture(), view()).width(), TraceMapping::Height);
        refreshDifferences();
        Draw_Daten(window.X_Anfang, window.X_Ende);
        Show_Messwerte();
    }
    // Without a capture the trigger line goes onto the picture as it is.
    const double triggerX = static_cast<double>(capture().Trigger_Pos) - X_Anfang;
    Samplebox->line(triggerX, 0, triggerX, TraceMapping::Height, colourOf(ViewColour::Red));
    Set_Marker(0, view().Marker1_Pos, 1);
    Set_Marker(0, view().Marker2_Pos, 2);
    unsetCursor();
    session.viewRedrawn();
    measurementsFollowView();
}

void Start::Draw_Daten(int X_Anfang, int X_Ende)
{
    ChannelSelection shown{};
    for (int k = 0; k < 8; ++k)
        shown[k] = Kanal[k]->isChecked();
    // The picture of the per-sample lines, written as pixel rows: within a
    // pixel column the last line drawn decides each pixel, so a summary per
    // column gives the same picture at a fraction of the cost.
    const SurfaceScale scale = Samplebox->pixelScale();
    Samplebox->writePixels(
        tracePixels(shownColumns(capture(), view(), X_Anfang, X_Ende, scale, traceView.edgeSummary()), shown, scale,
                    Samplebox->blankPixel()));
    drawDifferences(X_Anfang, X_Ende);
    drawGlitchMarks(shown);
    drawAnnotations(X_Anfang, X_Ende);
}

void Start::Set_Marker(int old_Marker, int new_Marker, int Nummer)
{
    const MarkerPlan plan = traceView.placeMarker(clampPosition(capture(), old_Marker),
                                                  clampPosition(capture(), new_Marker), static_cast<uint8_t>(Nummer));
    if (plan.erase)
        Samplebox->line(plan.erase->x, 0, plan.erase->x, TraceMapping::Height, colourOf(plan.erase->colour));
    if (plan.repaint)
        Draw_Daten(plan.repaint->X_Anfang, plan.repaint->X_Ende);
    if (plan.draw)
        Samplebox->line(plan.draw->x, 0, plan.draw->x, TraceMapping::Height, colourOf(plan.draw->colour));
}

void Start::Show_Messwerte()
{
    const Messwerte m = readoutTexts(capture(), view(), B_Auto->isChecked(), locale());

    Slider->scale(m.overviewWidth, 8);
    Slider->clear();
    for (const OverviewBox& box : m.overviewBoxes)
        Slider->box(box.x1, 0, box.x2, 8, colourOf(box.colour));
    setStatusColour(QColor(0, 255, 0));

    Position->setText(m.Position);
    Takte->setText(m.Takte);
    Delta->setText(m.Delta);
    Frequenz->setText(m.Frequenz);
    if (m.Delta_Einheit)
        Delta_Einheit->setText(*m.Delta_Einheit);
    if (m.Frequenz_Einheit)
        Frequenz_Einheit->setText(*m.Frequenz_Einheit);

    const struct {
        const MarkReadout& values;
        QLineEdit* dez;
        QLineEdit* hex;
        QLineEdit* bin;
        QLineEdit* pos;
    } marks[] = {{m.T, T_Dez, T_Hex, T_Bin, T_Pos},
                 {m.C_1, C_1_Dez, C_1_Hex, C_1_Bin, C_1_Pos},
                 {m.C_2, C_2_Dez, C_2_Hex, C_2_Bin, C_2_Pos}};
    for (const auto& mark : marks) {
        mark.dez->setText(mark.values.Dez);
        mark.hex->setText(mark.values.Hex);
        mark.bin->setText(mark.values.Bin);
        mark.pos->setText(mark.values.Pos);
    }

    if (m.Trigger_Anzahl) {
        view().Trigger_Anzahl = *m.Trigger_Anzahl;
        B_Trigger_Anzahl->setText(QString::number(view().Trigger_Anzahl));
    }
}

void Start::Kanal_Click(int n)
{
    Kanaltext[n]->setVisible(Kanal[n]->isChecked());
    Update_View();
}

void Start::B_Kanal_alle_Click()
{
    // The boxes' own handling runs for each change but must not redraw eight
    // times: the traces are drawn once at the end.
    const bool anzeige = view().Flag_Anzeige;
    view().Flag_Anzeige = false;
    const bool show = B_Kanal_alle->text() == QLatin1String("SET");
    for (int n = 0; n < 8; ++n) {
        Kanal[n]->setChecked(show);
        Kanaltext[n]->setVisible(show);
    }
    B_Kanal_alle->setText(show ? QStringLiteral("CLR") : QStringLiteral("SET"));
    view().Flag_Anzeige = anzeige;
    Update_View();
}

void Start::Decode_Daten(double X, double Y)
{
    // Element indexes of the label array end at 32767: further clicks place nothing.
    if (view().Decode_Anzahl > INT16_MAX)
        return;
    const int channel = annotationChannel(Y);
    auto* label = new QLabel(Samplebox);
    label->setObjectName(QStringLiteral("Decodewert(%1)").arg(view().Decode_Anzahl));
    label->setFont(Decodewert0->font());
    label->setPalette(Decodewert0->palette());
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->setText(Decodewert0->text());
    // A press far outside the area (a synthetic one: the mouse cannot get there)
    // would put the label beyond int's range. Anywhere outside the area hides it
    // alike, so it is held one area width beside it.
    const double reach = Samplebox->width();
    const double left = std::clamp(Samplebox->toPixel(X, 0).x(), -reach, 2 * reach);
    label->setGeometry(qRound(left), Kanaltext[channel]->y(), Decodewert0->width(), Decodewert0->height());
    label->show();
    ++view().Decode_Anzahl;
}

void Start::Samplebox_MouseDown(int button, double X, double Y)
{
    if (!capture().Flag_Daten)
        return;
    const int32_t p = TraceMapping::of(capture(), view()).sampleAtX(X);
    if (button == 1)
        Set_Marker(view().Marker1_Pos, p, 1);
    else if (button == 2)
        Set_Marker(view().Marker2_Pos, p, 2);
    else if (button == 4)
        Decode_Daten(X, Y);
    Show_Messwerte();
    measurementsFollowView();
}

void Start::Slider_MouseDown(int button, double X)
{
    if (button != 1)
        return;
    centreOnOverviewClick(capture(), view(), X);
    Update_View();
}

void Start::B_Zoom0_Click()
{
    if (zoomOut(view()))
        Update_View();
}

void Start::B_Zoom1_Click()
{
    if (zoomIn(capture(), view()))
        Update_View();
}

void Start::B_ZoomX_Click()
{
    zoomOnMarks(capture(), view());
    Update_View();
}

void Start::B_For_Click()
{
    if (scrollForward(capture(), view()))
        Update_View();
}

void Start::B_Rev_Click()
{
    if (scrollBack(capture(), view()))
        Update_View();
}
