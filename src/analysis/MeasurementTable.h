#pragma once

#include "analysis/ChannelMeasurement.h"

#include <QJsonArray>
#include <QString>

#include <array>
#include <vector>

/// The measurement table as CSV for scripts: the header line, then one line
/// per row in its order:
///
///     channel,name,rising,falling,frequency_hz,duty,
///     period_min_s,period_mean_s,period_max_s,period_sd_s,period_count,
///     high_… (the same five), low_… (the same five)
///
/// Numbers with a dot and without a unit, times in seconds, the duty cycle
/// 0 … 1, σ over all values (population). A cell is empty where there is
/// nothing to measure: every one after the name for a channel without an
/// edge, the five of a width without a pulse of it, the times and the
/// frequency while the sample period is unknown (the counts stay). `names`
/// are the profile's channel names, indexed by channel. Lines end in "\n".
QString measurementCsv(const std::vector<MeasuredChannel>& rows, const std::array<QString, 8>& names);

/// The same table in JSON: an array of one object per row with "channel",
/// "name", "rising", "falling", "frequency_hz", "duty" and the objects
/// "period_s", "high_s", "low_s", each with "min", "mean", "max", "sd" (in
/// seconds) and "count"; null where the CSV cell is empty.
QJsonArray measurementJson(const std::vector<MeasuredChannel>& rows, const std::array<QString, 8>& names);
