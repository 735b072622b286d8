/*
 * Keeps the centre and the zoom of the view consistent with the capture. The zoom and scroll
 * functions only change Zoom and Anzeige_Pos; updateViewWindow then turns both into the sample
 * range to draw and writes back a corrected centre. Zooms are limited by the buffer size, and
 * half-window scrolls are refused when they would not fit.
 */
#include "view/ViewWindow.h"

#include "core/Rounding.h"
#include "view/PositionRounding.h"
#include "view/TraceMapping.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <utility>

DrawRange updateViewWindow(const Capture& capture, ViewState& view)
{
    const int count = capture.Sample_Anzahl;
    const TraceMapping mapping = TraceMapping::of(capture, view);
    const int b = mapping.b;
    const int h = b / 2;
    int centre = view.Anzeige_Pos;
    DrawRange range{mapping.W, centre + h};
    // With b = 100 the centre becomes 49 and the range 0 to 99.
    if (range.X_Anfang < 0) {
        range.X_Anfang = 0;
        centre = h - 1;
        range.X_Ende = centre + h;
    }
    // Checked after the lower end, on the range already corrected. With 4000 samples and b = 100
    // the range becomes 3900 to 3999 around centre 3949.
    if (range.X_Ende > count - 1) {
        range.X_Anfang = count - b;
        centre = h + count - b - 1;
        range.X_Ende = centre + h;
    }
    view.Anzeige_Pos = clampPosition(capture, centre);
    return range;
}

bool zoomOut(ViewState& view)
{
    if (view.Zoom <= 1)
        return false;
    // Zoom 3 gives 1.5 and so 2, and 5 gives 2.5 and also 2; from 2 upwards the result never falls
    // below 1.
    view.Zoom = clampToInt32(roundHalfEven(view.Zoom / 2.0));
    return true;
}

bool zoomIn(const Capture& capture, ViewState& view)
{
    const int zoom = effectiveZoom(view);
    if (capture.Puffer_Groesse / zoom <= 64)
        return false;
    // Doubled in 64 bits, so a large zoom reaches the clamp without overflowing.
    view.Zoom = clampPosition(capture, 2LL * zoom);
    return true;
}

namespace {

/// The two marks "||" zooms on, or nothing when no marker is placed.
std::optional<std::pair<int, int>> zoomPair(const Capture& capture, const ViewState& view)
{
    const int m1 = view.Marker1_Pos;
    const int m2 = view.Marker2_Pos;
    if (m1 != 0 && m2 != 0 && m1 != m2)
        return std::pair{m1, m2};
    // Also taken when both markers stand on the same sample, since that pair has no distance.
    if (m1 != 0)
        return std::pair{m1, int(capture.Trigger_Pos)};
    if (m2 != 0)
        return std::pair{m2, int(capture.Trigger_Pos)};
    return std::nullopt;
}

}  // namespace

void zoomOnMarks(const Capture& capture, ViewState& view)
{
    const auto pair = zoomPair(capture, view);
    // A pair at distance 0 (a marker loaded onto the trigger from a file) has
    // no zoom to fit: doubling a zero distance would never end.
    if (pair && pair->first != pair->second) {
        const auto [a, c] = *pair;
        long long distance = std::abs(a - c);
        view.Anzeige_Pos = clampPosition(capture, roundHalfEven(std::min(a, c) + distance / 2.0));
        long long zoom = 1;
        // With 4000 samples and a distance of 300 the doubled distance runs 600, 1200, 2400, and
        // the loop ends at zoom 8: a window of 500 samples, where zoom 16 would leave 250.
        while (static_cast<double>(capture.Sample_Anzahl) / distance > 2) {
            zoom *= 2;
            distance *= 2;
        }
        view.Zoom = clampPosition(capture, zoom);
    }
    capZoom(capture, view);
}

void capZoom(const Capture& capture, ViewState& view)
{
    const double cap = capture.Puffer_Groesse / 64.0;
    // A buffer of 4200 gives 65.625, so a higher zoom becomes 66. For a very small buffer the cap
    // rounds to 0, which the minimum of 1 prevents.
    if (view.Zoom > cap)
        view.Zoom = clampPosition(capture, std::max(1LL, roundHalfEven(cap)));
}

int32_t largestZoomIn(const Capture& capture)
{
    ViewState view;
    int32_t before = 0;
    // A zoom held at the limit of its positions stops the doubling as well.
    do {
        before = view.Zoom;
    } while (zoomIn(capture, view) && view.Zoom != before);
    return view.Zoom;
}

void capLoadedZoom(const Capture& capture, ViewState& view)
{
    // Starting from the highest zoom the capture's positions can hold makes capZoom return its
    // cap.
    ViewState zoomedOnMarks;
    zoomedOnMarks.Zoom = clampPosition(capture, INT32_MAX);
    capZoom(capture, zoomedOnMarks);
    view.Zoom = std::min(view.Zoom, std::max(largestZoomIn(capture), zoomedOnMarks.Zoom));
}

bool scrollForward(const Capture& capture, ViewState& view)
{
    if (!capture.Flag_Daten)
        return false;
    const double halfWindow = double(capture.Sample_Anzahl) / effectiveZoom(view) / 2;
    const long long centre = roundHalfEven(halfWindow + view.Anzeige_Pos);
    // With 4000 samples at zoom 4 half a window is 500: from 3000 the view moves to 3500 and ends
    // at 4000, while from 3100 it would end at 4100 and stays.
    if (roundHalfEven(halfWindow + centre) > capture.Sample_Anzahl)
        return false;
    view.Anzeige_Pos = clampPosition(capture, centre);
    return true;
}

bool scrollBack(const Capture& capture, ViewState& view)
{
    if (!capture.Flag_Daten)
        return false;
    const double halfWindow = double(capture.Sample_Anzahl) / effectiveZoom(view) / 2;
    const long long centre = roundHalfEven(view.Anzeige_Pos - halfWindow);
    // The 1 matches the leftmost centre of updateViewWindow, h - 1: with half a window of 500, a
    // step to 499 is still taken.
    if (roundHalfEven(centre - halfWindow + 1) < 0)
        return false;
    view.Anzeige_Pos = clampPosition(capture, centre);
    return true;
}

void centreOnOverviewClick(const Capture& capture, ViewState& view, double X)
{
    view.Anzeige_Pos = roundToPosition(capture, X);
}
