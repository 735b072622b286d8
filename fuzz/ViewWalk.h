#pragma once

#include "view/TraceSegments.h"

#include <fuzzer/FuzzedDataProvider.h>

class TraceView;

/// What a capture in memory reaches once it is shown, run as the window runs
/// it but without widgets: the redraw (its window, the traces at its ends,
/// both markers, the readouts), then up to `steps` user steps chosen by
/// `choices` (zoom, scroll, a click on the overview strip or the trace area).
///
/// Stops the run when a redraw's window leaves the capture or is empty, or a
/// trace line leaves the trace area.
void walkView(TraceView& view, const ChannelSelection& shown, FuzzedDataProvider& choices, int steps = 16);
