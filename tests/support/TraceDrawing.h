#pragma once

#include "view/TraceColumns.h"
#include "view/TracePixels.h"
#include "view/TraceSegments.h"
#include "window/DrawSurface.h"

/// The traces of a range of samples as the window draws them: the column
/// summary written into the surface's rows.
inline void drawFromColumns(DrawSurface& surface, const Capture& capture, const ViewState& view,
                            const ChannelSelection& shown, DrawRange range, const EdgeSummary* summary = nullptr)
{
    const SurfaceScale scale = surface.pixelScale();
    surface.writePixels(tracePixels(traceColumns(capture, view, range.X_Anfang, range.X_Ende, scale, summary), shown,
                                    scale, surface.blankPixel()));
}

inline void drawFromColumns(DrawSurface& surface, const ViewedCapture& state, const ChannelSelection& shown,
                            DrawRange range, const EdgeSummary* summary = nullptr)
{
    drawFromColumns(surface, state.capture, state.view, shown, range, summary);
}

/// The traces of a range of samples as `Draw_Daten` describes them: a line
/// per sample and channel, the reference for tests and benchmarks.
inline void drawLiterally(DrawSurface& surface, const ViewedCapture& state, const ChannelSelection& shown,
                          DrawRange range)
{
    surface.lines(traceSegments(state.capture, state.view, shown, range.X_Anfang, range.X_Ende));
}
