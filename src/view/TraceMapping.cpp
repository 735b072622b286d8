#include "view/TraceMapping.h"

#include "core/Rounding.h"
#include "view/PositionRounding.h"

#include <algorithm>

int effectiveZoom(const ViewState& view)
{
    return std::max<int>(view.Zoom, 1);
}

TraceMapping TraceMapping::of(const Capture& capture, const ViewState& view)
{
    TraceMapping mapping;
    mapping.b = capture.Sample_Anzahl / effectiveZoom(view);
    // b / 2 is a real division here: for an odd b the centre falls between two
    // samples and the rounding decides which side the window starts on.
    mapping.W = static_cast<int>(roundHalfEven(view.Anzeige_Pos - mapping.b / 2.0 + 1));
    mapping.longPositions = hasLongPositions(capture);
    return mapping;
}

int32_t TraceMapping::sampleAtX(double X) const
{
    if (longPositions)
        return clampToInt32(W + static_cast<long long>(roundToPosition(X, INT32_MIN, INT32_MAX)));
    return clampToInt16(W + static_cast<long long>(roundToPosition(X)));
}
