#pragma once

#include "core/Capture.h"
#include "view/EdgeSummary.h"
#include "view/SurfaceScale.h"
#include "view/ViewState.h"

#include <cstdint>
#include <vector>

/// What the per-sample drawing of a range of samples (`traceSegments`)
/// leaves in each pixel column of the trace area, as two bytes a column.
///
/// Within one column and one channel the last line drawn decides each pixel.
/// The last sample whose level line reaches into the column draws last there,
/// so its level row shows its colour. Every edge drawn in the column joins the
/// two level rows, and the last one goes to that same level; so a channel
/// with an edge in the column shows its whole span, high row to low row, in
/// the last sample's colour, and a channel without one shows only that
/// sample's level pixel and leaves the rest of the column as it was.
struct TraceColumns {
    int firstColumn = 0;  ///< pixel column of the first entry
    /// Per column from `firstColumn`: the byte of the last sample whose level
    /// line covers the column.
    std::vector<uint8_t> lastSample;
    /// Per column: the channels (bit k for channel k) with an edge drawn in it.
    std::vector<uint8_t> edges;

    int columnCount() const { return static_cast<int>(lastSample.size()); }
};

/// The columns the samples X_Anfang to X_Ende (inclusive) cover on a surface
/// of `scale`, placed as `Draw_Daten` places them (window start W from the
/// view, samples outside the buffer low, no edge at the first sample), and
/// limited to the surface's columns. One pass over the samples. The surface
/// must be scaled to a whole number of samples across, as the trace area
/// always is (b + 1): then the columns are exactly those of its lines.
///
/// With a `summary` of the capture the edges come from it, in O(1) a
/// column, and only the columns' last samples are read: the same columns.
TraceColumns traceColumns(const Capture& capture, const ViewState& view, int X_Anfang, int X_Ende,
                          const SurfaceScale& scale, const EdgeSummary* summary = nullptr);

/// The columns `Draw_Daten` writes for the samples X_Anfang to X_Ende: those
/// of `traceColumns` for a module's capture. A long capture
/// (hasLongPositions) puts many samples into each column, of which a short
/// range (a moved marker's repaint) holds only some; so the columns it
/// touches are worked out from all their samples in the window, as the full
/// redraw draws them, and no others.
TraceColumns shownColumns(const Capture& capture, const ViewState& view, int X_Anfang, int X_Ende,
                          const SurfaceScale& scale, const EdgeSummary* summary);
