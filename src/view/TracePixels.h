#pragma once

#include "view/PixelRuns.h"
#include "view/SurfaceScale.h"
#include "view/TraceColumns.h"
#include "view/TraceSegments.h"

#include <optional>

/// The pixels the per-sample drawing leaves on the trace area in `columns`,
/// as runs to copy into the surface's rows: for each shown channel its high
/// row, the rows between its levels and its low row (TraceColumns says which
/// pixel takes which colour).
///
/// Pixels the drawing would leave as they are stay out of the runs, so the
/// result can go onto any picture, as the repaint around a moved marker
/// needs. When the surface is known to be blank, `blankPixel` names its pixel:
/// those pixels are then written with it, and every row goes in one run.
///
/// The channels' rows must be apart: at least one pixel row per unit of y,
/// as on the trace area (401 pixels for 25 units).
PixelRuns tracePixels(const TraceColumns& columns, const ChannelSelection& shown, const SurfaceScale& scale,
                      std::optional<uint32_t> blankPixel);
