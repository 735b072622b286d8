#pragma once

#include "core/Capture.h"
#include "view/ViewState.h"

/// Moving through a capture with the mouse wheel and by dragging. Positions
/// are in the trace area's user coordinates (x in samples from the window
/// start, see TraceMapping); the view's own rules (zoom limits, the window
/// pushed back inside the capture by Update_View) stay with ViewWindow.

/// The sample whose column holds x, or nothing outside the capture or without
/// an aligned capture.
std::optional<int> sampleUnderPointer(const Capture& capture, const ViewState& view, double X);

/// One step of "+" (`in`) or "-" that keeps the sample under the pointer where
/// it is. The pointer is given as a fraction of the area's width (0 at the left
/// edge, 1 at the right one); after the step that fraction of the width lies in
/// the sample's column again. Without an aligned capture only the zoom changes. Returns whether
/// Zoom changed; the view then needs a redraw, which keeps the window inside
/// the capture (so near its ends the sample may move).
bool zoomAbout(const Capture& capture, ViewState& view, double pointerFraction, bool in);

/// Scrolls by a tenth of the window (at least one sample): forward for a
/// positive `steps`, back for a negative one, `steps` times. The redraw
/// pushes the window back inside the capture. Returns false without an
/// aligned capture.
bool scrollByTenths(const Capture& capture, ViewState& view, int steps);

/// Moves the view with a drag: the centre is `startCentre` (Anzeige_Pos when
/// the drag began) less the distance dragged, in samples, so the picture
/// follows the pointer. Returns false without an aligned capture.
bool dragView(const Capture& capture, ViewState& view, int32_t startCentre, double draggedSamples);
