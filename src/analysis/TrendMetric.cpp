/*
 * Maps each trend metric to its name, its unit and its value in a channel measurement. The three
 * switches must stay in step: a new metric needs a case in each, and an entry in AllMetrics to be
 * found by name.
 */
#include "analysis/TrendMetric.h"

#include "analysis/ChannelMeasurement.h"

QString metricName(Metric metric)
{
    switch (metric) {
    case Metric::Frequency:
        return QStringLiteral("frequency");
    case Metric::Period:
        return QStringLiteral("period");
    case Metric::High:
        return QStringLiteral("high");
    case Metric::Low:
        return QStringLiteral("low");
    case Metric::Duty:
        return QStringLiteral("duty");
    case Metric::Rising:
        return QStringLiteral("rising");
    case Metric::Falling:
        return QStringLiteral("falling");
    case Metric::Glitches:
        return QStringLiteral("glitches");
    }
    // Reached only by a value outside the enumerators.
    return {};
}

std::optional<Metric> metricFromName(QStringView name)
{
    // Searching through metricName keeps the spelling in one place, so both directions agree. The
    // match is case-sensitive: "duty" gives Metric::Duty, "Duty" gives nothing.
    for (const Metric metric : AllMetrics) {
        if (name == metricName(metric))
            return metric;
    }
    return std::nullopt;
}

QString metricUnit(Metric metric)
{
    switch (metric) {
    case Metric::Frequency:
        return QStringLiteral("Hz");
    case Metric::Period:
    case Metric::High:
    case Metric::Low:
        return QStringLiteral("s");
    case Metric::Duty:
    case Metric::Rising:
    case Metric::Falling:
    case Metric::Glitches:
        // Ratios and counts share the empty unit below.
        break;
    }
    return {};
}

std::optional<double> metricValue(const ChannelMeasurement& measurement, Metric metric)
{
    // Passes missing statistics on as nullopt rather than 0, so a caller can tell "not measured"
    // from a real zero.
    const auto mean = [](const std::optional<Statistics>& statistics) -> std::optional<double> {
        if (!statistics)
            return std::nullopt;
        return statistics->mean;
    };
    switch (metric) {
    case Metric::Frequency:
        return measurement.frequencyHz();
    case Metric::Period:
        return mean(measurement.periodSeconds());
    case Metric::High:
        return mean(measurement.highSeconds());
    case Metric::Low:
        return mean(measurement.lowSeconds());
    case Metric::Duty:
        return measurement.duty;
    case Metric::Rising:
        // Edge and glitch counts become doubles to fit the common return type.
        return measurement.rising;
    case Metric::Falling:
        return measurement.falling;
    case Metric::Glitches:
        return measurement.glitches;
    }
    return std::nullopt;
}
