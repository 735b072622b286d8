#pragma once

#include <cmath>

/// How a drawing surface maps its user coordinates to pixels: x from 0 to
/// `userWidth` spans `pixelWidth` columns, y from 0 to `userHeight` spans
/// `pixelHeight` rows. A point lies in the pixel whose top left corner holds
/// it, so a sample boundary maps to the same column whichever line ends there.
///
/// The surface draws its lines through this mapping and the trace summary
/// works out its columns through it, so both agree to the last bit.
struct SurfaceScale {
    double userWidth = 1;
    double userHeight = 1;
    int pixelWidth = 0;
    int pixelHeight = 0;

    /// The pixel column holding x, as a whole number (may lie outside the surface).
    double columnOf(double x) const { return std::floor(x * pixelWidth / userWidth); }
    /// The pixel row holding y, as a whole number (may lie outside the surface).
    double rowOf(double y) const { return std::floor(y * pixelHeight / userHeight); }

    /// The user x of a pixel position (in pixels, not necessarily whole).
    double userX(double pixelX) const { return pixelX * userWidth / pixelWidth; }
    /// The user y of a pixel position.
    double userY(double pixelY) const { return pixelY * userHeight / pixelHeight; }
};
