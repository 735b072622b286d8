#pragma once

#include <cstdint>

/// What the view shows of a capture: where it is centred, how far it is zoomed,
/// the two markers and what the readouts count. Held by the window's
/// `TraceView`; the view's functions take it beside the capture they draw.
///
/// Positions are sample indexes. For a module's capture they are 16-bit signed
/// as the module's firmware counts them: arithmetic on them is done in `int`
/// and stored through `clampPosition`, which holds them at the 16-bit limits.
/// A capture longer than 16 bits can count (an import) has 32-bit positions
/// and zoom (see PositionRounding.h).
struct ViewState {
    int32_t Anzeige_Pos = 0;     ///< sample index at the centre of the view
    int32_t Zoom = 1;            ///< the view shows Sample_Anzahl / Zoom samples; at least 1
    int32_t Marker1_Pos = 0;     ///< sample index of marker 1, 0 = not placed
    int32_t Marker2_Pos = 0;     ///< sample index of marker 2, 0 = not placed
    bool Flag_Anzeige = false;   ///< the view may draw traces
    int16_t Trigger_Anzahl = 0;  ///< readout refreshes counted in the current auto run
    int32_t Decode_Anzahl = 1;   ///< index of the next annotation label to create

    /// A start resets the view: zoom 1, both markers removed, traces may be drawn.
    void resetForStart()
    {
        Zoom = 1;
        Marker1_Pos = 0;
        Marker2_Pos = 0;
        Flag_Anzeige = true;
    }
};
