#include "view/TracePixels.h"

#include "view/TraceMapping.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

/// Marks a pixel the drawing leaves as it is; every real pixel is opaque.
constexpr uint32_t Untouched = 0;

constexpr uint32_t Yellow = 0xFF000000u | static_cast<uint32_t>(ViewColour::Yellow);
constexpr uint32_t White = 0xFF000000u | static_cast<uint32_t>(ViewColour::White);

int pixelRow(const SurfaceScale& scale, int y)
{
    return static_cast<int>(std::clamp(scale.rowOf(y), -1.0, static_cast<double>(scale.pixelHeight)));
}

/// Two neighbouring pixels of a row, left first: written with one store.
struct PixelPair {
    uint32_t left;
    uint32_t right;
};

/// The pixels of one channel in two neighbouring columns by the channel's
/// state there, for its high row, the rows between its levels and its low
/// row. A column's state: bit 0, the last sample is high; bit 1, an edge is
/// drawn. The pair's index is the left column's state plus four times the
/// right one's.
struct ChannelPixels {
    std::array<PixelPair, 16> high;
    std::array<PixelPair, 16> between;
    std::array<PixelPair, 16> low;
};

ChannelPixels channelPixels(uint32_t untouched)
{
    // low, high, low with an edge (falling), high with an edge (rising)
    const std::array<uint32_t, 4> high{untouched, Yellow, White, Yellow};
    const std::array<uint32_t, 4> between{untouched, untouched, White, Yellow};
    const std::array<uint32_t, 4> low{White, untouched, White, Yellow};
    ChannelPixels pixels{};
    for (size_t state = 0; state < 16; ++state) {
        pixels.high[state] = {high[state & 3], high[state >> 2]};
        pixels.between[state] = {between[state & 3], between[state >> 2]};
        pixels.low[state] = {low[state & 3], low[state >> 2]};
    }
    return pixels;
}

/// Bit i of a byte moved to bit 4i: with four bytes spread so, one shifted
/// by 0 to 3, the four bits of channel k lie together at bits 4k to 4k + 3.
constexpr std::array<uint32_t, 256> spreadBits = [] {
    std::array<uint32_t, 256> spread{};
    for (uint32_t byte = 0; byte < 256; ++byte)
        for (int bit = 0; bit < 8; ++bit)
            spread[byte] |= ((byte >> bit) & 1u) << (4 * bit);
    return spread;
}();

/// The states of every channel in two neighbouring columns (a pair's index
/// of ChannelPixels for channel k in bits 4k to 4k + 3).
uint32_t pairStates(const TraceColumns& columns, size_t left, size_t right)
{
    return spreadBits[columns.lastSample[left]] | spreadBits[columns.edges[left]] << 1
           | spreadBits[columns.lastSample[right]] << 2 | spreadBits[columns.edges[right]] << 3;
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
    std::array<int, 8> channels{};
    size_t shownCount = 0;
    for (int k = 0; k < 8; ++k) {
        if (shown[k])
            channels[shownCount++] = k;
    }
    // Each shown channel's high row, the row between its levels and its low
    // row, in turn; filled two columns at a time, a last odd column alone.
    out.pixels.resize(3 * shownCount * count);
    uint32_t* const rows = out.pixels.data();
    const auto fill = [&](size_t c, size_t right, size_t bytes) {
        const uint32_t states = pairStates(columns, c, right);
        for (size_t n = 0; n < shownCount; ++n) {
            const unsigned state = (states >> (4 * channels[n])) & 15u;
            uint32_t* const high = rows + 3 * n * count + c;
            std::memcpy(high, &pixels.high[state], bytes);
            std::memcpy(high + count, &pixels.between[state], bytes);
            std::memcpy(high + 2 * count, &pixels.low[state], bytes);
        }
    };
    size_t c = 0;
    for (; c + 1 < count; c += 2)
        fill(c, c + 1, sizeof(PixelPair));
    if (c < count)
        fill(c, c, sizeof(uint32_t));
    for (size_t n = 0; n < shownCount; ++n) {
        const int k = channels[n];
        const size_t highRow = 3 * n * count;
        const int top = pixelRow(scale, TraceMapping::highY(k));
        const int bottom = pixelRow(scale, TraceMapping::lowY(k));
        const bool whole = blankPixel.has_value();
        addRuns(out, highRow, count, columns.firstColumn, top, top, whole);
        addRuns(out, highRow + count, count, columns.firstColumn, top + 1, bottom - 1, whole);
        addRuns(out, highRow + 2 * count, count, columns.firstColumn, bottom, bottom, whole);
    }
    return out;
}
