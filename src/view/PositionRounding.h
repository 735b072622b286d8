#pragma once

#include "core/Capture.h"
#include "view/ViewState.h"
#include "core/Rounding.h"

/// Rounds a mouse coordinate (in samples) to a 16-bit sample index, ties to
/// even, holding values beyond the 16-bit range at its limits.
inline int16_t roundToPosition(double x)
{
    // Limit before rounding: converting a huge or NaN double to an integer is
    // undefined. NaN fails the first test and lands on the lower limit.
    if (!(x > INT16_MIN))
        return INT16_MIN;
    if (x > INT16_MAX)
        return INT16_MAX;
    return clampToInt16(roundHalfEven(x));
}
