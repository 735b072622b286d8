#pragma once

#include "analysis/Glitches.h"
#include "core/Capture.h"
#include "view/PixelRuns.h"
#include "view/SurfaceScale.h"
#include "view/TraceSegments.h"
#include "view/ViewState.h"

#include <cstdint>

/// The colour of a glitch mark, as the trace area's image holds it (magenta:
/// no trace, marker or trigger line uses it).
inline constexpr uint32_t GlitchMarkPixel = 0xFFFF00FFu;

/// The pixel rows `top` to `bottom` (both included) that hold the marks of one channel.
struct MarkRows {
    int top = 0;
    int bottom = 0;
};

/// The rows just above the high line of `channel` (0 … 7): between the
/// channel's trace and the low line of the channel above it, so a mark never
/// covers a pixel of a trace.
MarkRows glitchMarkRows(int channel, const SurfaceScale& scale);

/// The marks of the glitches of the shown channels inside the view's window,
/// as runs to write over the traces: each over the pixel columns of its
/// samples and at least one column wide, so that a single sample stays
/// visible at every zoom.
PixelRuns glitchMarkPixels(const GlitchList& glitches, const Capture& capture, const ViewState& view,
                           const ChannelSelection& shown, const SurfaceScale& scale);
