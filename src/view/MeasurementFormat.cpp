#include "view/MeasurementFormat.h"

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
    QLocale withoutGroups = locale;
    withoutGroups.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return withoutGroups.toString(value, 'f', 3);
}
