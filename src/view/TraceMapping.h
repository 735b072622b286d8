#pragma once

#include "core/Capture.h"
#include "view/ViewState.h"

/// Where samples and channels lie in the trace area's user coordinates.
///
/// x counts samples from the window start W: sample index i occupies x from
/// i - W to i - W + 1, and the area spans x 0 to b + 1, so one empty sample
/// column stays on the right. y runs from 0 at the top to 25 at the bottom;
/// channel k (0..7) lies in row 7 - k, high at y = 22 - 3k, low at y = 23 - 3k.
///
/// Every drawing and hit test works these out afresh from Sample_Anzahl, Zoom
/// and Anzeige_Pos, never from the range a caller passes.
struct TraceMapping {
    static constexpr int Height = 25;  ///< bottom edge of the area, in rows of y

    int b = 0;                   ///< window width in samples: Sample_Anzahl \ Zoom
    int W = 0;                   ///< sample index at the left edge (x = 0)
    bool longPositions = false;  ///< positions of 32 bits rather than the module's 16 (hasLongPositions)

    static TraceMapping of(const Capture& capture, const ViewState& view);

    /// Right edge of the area in x: one sample column beyond the window.
    int width() const { return b + 1; }
    /// x of the left boundary of a sample's column.
    int xOf(int sampleIndex) const { return sampleIndex - W; }
    /// Sample index of a click at x: the sample boundary nearest to it, so the
    /// left half of a column gives that sample and the right half the next one.
    int32_t sampleAtX(double X) const;

    static constexpr int highY(int channel) { return 22 - 3 * channel; }
    static constexpr int lowY(int channel) { return 23 - 3 * channel; }
};

/// The zoom divisor as the view uses it: at least 1, so that a zoom of 0 or
/// below (say from a damaged capture file) cannot divide by zero.
int effectiveZoom(const ViewState& view);
