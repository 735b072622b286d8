#pragma once

#include "core/Capture.h"
#include "view/TraceSegments.h"
#include "view/ViewColour.h"
#include "view/ViewState.h"

#include <optional>

/// A mark line over the whole height of the trace area, from (x, 0) to (x, 25).
struct MarkLine {
    int x = 0;
    ViewColour colour = ViewColour::Black;

    friend bool operator==(const MarkLine&, const MarkLine&) = default;
};

/// What `Set_Marker` does, in this order: erase the old line, repaint the
/// traces of the samples around it, draw the new line, store the position.
struct MarkerPlan {
    uint8_t Nummer = 1;                     ///< 1 for marker 1, 2 for marker 2
    std::optional<MarkLine> erase;          ///< black line at old_Marker - W
    std::optional<DrawRange> repaint;       ///< traces to redraw: old_Marker - 20 to old_Marker + 20
    std::optional<MarkLine> draw;           ///< the marker's new line
    std::optional<int32_t> storedPosition;  ///< new Marker1_Pos / Marker2_Pos; nothing = unchanged
};

/// Decides a marker move. old_Marker is the marker's line now on the area (0 =
/// none), new_Marker the sample index asked for (0 = keep the stored position).
/// A new place moves the marker; its own place, the trigger or the other marker
/// removes it (stored 0). Marker 1 is green, marker 2 cyan.
MarkerPlan markerPlan(const Capture& capture, const ViewState& view, int32_t old_Marker, int32_t new_Marker,
                      uint8_t Nummer);
