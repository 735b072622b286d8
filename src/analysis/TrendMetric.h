#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <optional>

struct ChannelMeasurement;

/// A number a trend follows from capture to capture.
enum class Metric { Frequency, Period, High, Low, Duty, Rising, Falling, Glitches };

inline constexpr std::array<Metric, 8> AllMetrics{Metric::Frequency, Metric::Period, Metric::High,    Metric::Low,
                                                  Metric::Duty,      Metric::Rising, Metric::Falling, Metric::Glitches};

/// The metric's stable name, as `--metric` takes it and files keep it:
/// "frequency", "period", "high", "low", "duty", "rising", "falling", "glitches".
QString metricName(Metric metric);

/// The metric of that name (exactly as metricName gives it); nothing for any other text.
std::optional<Metric> metricFromName(QStringView name);

/// The unit of metricValue: "Hz", "s", or empty for a ratio or a count.
QString metricUnit(Metric metric);

/// The metric's value: frequency in Hz, the mean period, high and low width in
/// seconds, the duty cycle 0 … 1, edge and glitch counts. Nothing when the
/// measurement has none (no full period, no sample period for a time).
std::optional<double> metricValue(const ChannelMeasurement& measurement, Metric metric);
