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
int16_t centreForWindowStart(CaptureState& state, long long windowStart)
{
    const int b = TraceMapping::of(state).b;
    const long long guess = static_cast<long long>(std::floor(windowStart + b / 2.0 - 1));
    int16_t best = clampToInt16(guess);
    long long bestMiss = -1;
    for (long long centre = guess - 1; centre <= guess + 1; ++centre) {
        state.Anzeige_Pos = clampToInt16(centre);
        const long long miss = std::llabs(TraceMapping::of(state).W - windowStart);
        if (bestMiss < 0 || miss < bestMiss) {
            best = state.Anzeige_Pos;
            bestMiss = miss;
        }
    }
    return best;
}

}  // namespace

std::optional<int> sampleUnderPointer(const CaptureState& state, double X)
{
    if (!state.Flag_Daten || !std::isfinite(X))
        return std::nullopt;
    const double position = TraceMapping::of(state).W + std::floor(X);
    if (position < 0 || position >= state.Sample_Anzahl)
        return std::nullopt;
    return static_cast<int>(position);
}

bool zoomAbout(CaptureState& state, double pointerFraction, bool in)
{
    const std::optional<int> sample = sampleUnderPointer(state, pointerFraction * TraceMapping::of(state).width());
    if (!(in ? zoomIn(state) : zoomOut(state)))
        return false;
    if (!sample)
        return true;
    // The column of the sample must hold the pointer: sample <= W + X' < sample + 1.
    const double newX = pointerFraction * TraceMapping::of(state).width();
    state.Anzeige_Pos = centreForWindowStart(state, static_cast<long long>(std::ceil(*sample - newX)));
    return true;
}

bool scrollByTenths(CaptureState& state, int steps)
{
    if (!state.Flag_Daten)
        return false;
    const long long tenth = std::max(1LL, roundHalfEven(TraceMapping::of(state).b / 10.0));
    state.Anzeige_Pos = clampToInt16(state.Anzeige_Pos + steps * tenth);
    return true;
}

bool dragView(CaptureState& state, int16_t startCentre, double draggedSamples)
{
    if (!state.Flag_Daten)
        return false;
    state.Anzeige_Pos = roundToPosition(startCentre - draggedSamples);
    return true;
}
