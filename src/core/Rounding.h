#pragma once

#include <cmath>
#include <cstdint>

/// Converts a real number to an integer the way every position and zoom in the
/// program is rounded: to the nearest integer, ties to the even one
/// (2.5 gives 2, 3.5 gives 4).
inline long long roundHalfEven(double value)
{
    return static_cast<long long>(std::nearbyint(value));  // default FE_TONEAREST mode
}

/// Stores an int result in a 16-bit variable without wrapping: out-of-range
/// values are held at the nearest limit.
constexpr int16_t clampToInt16(long long value)
{
    return static_cast<int16_t>(value < INT16_MIN ? INT16_MIN : value > INT16_MAX ? INT16_MAX : value);
}

/// The same for a 32-bit variable.
constexpr int32_t clampToInt32(long long value)
{
    return static_cast<int32_t>(value < INT32_MIN ? INT32_MIN : value > INT32_MAX ? INT32_MAX : value);
}
