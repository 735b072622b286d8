#pragma once

#include <cmath>

/// Converts a real number to an integer the way every position and zoom in the
/// program is rounded: to the nearest integer, ties to the even one
/// (2.5 gives 2, 3.5 gives 4).
inline long long roundHalfEven(double value)
{
    return static_cast<long long>(std::nearbyint(value));  // default FE_TONEAREST mode
}
