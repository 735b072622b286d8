#pragma once

#include "core/Capture.h"
#include "core/Rounding.h"
#include "view/ViewState.h"

/// Whether the view's positions and zoom for `capture` are 32-bit: for a
/// capture longer than 16 bits can count (an import). A module's capture
/// keeps the firmware's 16 bits.
inline bool hasLongPositions(const Capture& capture)
{
    return capture.Sample_Anzahl > INT16_MAX;
}

/// Stores a position or zoom of the view of `capture` without wrapping:
/// held at the 16-bit limits for a module's capture, at the 32-bit limits
/// for a long one.
inline int32_t clampPosition(const Capture& capture, long long value)
{
    return hasLongPositions(capture) ? clampToInt32(value) : clampToInt16(value);
}

/// Rounds a mouse coordinate (in samples) to a sample index, ties to even,
/// holding values beyond the range at its limits: `lowest` … `highest`.
inline int32_t roundToPosition(double x, long long lowest, long long highest)
{
    // Limit before rounding: converting a huge or NaN double to an integer is
    // undefined. NaN fails the first test and lands on the lower limit.
    if (!(x > static_cast<double>(lowest)))
        return static_cast<int32_t>(lowest);
    if (x > static_cast<double>(highest))
        return static_cast<int32_t>(highest);
    return static_cast<int32_t>(roundHalfEven(x));
}

/// Rounds a mouse coordinate to a 16-bit sample index, as a module's capture counts.
inline int16_t roundToPosition(double x)
{
    return static_cast<int16_t>(roundToPosition(x, INT16_MIN, INT16_MAX));
}

/// Rounds a mouse coordinate to a sample index of the view of `capture`.
inline int32_t roundToPosition(const Capture& capture, double x)
{
    return hasLongPositions(capture) ? roundToPosition(x, INT32_MIN, INT32_MAX) : roundToPosition(x);
}
