#include "view/MeasurementFormat.h"

#include <cmath>

ScaledValue scaleTime(double nanoseconds)
{
    if (nanoseconds > 1e9)
        return {nanoseconds / 1e9, QStringLiteral("s")};
    if (nanoseconds > 1e6)
        return {nanoseconds / 1e6, QStringLiteral("ms")};
    if (nanoseconds > 1e3)
        return {nanoseconds / 1e3, QStringLiteral("\u00B5s")};
    return {nanoseconds, QStringLiteral("ns")};
}

ScaledValue scaleFrequency(double hertz)
{
    if (hertz > 1e6)
        return {hertz / 1e6, QStringLiteral("MHz")};
    if (hertz > 1e3)
        return {hertz / 1e3, QStringLiteral("kHz")};
    return {hertz, QStringLiteral("Hz")};
}

QString formatMeasurement(double value, const QLocale& locale)
{
    // Halves round up in decimal: 87 samples of 12,5 ns are 1,0875 µs, held in
    // binary as 1,08749999...; counting in billionths first gives the decimal
    // value back, so "1,088" is shown and not "1,087".
    const qint64 billionths = std::llround(value * 1e9);
    const qint64 thousandths = (billionths + 500'000) / 1'000'000;
    return QString::number(thousandths / 1000) + locale.decimalPoint()
           + QStringLiteral("%1").arg(thousandths % 1000, 3, 10, QLatin1Char('0'));
}
