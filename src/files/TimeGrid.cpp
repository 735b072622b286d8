#include "files/TimeGrid.h"

#include <cmath>
#include <numeric>

void TimeGrid::add(int64_t time)
{
    if (time <= 0)
        return;
    if (tolerance == 0) {
        // A time one period after the last lies on the grid: no division.
        if (time - spanUnits != gcd && (gcd == 0 || time % gcd != 0))
            gcd = std::gcd(gcd, time);
        spanUnits = std::max(spanUnits, time);
        return;
    }
    if (stepCount == 0) {
        spanUnits = time;
        stepCount = 1;
        return;
    }
    // On the grid: the nearest step lies within the tolerance of the time,
    // plus that of the span, which the step count scales. The longer span
    // then gives the period more exactly.
    const __int128 scaled = static_cast<__int128>(time) * stepCount;
    const int64_t step = static_cast<int64_t>((scaled + spanUnits / 2) / spanUnits);
    const __int128 miss = scaled - static_cast<__int128>(step) * spanUnits;
    const __int128 allowed = static_cast<__int128>(tolerance) * (static_cast<__int128>(stepCount) + step);
    if (step >= stepCount && (miss < 0 ? -miss : miss) <= allowed) {
        if (time > spanUnits) {
            spanUnits = time;
            stepCount = step;
        }
        return;
    }
    refineWith(time);
}

void TimeGrid::refineWith(int64_t time)
{
    // Euclid on the period and the time's remainder, where a remainder within
    // the tolerance counts as none.
    const double tol = static_cast<double>(tolerance);
    double a = period();
    double b = std::fmod(static_cast<double>(time), a);
    while (b > tol) {
        double r = std::fmod(a, b);
        if (b - r <= tol)
            r = 0;
        a = b;
        b = r;
    }
    const double finer = std::max(a, 1.0);
    spanUnits = std::max(spanUnits, time);
    stepCount = std::max<int64_t>(1, std::llround(static_cast<double>(spanUnits) / finer));
}

bool TimeGrid::narrowTo(int64_t period)
{
    if (tolerance != 0 || period <= 0 || gcd % period != 0)
        return false;
    gcd = period;
    return true;
}

int64_t TimeGrid::steps() const
{
    if (tolerance == 0)
        return gcd == 0 ? 0 : spanUnits / gcd;
    return stepCount;
}

double TimeGrid::period() const
{
    if (tolerance == 0)
        return spanUnits == 0 ? 0.0 : static_cast<double>(gcd);
    return stepCount == 0 ? 0.0 : static_cast<double>(spanUnits) / static_cast<double>(stepCount);
}

int64_t TimeGrid::indexOf(int64_t time) const
{
    if (tolerance == 0)
        return gcd == 0 ? 0 : static_cast<int64_t>((static_cast<__int128>(time) + gcd / 2) / gcd);
    if (stepCount == 0)
        return 0;
    const __int128 scaled = static_cast<__int128>(time) * stepCount;
    return static_cast<int64_t>((scaled + spanUnits / 2) / spanUnits);
}
