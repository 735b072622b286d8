#pragma once

/// The window's places and sizes are given in twips; the screen has 15 twips
/// per pixel (96 dots per inch).
constexpr int twipsPerPixel = 15;

/// Pixels for a length in twips, rounded to the nearest pixel.
constexpr int px(int twips)
{
    return (twips >= 0 ? twips + twipsPerPixel / 2 : twips - twipsPerPixel / 2) / twipsPerPixel;
}

/// Pixel size of a font of `points` at 96 dots per inch, so that every control
/// keeps its size on screens of other resolutions.
constexpr int fontPixels(double points)
{
    return static_cast<int>(points * 96.0 / 72.0 + 0.5);
}
