#include "view/TracePixels.h"

#include "view/TraceMapping.h"

#include <algorithm>

namespace {

/// Marks a pixel the drawing leaves as it is; every real pixel is opaque.
constexpr uint32_t Untouched = 0;

uint32_t opaque(ViewColour colour)
{
    return 0xFF000000u | static_cast<uint32_t>(colour);
}

int pixelRow(const SurfaceScale& scale, int y)
{
    return static_cast<int>(std::clamp(scale.rowOf(y), -1.0, static_cast<double>(scale.pixelHeight)));
}

/// Adds the stretches of `row` that hold pixels, as runs over the rows `top`
/// to `bottom`; the row's first pixel lies in column `left`.
void addRow(PixelRuns& out, const std::vector<uint32_t>& row, int left, int top, int bottom)
{
    if (top > bottom)
        return;
    auto from = std::find_if(row.begin(), row.end(), [](uint32_t pixel) { return pixel != Untouched; });
    while (from != row.end()) {
        const auto to = std::find(from, row.end(), Untouched);
        out.runs.push_back({top, bottom, left + static_cast<int>(from - row.begin()), static_cast<int>(to - from),
                            out.pixels.size()});
        out.pixels.insert(out.pixels.end(), from, to);
        from = std::find_if(to, row.end(), [](uint32_t pixel) { return pixel != Untouched; });
    }
}

}  // namespace

PixelRuns tracePixels(const TraceColumns& columns, const ChannelSelection& shown, const SurfaceScale& scale,
                      std::optional<uint32_t> blankPixel)
{
    PixelRuns out;
    const auto count = static_cast<size_t>(columns.columnCount());
    const uint32_t untouched = blankPixel.value_or(Untouched);
    std::vector<uint32_t> highRow(count);
    std::vector<uint32_t> edgeRows(count);
    std::vector<uint32_t> lowRow(count);
    for (int k = 0; k < 8; ++k) {
        if (!shown[k])
            continue;
        for (size_t c = 0; c < count; ++c) {
            const bool high = (columns.lastSample[c] >> k) & 1;
            const bool edge = (columns.edges[c] >> k) & 1;
            const uint32_t colour = opaque(high ? ViewColour::Yellow : ViewColour::White);
            highRow[c] = high || edge ? colour : untouched;
            edgeRows[c] = edge ? colour : untouched;
            lowRow[c] = !high || edge ? colour : untouched;
        }
        const int top = pixelRow(scale, TraceMapping::highY(k));
        const int bottom = pixelRow(scale, TraceMapping::lowY(k));
        addRow(out, highRow, columns.firstColumn, top, top);
        addRow(out, edgeRows, columns.firstColumn, top + 1, bottom - 1);
        addRow(out, lowRow, columns.firstColumn, bottom, bottom);
    }
    return out;
}
