#pragma once

#include <cstdint>

/// The sample grid that a file's change times lie on: the longest period of
/// which every time (counted from the file's first time) is a whole multiple.
///
/// Exact times (a VCD's integer timestamps, decimal seconds that are whole
/// picoseconds) give their greatest common divisor. Times rounded on reading
/// (seconds with more digits than picoseconds, as from a 12 MHz capture) may
/// lie up to `tolerance` units beside the grid: their period is the total span
/// over its number of steps, so that the rounding of one time does not shrink
/// the grid to a single unit.
class TimeGrid {
public:
    /// `tolerance` in the times' unit; 0 for exact times.
    explicit TimeGrid(int64_t tolerance = 0)
        : tolerance(tolerance)
    {
    }

    /// Adds a time on the grid, counted from the first time: not negative and
    /// not before the times added before it.
    void add(int64_t time);

    /// Takes `period` as the grid when every exact time added so far is a
    /// multiple of it (the file names its sample period, and its changes
    /// happen to lie on a coarser grid); false, unchanged, otherwise.
    bool narrowTo(int64_t period);

    /// The latest time added.
    int64_t span() const { return spanUnits; }
    /// Grid steps from the first to the latest time; 0 while only 0 was added.
    int64_t steps() const;
    /// The period in the times' unit; 0 while only 0 was added.
    double period() const;
    /// The exact period (exact times only); 0 while only 0 was added.
    int64_t exactPeriod() const { return gcd; }

    /// The grid index nearest to `time` (counted from the first time, not negative).
    int64_t indexOf(int64_t time) const;

private:
    void refineWith(int64_t time);

    int64_t tolerance;
    int64_t spanUnits = 0;
    int64_t stepCount = 0;  ///< with a tolerance: the steps of the span
    int64_t gcd = 0;        ///< exact times: their greatest common divisor
};
