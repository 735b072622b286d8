#include "ViewWalk.h"

#include "FuzzCheck.h"
#include "view/MarkerPlan.h"
#include "view/Messwerte.h"
#include "view/TraceMapping.h"
#include "view/TraceView.h"
#include "view/ViewWindow.h"

#include <QLocale>

#include <algorithm>

namespace {

const QLocale& german()
{
    // Built once, on first use, rather than for every readout.
    static const QLocale locale(QLocale::German, QLocale::Germany);
    return locale;
}

/// The traces at both ends of the window, where the buffer's ends and the
/// area's margins lie. The samples between are drawn alike and lie between the
/// ends' lines, and drawing them all would cost a pass over up to 32000 samples
/// per redraw. Four samples at each end hold the outermost level lines and the
/// first edges.
void drawTraceEnds(const TraceView& view, const ChannelSelection& shown, const DrawRange& range)
{
    constexpr int endSamples = 4;
    const int width = TraceMapping::of(view.capture(), view.viewState()).width();
    const DrawRange ends[] = {{range.X_Anfang, std::min(range.X_Ende, range.X_Anfang + endSamples - 1)},
                              {std::max(range.X_Anfang, range.X_Ende - endSamples + 1), range.X_Ende}};
    for (const DrawRange& end : ends) {
        for (const TraceSegment& line : traceSegments(view.capture(), view.viewState(), shown, end.X_Anfang, end.X_Ende))
            fuzzCheck(line.x1 >= 0 && line.x2 <= width, "a trace line lies inside the trace area");
    }
}

void placeMarker(TraceView& view, const ChannelSelection& shown, int16_t oldMarker, int16_t newMarker, uint8_t number)
{
    const MarkerPlan plan = view.placeMarker(oldMarker, newMarker, number);
    if (plan.repaint)
        traceSegments(view.capture(), view.viewState(), shown, plan.repaint->X_Anfang, plan.repaint->X_Ende);
}

/// `Update_View`.
void redraw(TraceView& view, const ChannelSelection& shown, bool autoRepeat)
{
    const Capture& capture = view.capture();
    ViewState& state = view.viewState();
    if (state.Flag_Anzeige && capture.Flag_Daten) {
        const DrawRange range = updateViewWindow(capture, state);
        if (capture.Sample_Anzahl > 0) {
            fuzzCheck(range.X_Anfang >= 0 && range.X_Anfang <= range.X_Ende && range.X_Ende < capture.Sample_Anzahl,
                      "the redrawn window holds samples of the capture");
        }
        drawTraceEnds(view, shown, range);
        readoutTexts(capture, state, autoRepeat, german());
    }
    placeMarker(view, shown, 0, state.Marker1_Pos, 1);
    placeMarker(view, shown, 0, state.Marker2_Pos, 2);
}

/// One thing a user does to the view; redraws where the window redraws.
void userStep(TraceView& view, const ChannelSelection& shown, bool autoRepeat, FuzzedDataProvider& choices)
{
    const Capture& capture = view.capture();
    ViewState& state = view.viewState();
    switch (choices.ConsumeIntegralInRange(0, 7)) {
    case 0:
        if (zoomIn(capture, state))
            redraw(view, shown, autoRepeat);
        break;
    case 1:
        if (zoomOut(state))
            redraw(view, shown, autoRepeat);
        break;
    case 2:
        zoomOnMarks(capture, state);
        redraw(view, shown, autoRepeat);
        break;
    case 3:
        if (scrollForward(capture, state))
            redraw(view, shown, autoRepeat);
        break;
    case 4:
        if (scrollBack(capture, state))
            redraw(view, shown, autoRepeat);
        break;
    case 5:
        centreOnOverviewClick(capture, state, choices.ConsumeFloatingPoint<double>());
        redraw(view, shown, autoRepeat);
        break;
    case 6:
    case 7: {
        // A left or right click in the trace area at X.
        const double X = choices.ConsumeFloatingPoint<double>();
        if (!capture.Flag_Daten)
            break;
        const int16_t p = TraceMapping::of(capture, state).sampleAtX(X);
        if (choices.ConsumeBool())
            placeMarker(view, shown, state.Marker1_Pos, p, 1);
        else
            placeMarker(view, shown, state.Marker2_Pos, p, 2);
        readoutTexts(capture, state, autoRepeat, german());
        break;
    }
    }
}

}  // namespace

void walkView(TraceView& view, const ChannelSelection& shown, FuzzedDataProvider& choices, int steps)
{
    const bool autoRepeat = choices.ConsumeBool();
    redraw(view, shown, autoRepeat);
    for (int step = 0; step < steps && choices.remaining_bytes() > 0; ++step)
        userStep(view, shown, autoRepeat, choices);
}
