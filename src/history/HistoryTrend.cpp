/*
 * Lists the store's entries first, then reads and measures the captures one by one, so the samples
 * of only one are held here at a time.
 */
#include "history/HistoryTrend.h"

#include "analysis/ChannelMeasurement.h"
#include "history/HistoryStore.h"

std::vector<TrendPoint> historyTrend(const HistoryStore& store, int channel, Metric metric, int glitchWidth)
{
    std::vector<TrendPoint> points;
    const QList<HistoryEntry> entries = store.entries();
    points.reserve(size_t(entries.size()));
    for (const HistoryEntry& entry : entries) {
        const std::optional<Capture> capture = store.read(entry.number);
        // Also skips a capture that another program's append removed after entries() listed it.
        if (!capture)
            continue;
        const std::vector<MeasuredChannel> measured
            = measureChannels(*capture, {channel}, SampleRange::whole(*capture), glitchWidth);
        // Stays empty without a measurement, yet the point is still added.
        std::optional<double> value;
        if (measured.front().measurement)
            value = metricValue(*measured.front().measurement, metric);
        points.push_back({entry.number, entry.arrivedAt, value});
    }
    return points;
}
