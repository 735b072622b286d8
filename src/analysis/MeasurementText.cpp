/*
 * Turns seconds and hertz into table text by scaling to a fitting unit and formatting by locale;
 * seconds become nanoseconds first, as scaleTime takes them.
 */
#include "analysis/MeasurementText.h"

#include "view/MeasurementFormat.h"

namespace {

QString withUnit(const ScaledValue& scaled, const QLocale& locale)
{
    return formatMeasurement(scaled.value, locale) + QLatin1Char(' ') + scaled.unit;
}

}  // namespace

QString timeText(double seconds, const QLocale& locale)
{
    return withUnit(scaleTime(seconds * 1e9), locale);
}

QString frequencyText(double hertz, const QLocale& locale)
{
    return withUnit(scaleFrequency(hertz), locale);
}
