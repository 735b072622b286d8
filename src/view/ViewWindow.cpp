/*
 * Moves and sizes the visible window by changing two fields of the capture state: Anzeige_Pos, the
 * centre, and Zoom, which divides Sample_Anzahl into the window width. Zooming and overview clicks
 * may leave the window past an end of the capture; Update_View_Window then pushes it back, stores
 * the corrected centre and returns the samples to draw.
 */
#include "view/ViewWindow.h"

#include "core/Rounding.h"
#include "view/PositionRounding.h"
#include "view/TraceMapping.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <utility>

DrawRange Update_View_Window(CaptureState& state)
{
    const int count = state.Sample_Anzahl;
    const TraceMapping mapping = TraceMapping::of(state);
    const int b = mapping.b;
    const int h = b / 2;
    int centre = state.Anzeige_Pos;
    DrawRange range{mapping.W, centre + h};
    if (range.X_Anfang < 0) {
        range.X_Anfang = 0;
        centre = h - 1;
        range.X_Ende = centre + h;
    }
    // With 1000 samples at zoom 10 (b = 100, h = 50), centre 980 would end at 1030, so the window
    // becomes 900 to 999 with centre 949.
    if (range.X_Ende > count - 1) {
        range.X_Anfang = count - b;
        centre = h + count - b - 1;
        range.X_Ende = centre + h;
    }
    state.Anzeige_Pos = clampToInt16(centre);
    return range;
}

bool zoomOut(CaptureState& state)
{
    if (state.Zoom <= 1)
        return false;
    // Zoom is at least 2 here, so the result stays at 1 or more; ties go to even, so 5 becomes 2.
    state.Zoom = clampToInt16(roundHalfEven(state.Zoom / 2.0));
    return true;
}

bool zoomIn(CaptureState& state)
{
    const int zoom = effectiveZoom(state);
    if (state.Puffer_Groesse / zoom <= 64)
        return false;
    state.Zoom = clampToInt16(2 * zoom);
    return true;
}

namespace {

/// The two marks "||" zooms on, or nothing when no marker is placed.
std::optional<std::pair<int, int>> zoomPair(const CaptureState& state)
{
    const int m1 = state.Marker1_Pos;
    const int m2 = state.Marker2_Pos;
    // Position 0 counts as not placed. Two markers on the same sample fall through to marker 1 and
    // the trigger.
    if (m1 != 0 && m2 != 0 && m1 != m2)
        return std::pair{m1, m2};
    if (m1 != 0)
        return std::pair{m1, int(state.Trigger_Pos)};
    if (m2 != 0)
        return std::pair{m2, int(state.Trigger_Pos)};
    return std::nullopt;
}

}  // namespace

void zoomOnMarks(CaptureState& state)
{
    const auto pair = zoomPair(state);
    // A pair at distance 0 (a marker loaded onto the trigger from a file) has
    // no zoom to fit: doubling a zero distance would never end.
    if (pair && pair->first != pair->second) {
        const auto [a, c] = *pair;
        long long distance = std::abs(a - c);
        // Must come before the loop, which doubles `distance`. Marks 100 and 200 in 1000 samples
        // give centre 150, then zoom 8: a window of 125 samples.
        state.Anzeige_Pos = clampToInt16(roundHalfEven(std::min(a, c) + distance / 2.0));
        long long zoom = 1;
        while (static_cast<double>(state.Sample_Anzahl) / distance > 2) {
            zoom *= 2;
            distance *= 2;
        }
        state.Zoom = clampToInt16(zoom);
    }
    capZoom(state);
}

void capZoom(CaptureState& state)
{
    const double cap = state.Puffer_Groesse / 64.0;
    // The lower limit of 1 matters for small buffers, where the cap rounds to 0.
    if (state.Zoom > cap)
        state.Zoom = clampToInt16(std::max(1LL, roundHalfEven(cap)));
}

bool scrollForward(CaptureState& state)
{
    if (!state.Flag_Daten)
        return false;
    const double halfWindow = double(state.Sample_Anzahl) / effectiveZoom(state) / 2;
    const long long centre = roundHalfEven(halfWindow + state.Anzeige_Pos);
    // A step that would overshoot is refused whole, leaving the centre unchanged: with 1000
    // samples at zoom 10, 900 moves to 950, but 949 stays.
    if (roundHalfEven(halfWindow + centre) > state.Sample_Anzahl)
        return false;
    state.Anzeige_Pos = clampToInt16(centre);
    return true;
}

bool scrollBack(CaptureState& state)
{
    if (!state.Flag_Daten)
        return false;
    const double halfWindow = double(state.Sample_Anzahl) / effectiveZoom(state) / 2;
    const long long centre = roundHalfEven(state.Anzeige_Pos - halfWindow);
    if (roundHalfEven(centre - halfWindow + 1) < 0)
        return false;
    state.Anzeige_Pos = clampToInt16(centre);
    return true;
}

void centreOnOverviewClick(CaptureState& state, double X)
{
    state.Anzeige_Pos = roundToPosition(X);
}
