#pragma once

#include "analysis/Glitches.h"
#include "analysis/TrendMetric.h"
#include "history/HistoryEntry.h"

#include <QDateTime>

#include <optional>
#include <vector>

class HistoryStore;

/// One capture's point of a trend: its number, its arrival time and the
/// metric's value (nothing when the capture has none, e.g. no full period).
struct TrendPoint {
    CaptureNumber number = 0;
    QDateTime arrivedAt;  ///< invalid when the capture had no time
    std::optional<double> value;

    friend bool operator==(const TrendPoint&, const TrendPoint&) = default;
};

/// The metric of `channel` (0 … 7) over the whole of each capture the
/// history holds, in arrival order, measured as the window "Messungen"
/// measures it. A capture whose record cannot be read is left out.
std::vector<TrendPoint> historyTrend(const HistoryStore& store, int channel, Metric metric,
                                     int glitchWidth = DefaultGlitchWidth);
