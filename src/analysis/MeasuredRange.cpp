/*
 * Picks the samples to measure: the whole capture unless both markers are set, else the sorted
 * marker span clamped to the capture.
 */
#include "analysis/MeasuredRange.h"

#include "view/ViewState.h"

#include <algorithm>

MeasuredRange measuredRange(const Capture& capture, const ViewState& view)
{
    if (view.Marker1_Pos == 0 || view.Marker2_Pos == 0)
        return {SampleRange::whole(capture), false};
    const int from = std::min(view.Marker1_Pos, view.Marker2_Pos);
    const int to = std::max(view.Marker1_Pos, view.Marker2_Pos);
    return {SampleRange{from, to}.clampedTo(capture), true};
}
