#include "view/TraceMapping.h"

#include "core/Rounding.h"
#include "view/PositionRounding.h"

#include <algorithm>

int effectiveZoom(const CaptureState& state)
{
    return std::max<int>(state.Zoom, 1);
}

TraceMapping TraceMapping::of(const CaptureState& state)
{
    TraceMapping mapping;
    mapping.b = state.Sample_Anzahl / effectiveZoom(state);
    // b / 2 is a real division here: for an odd b the centre falls between two
    // samples and the rounding decides which side the window starts on.
    mapping.W = static_cast<int>(roundHalfEven(state.Anzeige_Pos - mapping.b / 2.0 + 1));
    return mapping;
}

int16_t TraceMapping::sampleAtX(double X) const
{
    return clampToInt16(W + static_cast<long long>(roundToPosition(X)));
}
