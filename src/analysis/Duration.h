#pragma once

#include "core/Parsed.h"

#include <QString>
#include <QStringView>

#include <compare>
#include <cstdint>

/// A span of time as rule files write it ("100ns", "1.5ms"), exact to the
/// picosecond, so that it compares exactly with whole samples of every sample
/// period of both modules (12,5 ns = 12500 ps).
struct Duration {
    int64_t picoseconds = 0;

    double seconds() const { return double(picoseconds) * 1e-12; }
    /// How many samples of `samplePeriodPs` picoseconds the span lasts
    /// (fractional; 0 for an unknown period of 0).
    double samples(int64_t samplePeriodPs) const
    {
        return samplePeriodPs > 0 ? double(picoseconds) / double(samplePeriodPs) : 0;
    }

    friend auto operator<=>(const Duration&, const Duration&) = default;
};

/// Reads a positive span: a number with a decimal point, optional blanks and
/// a unit ns, us, µs, ms or s ("100ns", "1.5 ms", "2s"); at most 3600 s and no
/// finer than 1 ps. A wrong text gives a German message quoting it.
Parsed<Duration> parseDuration(QStringView text);

/// The span in the largest unit in which it is at least 1 (below 1 ns in ns),
/// with as many decimals as it needs and no blank: "100ns", "1.5µs", "0.5ns".
/// parseDuration reads it back to the same span.
QString durationText(Duration duration);
