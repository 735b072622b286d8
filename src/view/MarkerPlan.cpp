#include "view/MarkerPlan.h"
#include "core/Rounding.h"

#include "view/TraceMapping.h"

namespace {

/// The number of samples repainted on either side of an erased marker line.
constexpr int RepaintReach = 20;

/// Whether a marker may stand at a sample: not on the trigger and not on the
/// other marker.
bool isFreeFor(const Capture& capture, const ViewState& view, int32_t position, uint8_t Nummer)
{
    const int32_t otherMarker = Nummer == 1 ? view.Marker2_Pos : view.Marker1_Pos;
    return position != capture.Trigger_Pos && position != otherMarker;
}

}  // namespace

MarkerPlan markerPlan(const Capture& capture, const ViewState& view, int32_t old_Marker, int32_t new_Marker,
                      uint8_t Nummer)
{
    MarkerPlan plan;
    plan.Nummer = Nummer;
    if (Nummer != 1 && Nummer != 2)
        return plan;
    const TraceMapping mapping = TraceMapping::of(capture, view);
    if (old_Marker != 0) {
        plan.erase = MarkLine{mapping.xOf(old_Marker), ViewColour::Black};
        plan.repaint = DrawRange{old_Marker - RepaintReach, old_Marker + RepaintReach};
    }
    if (new_Marker == 0)
        return plan;
    if (new_Marker == old_Marker || !isFreeFor(capture, view, new_Marker, Nummer)) {
        plan.storedPosition = 0;
        return plan;
    }
    plan.draw = MarkLine{mapping.xOf(new_Marker), Nummer == 1 ? ViewColour::Green : ViewColour::Cyan};
    plan.storedPosition = new_Marker;
    return plan;
}
