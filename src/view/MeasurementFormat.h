#pragma once

#include <QLocale>
#include <QString>

/// A measured quantity brought into its display unit.
struct ScaledValue {
    double value = 0;
    QString unit;
};

/// A time in ns in "ns", "µs", "ms" or "s": the largest unit whose threshold
/// the time exceeds strictly (1000 ns stays 1000 ns).
ScaledValue scaleTime(double nanoseconds);

/// A frequency in Hz in "Hz", "kHz" or "MHz", by the same strict rule.
ScaledValue scaleFrequency(double hertz);

/// A number of at least 0 as "####0.000": at least one digit before and
/// exactly three after the locale's decimal separator, a decimal half rounded
/// up, without thousands separators.
QString formatMeasurement(double value, const QLocale& locale);
