#include "view/Annotation.h"

#include "core/Rounding.h"

#include <algorithm>

int annotationChannel(double Y)
{
    // Limit before rounding: the integer bounds are unchanged by it, and a huge
    // or NaN Y must not reach the integer conversion (NaN lands on row 0).
    double row = (Y - 1.5) / 3;
    row = row >= 0 ? std::min(row, 7.0) : 0.0;
    return 7 - static_cast<int>(roundHalfEven(row));
}
