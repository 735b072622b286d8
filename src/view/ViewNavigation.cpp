/*
 * Turns wheel and drag input into a new zoom and centre sample. The current window comes from
 * TraceMapping, and a new centre goes into Anzeige_Pos held at the capture's position limits.
 * Zooming about the pointer looks up the sample there, changes the zoom, then searches for the
 * centre that brings the sample back under it.
 */
#include "view/ViewNavigation.h"

#include "core/Rounding.h"
#include "view/PositionRounding.h"
#include "view/TraceMapping.h"
#include "view/ViewWindow.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

/// The centre whose window starts at `windowStart`, or as close to it as the
/// rounding of the window start allows (for an odd width it only reaches every
/// other sample).
int32_t centreForWindowStart(const Capture& capture, ViewState& view, long long windowStart)
{
    const int b = TraceMapping::of(capture, view).b;
    const long long guess = static_cast<long long>(std::floor(windowStart + b / 2.0 - 1));
    int32_t best = clampPosition(capture, guess);
    long long bestMiss = -1;
    // Rounding can put the estimate one sample off, so its neighbours are tried too. Each trial
    // overwrites Anzeige_Pos and the last one stays there, so the caller must store the returned
    // centre.
    for (long long centre = guess - 1; centre <= guess + 1; ++centre) {
        view.Anzeige_Pos = clampPosition(capture, centre);
        const long long miss = std::llabs(TraceMapping::of(capture, view).W - windowStart);
        if (bestMiss < 0 || miss < bestMiss) {
            best = view.Anzeige_Pos;
            bestMiss = miss;
        }
    }
    return best;
}

}  // namespace

std::optional<int> sampleUnderPointer(const Capture& capture, const ViewState& view, double X)
{
    if (!capture.Flag_Daten || !std::isfinite(X))
        return std::nullopt;
    const double position = TraceMapping::of(capture, view).W + std::floor(X);
    if (position < 0 || position >= capture.Sample_Anzahl)
        return std::nullopt;
    return static_cast<int>(position);
}

bool zoomAbout(const Capture& capture, ViewState& view, double pointerFraction, bool in)
{
    // Looked up before the zoom step, because the step changes the window start and width it
    // depends on.
    const std::optional<int> sample
        = sampleUnderPointer(capture, view, pointerFraction * TraceMapping::of(capture, view).width());
    if (!(in ? zoomIn(capture, view) : zoomOut(view)))
        return false;
    if (!sample)
        return true;
    // The column of the sample must hold the pointer: sample <= W + X' < sample + 1.
    const double newX = pointerFraction * TraceMapping::of(capture, view).width();
    // For sample 100 and newX 12.5 the start is ceil(87.5) = 88, which puts the pointer at 100.5,
    // inside the sample's column.
    view.Anzeige_Pos = centreForWindowStart(capture, view, static_cast<long long>(std::ceil(*sample - newX)));
    return true;
}

bool scrollByTenths(const Capture& capture, ViewState& view, int steps)
{
    if (!capture.Flag_Daten)
        return false;
    // A window of 4 samples gives 0.4, which rounds to 0; without the minimum the wheel would not
    // move it.
    const long long tenth = std::max(1LL, roundHalfEven(TraceMapping::of(capture, view).b / 10.0));
    view.Anzeige_Pos = clampPosition(capture, view.Anzeige_Pos + steps * tenth);
    return true;
}

bool dragView(const Capture& capture, ViewState& view, int32_t startCentre, double draggedSamples)
{
    if (!capture.Flag_Daten)
        return false;
    view.Anzeige_Pos = roundToPosition(capture, startCentre - draggedSamples);
    return true;
}
