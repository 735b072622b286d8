/*
 * Turns glitches into solid pixel runs for the trace image: each one is clipped to the view's
 * window, mapped to columns and given the rows of its channel.
 */
#include "analysis/GlitchMarks.h"

#include "view/TraceMapping.h"

#include <algorithm>

MarkRows glitchMarkRows(int channel, const SurfaceScale& scale)
{
    const double highY = TraceMapping::highY(channel);
    const int highRow = static_cast<int>(scale.rowOf(highY));
    // Half a unit above the line down to two rows above it; on a small
    // surface at least the row just above it.
    const int top = std::min(static_cast<int>(scale.rowOf(highY - 0.5)), highRow - 1);
    // When top is already highRow − 1, the mark shrinks to that one row instead of ending above
    // its start.
    return {top, std::max(top, highRow - 2)};
}

PixelRuns glitchMarkPixels(const GlitchList& glitches, const Capture& capture, const ViewState& view,
                           const ChannelSelection& shown, const SurfaceScale& scale)
{
    PixelRuns out;
    const TraceMapping mapping = TraceMapping::of(capture, view);
    const int windowEnd = mapping.W + mapping.b;  // one past the window's last sample
    for (const Glitch& glitch : glitches.glitches) {
        // The range test comes first because the channel indexes `shown`.
        if (glitch.channel < 0 || glitch.channel > 7 || !shown[glitch.channel])
            continue;
        if (glitch.last < mapping.W || glitch.first >= windowEnd)
            continue;
        const int left = static_cast<int>(scale.columnOf(mapping.xOf(std::max(glitch.first, mapping.W))));
        // The glitch's last sample is inclusive, so its right edge is where the following sample
        // begins, at most the window's end.
        const int right = static_cast<int>(scale.columnOf(mapping.xOf(std::min(glitch.last + 1, windowEnd))));
        const int length = std::max(1, right - left);
        const MarkRows rows = glitchMarkRows(glitch.channel, scale);
        // The run records where its pixels begin, so it must be added before they are appended.
        out.runs.push_back({rows.top, rows.bottom, left, length, out.pixels.size()});
        out.pixels.insert(out.pixels.end(), static_cast<size_t>(length), GlitchMarkPixel);
    }
    return out;
}
