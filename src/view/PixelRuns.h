#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

/// A block of pixels to copy into a picture: `length` pixels from
/// `PixelRuns::pixels[offset]` on go into each of the rows `top` to `bottom`
/// (both included), from column `left` on. Pixel coordinates; parts outside
/// the picture are clipped.
struct PixelRun {
    int top = 0;
    int bottom = 0;
    int left = 0;
    int length = 0;
    size_t offset = 0;

    friend bool operator==(const PixelRun&, const PixelRun&) = default;
};

/// Pixels written straight into a drawing surface's image rows, in order.
/// Each pixel is 0xAARRGGBB with alpha 0xFF, as a 32-bit image holds it.
struct PixelRuns {
    std::vector<PixelRun> runs;
    std::vector<uint32_t> pixels;
};
