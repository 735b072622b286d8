#include "ViewWalk.h"

#include "FuzzCheck.h"
#include "decode/SpiDecoder.h"
#include "acquisition/EdgeSearch.h"
#include "view/MarkerPlan.h"
#include "view/Messwerte.h"
#include "view/TraceMapping.h"
#include "view/ViewWindow.h"

#include <QLocale>

#include <algorithm>

namespace {

const QLocale& german()
{
    static const QLocale locale(QLocale::German, QLocale::Germany);
    return locale;
}

/// The traces at both ends of the window, where the buffer's ends and the
/// area's margins lie. The samples between are drawn alike, and drawing them
/// all would cost a pass over up to 32000 samples per redraw.
void drawTraceEnds(const ViewedCapture& state, const ChannelSelection& shown, const DrawRange& range)
{
    constexpr int endSamples = 32;
    const int width = TraceMapping::of(state.capture, state.view).width();
    const DrawRange ends[] = {{range.X_Anfang, std::min(range.X_Ende, range.X_Anfang + endSamples - 1)},
                              {std::max(range.X_Anfang, range.X_Ende - endSamples + 1), range.X_Ende}};
    for (const DrawRange& end : ends) {
        for (const TraceSegment& line : traceSegments(state.capture, state.view, shown, end.X_Anfang, end.X_Ende))
            fuzzCheck(line.x1 >= 0 && line.x2 <= width, "a trace line lies inside the trace area");
    }
}

void placeMarker(ViewedCapture& state, const ChannelSelection& shown, int16_t oldMarker, int16_t newMarker,
                 uint8_t number)
{
    const MarkerPlan plan = markerPlan(state.capture, state.view, oldMarker, newMarker, number);
    if (plan.repaint)
        traceSegments(state.capture, state.view, shown, plan.repaint->X_Anfang, plan.repaint->X_Ende);
    storeMarker(state, plan);
}

/// `Update_View`.
void redraw(ViewedCapture& state, const ChannelSelection& shown, bool autoRepeat)
{
    if (state.view.Flag_Anzeige && state.capture.Flag_Daten) {
        const DrawRange range = updateViewWindow(state.capture, state.view);
        if (state.capture.Sample_Anzahl > 0) {
            fuzzCheck(range.X_Anfang >= 0 && range.X_Anfang <= range.X_Ende && range.X_Ende < state.capture.Sample_Anzahl,
                      "the redrawn window holds samples of the capture");
        }
        drawTraceEnds(state, shown, range);
        readoutTexts(state.capture, state.view, autoRepeat, german());
    }
    placeMarker(state, shown, 0, state.view.Marker1_Pos, 1);
    placeMarker(state, shown, 0, state.view.Marker2_Pos, 2);
}

SpiRequest spiRequest(FuzzedDataProvider& choices)
{
    SpiRequest request;
    request.start = choices.PickValueInArray({SpiStartMark::Trigger, SpiStartMark::Marker1, SpiStartMark::Marker2});
    request.mode = choices.ConsumeIntegralInRange(0, 3);
    // -1 is "no channel".
    request.masks.sck = spiChannelMask(choices.ConsumeIntegralInRange(-1, 7));
    request.masks.mosi = spiChannelMask(choices.ConsumeIntegralInRange(-1, 7));
    request.masks.miso = spiChannelMask(choices.ConsumeIntegralInRange(-1, 7));
    return request;
}

/// One thing a user does to the view; redraws where the window redraws.
void userStep(ViewedCapture& state, const ChannelSelection& shown, bool autoRepeat, FuzzedDataProvider& choices)
{
    switch (choices.ConsumeIntegralInRange(0, 8)) {
    case 0:
        if (zoomIn(state.capture, state.view))
            redraw(state, shown, autoRepeat);
        break;
    case 1:
        if (zoomOut(state.view))
            redraw(state, shown, autoRepeat);
        break;
    case 2:
        zoomOnMarks(state.capture, state.view);
        redraw(state, shown, autoRepeat);
        break;
    case 3:
        if (scrollForward(state.capture, state.view))
            redraw(state, shown, autoRepeat);
        break;
    case 4:
        if (scrollBack(state.capture, state.view))
            redraw(state, shown, autoRepeat);
        break;
    case 5:
        centreOnOverviewClick(state.capture, state.view, choices.ConsumeFloatingPoint<double>());
        redraw(state, shown, autoRepeat);
        break;
    case 6:
    case 7: {
        // A left or right click in the trace area at X.
        const double X = choices.ConsumeFloatingPoint<double>();
        if (!state.capture.Flag_Daten)
            break;
        const int16_t p = TraceMapping::of(state.capture, state.view).sampleAtX(X);
        if (choices.ConsumeBool())
            placeMarker(state, shown, state.view.Marker1_Pos, p, 1);
        else
            placeMarker(state, shown, state.view.Marker2_Pos, p, 2);
        readoutTexts(state.capture, state.view, autoRepeat, german());
        break;
    }
    default:
        decodeSpi(state.capture, {state.view.Marker1_Pos, state.view.Marker2_Pos}, spiRequest(choices));
        break;
    }
}

}  // namespace

void walkView(ViewedCapture& state, const ChannelSelection& shown, FuzzedDataProvider& choices)
{
    const bool autoRepeat = choices.ConsumeBool();
    redraw(state, shown, autoRepeat);
    for (int step = 0; step < 16 && choices.remaining_bytes() > 0; ++step)
        userStep(state, shown, autoRepeat, choices);
    state.capture.Trigger_Pos = Find_Edge(state.capture, state.capture.Trigger_Pos, choices.ConsumeIntegral<uint8_t>(),
                                  choices.ConsumeIntegralInRange<uint8_t>(0, 1));
    redraw(state, shown, autoRepeat);
}
