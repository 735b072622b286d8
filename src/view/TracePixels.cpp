#include "view/TracePixels.h"

#include "view/TraceMapping.h"

#include <algorithm>
#include <array>

namespace {

/// Marks a pixel the drawing leaves as it is; every real pixel is opaque.
constexpr uint32_t Untouched = 0;

constexpr uint32_t Yellow = 0xFF000000u | static_cast<uint32_t>(ViewColour::Yellow);
constexpr uint32_t White = 0xFF000000u | static_cast<uint32_t>(ViewColour::White);

int pixelRow(const SurfaceScale& scale, int y)
{
    return static_cast<int>(std::clamp(scale.rowOf(y), -1.0, static_cast<double>(scale.pixelHeight)));
}

/// The pixels of one channel in one column by the channel's state there
/// (bit 0: the last sample is high, bit 1: an edge is drawn), for its high
/// row, the rows between its levels and its low row.
struct ChannelPixels {
    std::array<uint32_t, 4> high;
    std::array<uint32_t, 4> between;
    std::array<uint32_t, 4> low;
};

ChannelPixels channelPixels(uint32_t untouched)
{
    // low, high, low with an edge (falling), high with an edge (rising)
    return {{untouched, Yellow, White, Yellow},
            {untouched, untouched, White, Yellow},
            {White, untouched, White, Yellow}};
}

/// Adds the row of `count` pixels at `pixels[offset]` as runs over the rows
/// `top` to `bottom`: the stretches that hold pixels, or the whole row when
/// no pixel is left untouched.
void addRuns(PixelRuns& out, size_t offset, size_t count, int left, int top, int bottom, bool whole)
{
    if (top > bottom)
        return;
    if (whole) {
        out.runs.push_back({top, bottom, left, static_cast<int>(count), offset});
        return;
    }
    const auto row = out.pixels.begin() + static_cast<std::ptrdiff_t>(offset);
    const auto end = row + static_cast<std::ptrdiff_t>(count);
    const auto touched = [](uint32_t pixel) { return pixel != Untouched; };
    for (auto from = std::find_if(row, end, touched); from != end;) {
        const auto to = std::find(from, end, Untouched);
        out.runs.push_back({top, bottom, left + static_cast<int>(from - row), static_cast<int>(to - from),
                            static_cast<size_t>(from - out.pixels.begin())});
        from = std::find_if(to, end, touched);
    }
}

}  // namespace

PixelRuns tracePixels(const TraceColumns& columns, const ChannelSelection& shown, const SurfaceScale& scale,
                      std::optional<uint32_t> blankPixel)
{
    PixelRuns out;
    const auto count = static_cast<size_t>(columns.columnCount());
    const ChannelPixels pixels = channelPixels(blankPixel.value_or(Untouched));
    out.pixels.reserve(3 * 8 * count);
    for (int k = 0; k < 8; ++k) {
        if (!shown[k])
            continue;
        const size_t highRow = out.pixels.size();
        const size_t betweenRows = highRow + count;
        const size_t lowRow = betweenRows + count;
        out.pixels.resize(lowRow + count);
        for (size_t c = 0; c < count; ++c) {
            const unsigned state = ((columns.lastSample[c] >> k) & 1u) | (((columns.edges[c] >> k) & 1u) << 1);
            out.pixels[highRow + c] = pixels.high[state];
            out.pixels[betweenRows + c] = pixels.between[state];
            out.pixels[lowRow + c] = pixels.low[state];
        }
        const int top = pixelRow(scale, TraceMapping::highY(k));
        const int bottom = pixelRow(scale, TraceMapping::lowY(k));
        const bool whole = blankPixel.has_value();
        addRuns(out, highRow, count, columns.firstColumn, top, top, whole);
        addRuns(out, betweenRows, count, columns.firstColumn, top + 1, bottom - 1, whole);
        addRuns(out, lowRow, count, columns.firstColumn, bottom, bottom, whole);
    }
    return out;
}
