#include "analysis/MeasuredRange.h"

#include "view/ViewState.h"

#include <algorithm>

MeasuredRange measuredRange(const Capture& capture, const ViewState& view)
{
    if (view.Marker1_Pos == 0 || view.Marker2_Pos == 0)
        return {SampleRange::whole(capture), false};
    const auto [from, to] = std::minmax<int>(view.Marker1_Pos, view.Marker2_Pos);
    return {SampleRange{from, to}.clampedTo(capture), true};
}
