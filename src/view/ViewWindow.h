#pragma once

#include "core/Capture.h"
#include "view/TraceSegments.h"
#include "view/ViewState.h"

/// The window of a full redraw (`Update_View`): b samples centred on
/// Anzeige_Pos, pushed back inside the capture when it reaches past either end.
/// Corrects Anzeige_Pos to the centre of the window actually shown. For an odd
/// b the window holds b or b - 1 samples, depending on the rounding.
DrawRange updateViewWindow(const Capture& capture, ViewState& view);

/// "-" (B_Zoom0): halves Zoom, rounded ties to even, while it is above 1.
/// Returns whether Zoom changed; an unchanged zoom needs no redraw.
bool zoomOut(ViewState& view);

/// "+" (B_Zoom1): doubles Zoom while Puffer_Groesse \ Zoom is above 64.
/// Returns whether Zoom changed; an unchanged zoom needs no redraw.
bool zoomIn(const Capture& capture, ViewState& view);

/// "||" (B_ZoomX): centres the view on a pair of marks (M1 and M2, else M1 and
/// the trigger, else M2 and the trigger) and picks the largest power-of-two zoom
/// whose window is still wider than their distance; then caps Zoom as
/// `capZoom` does. The view is always redrawn.
void zoomOnMarks(const Capture& capture, ViewState& view);

/// Holds Zoom at Puffer_Groesse / 64 rounded, never below 1, so that the
/// window shows about 60 samples or more. "||" ends with it.
void capZoom(const Capture& capture, ViewState& view);

/// The largest zoom "+" reaches from 1 for the capture's module: 128 for the
/// 4000-sample module (4200 \ 64 is still above 64), and never below 1.
int32_t largestZoomIn(const Capture& capture);

/// Holds a loaded capture file's zoom at the largest zoom the program reaches
/// for the capture's module, by "+" (`largestZoomIn`) or by "||" (`capZoom`'s
/// cap, above it on the 16k and 32k modules): a file may hold any zoom, and
/// one of half the sample count or more would leave the window empty, while
/// every zoom the program itself reaches comes back as saved.
void capLoadedZoom(const Capture& capture, ViewState& view);

/// ">" (B_For): moves Anzeige_Pos forward by half a window, unless there is no
/// aligned capture (Flag_Daten) or the step would not fit completely.
/// Returns whether the step was taken (then the view is redrawn).
bool scrollForward(const Capture& capture, ViewState& view);

/// "<" (B_Rev): moves Anzeige_Pos back by half a window; as `scrollForward`.
bool scrollBack(const Capture& capture, ViewState& view);

/// A left click on the overview strip at X (in sample indexes, 0 to
/// Sample_Anzahl) centres the view there.
void centreOnOverviewClick(const Capture& capture, ViewState& view, double X);
