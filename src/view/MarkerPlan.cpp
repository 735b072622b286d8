#include "view/MarkerPlan.h"

#include "view/TraceMapping.h"

namespace {

/// The number of samples repainted on either side of an erased marker line.
constexpr int RepaintReach = 20;

/// Whether a marker may stand at a sample: not on the trigger and not on the
/// other marker.
bool isFreeFor(const CaptureState& state, int16_t position, uint8_t Nummer)
{
    const int16_t otherMarker = Nummer == 1 ? state.Marker2_Pos : state.Marker1_Pos;
    return position != state.Trigger_Pos && position != otherMarker;
}

}  // namespace

MarkerPlan Set_Marker_Plan(const CaptureState& state, int16_t old_Marker, int16_t new_Marker, uint8_t Nummer)
{
    MarkerPlan plan;
    plan.Nummer = Nummer;
    if (Nummer != 1 && Nummer != 2)
        return plan;
    const TraceMapping mapping = TraceMapping::of(state);
    if (old_Marker != 0) {
        plan.erase = MarkLine{mapping.xOf(old_Marker), ViewColour::Black};
        plan.repaint = DrawRange{old_Marker - RepaintReach, old_Marker + RepaintReach};
    }
    if (new_Marker == 0)
        return plan;
    if (new_Marker == old_Marker || !isFreeFor(state, new_Marker, Nummer)) {
        plan.storedPosition = 0;
        return plan;
    }
    plan.draw = MarkLine{mapping.xOf(new_Marker), Nummer == 1 ? ViewColour::Green : ViewColour::Cyan};
    plan.storedPosition = new_Marker;
    return plan;
}

void storeMarker(CaptureState& state, const MarkerPlan& plan)
{
    if (!plan.storedPosition)
        return;
    if (plan.Nummer == 1)
        state.Marker1_Pos = *plan.storedPosition;
    else if (plan.Nummer == 2)
        state.Marker2_Pos = *plan.storedPosition;
}
