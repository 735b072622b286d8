#include "analysis/ChannelMeasurement.h"

#include "analysis/EdgeBits.h"
#include "core/Capture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

/// The sum of squares and the extremes of widths in samples, in whole
/// numbers; with their count and sum, which follow from the edges, enough for
/// the mean and σ without keeping the widths.
struct WidthSpread {
    /// Modulo 2^64: the squares around the mean that follow from it are exact
    /// as long as they fit, as they do for any capture length an int holds.
    uint64_t squares = 0;
    int lowest = std::numeric_limits<int>::max();
    int highest = std::numeric_limits<int>::min();

    void add(int width)
    {
        squares += uint64_t(int64_t(width) * width);
        lowest = std::min(lowest, width);
        highest = std::max(highest, width);
    }

    /// The squared deviations are taken around the mean rounded to a whole
    /// sample, from which those around the mean itself follow without
    /// cancellation: a long period with a jitter of a sample keeps its σ, and
    /// equal widths give exactly 0.
    std::optional<Statistics> statistics(int count, int64_t sum) const
    {
        if (count <= 0)
            return std::nullopt;
        if (lowest == highest)  // a clock's widths: no deviation to sum
            return Statistics{count, double(lowest), double(lowest), double(highest), 0.0};
        const int64_t reference = (sum + count / 2) / count;
        const int64_t deviations = sum - count * reference;
        // Σ (w − r)² = Σ w² − 2 r Σ w + n r², wrapping alike on every term.
        const uint64_t around = squares - 2 * uint64_t(reference) * uint64_t(sum)
                                + uint64_t(count) * uint64_t(reference) * uint64_t(reference);
        const double squaresAroundMean = double(int64_t(around)) - double(deviations) * double(deviations) / count;
        return Statistics{count, double(lowest), double(sum) / count, double(highest),
                          std::sqrt(std::max(0.0, squaresAroundMean) / count)};
    }
};

/// The measurement of one channel, edge by edge in ascending order, without
/// keeping the edges: pulse i runs from edge i to edge i + 1, a full period
/// from one rising edge to the next. Rising and falling edges alternate, so
/// they are taken in pairs, each by its own code: no branch on the direction
/// and no choice between the high and the low sums to keep them from
/// registers. The counts and most sums follow from the edges at the end
/// rather than being added up edge by edge.
struct ChannelSums {
    int edges = 0;
    bool firstRising;
    bool nextRising;  ///< the direction of the next edge
    int firstEdge = 0;
    int lastEdge = 0;
    int firstRisingEdge = -1;
    int lastRisingEdge = -1;
    int64_t highSum = 0;
    /// highSum at the last rising edge: the high samples of the full periods.
    int64_t highInPeriods = 0;
    int glitches = 0;
    WidthSpread high;
    WidthSpread low;
    WidthSpread period;

    /// `levelBefore`: the channel's level before its first edge.
    explicit ChannelSums(bool levelBefore)
        : firstRising(!levelBefore)
        , nextRising(!levelBefore)
    {
    }

    /// Takes the edges of a chunk.
    void take(EdgeCursor& cursor, int glitchWidth)
    {
        int sample;
        if (edges == 0) {
            if (!cursor.next(sample))
                return;
            takeFirst(sample);
        }
        if (!nextRising) {
            if (!cursor.next(sample))
                return;
            fallingEdge(sample, glitchWidth);
            nextRising = true;
        }
        while (cursor.next(sample)) {
            risingEdge(sample, glitchWidth);
            if (!cursor.next(sample)) {
                nextRising = false;
                return;
            }
            fallingEdge(sample, glitchWidth);
        }
    }

    void takeFirst(int sample)
    {
        edges = 1;
        firstEdge = sample;
        lastEdge = sample;
        if (nextRising) {
            firstRisingEdge = sample;
            lastRisingEdge = sample;
        }
        nextRising = !nextRising;
    }

    /// The end of a low pulse and, after the first rising edge, of a period.
    void risingEdge(int sample, int glitchWidth)
    {
        ++edges;
        const int width = sample - lastEdge;
        glitches += width < glitchWidth ? 1 : 0;
        low.add(width);
        if (lastRisingEdge >= 0)
            period.add(sample - lastRisingEdge);
        else
            firstRisingEdge = sample;
        lastRisingEdge = sample;
        highInPeriods = highSum;
        lastEdge = sample;
    }

    /// The end of a high pulse.
    void fallingEdge(int sample, int glitchWidth)
    {
        ++edges;
        const int width = sample - lastEdge;
        glitches += width < glitchWidth ? 1 : 0;
        high.add(width);
        highSum += width;
        lastEdge = sample;
    }

    std::optional<ChannelMeasurement> measurement(double samplePeriodNs) const
    {
        if (edges == 0)
            return std::nullopt;
        // The pulses alternate from the level the first edge leaves.
        const int pulses = edges - 1;
        const int highPulses = firstRising ? (pulses + 1) / 2 : pulses / 2;
        const int rising = firstRising ? (edges + 1) / 2 : edges / 2;
        ChannelMeasurement measurement;
        measurement.rising = rising;
        measurement.falling = edges - rising;
        measurement.samplePeriodNs = samplePeriodNs;
        measurement.high = high.statistics(highPulses, highSum);
        measurement.low = low.statistics(pulses - highPulses, int64_t(lastEdge) - firstEdge - highSum);
        measurement.period = period.statistics(rising - 1, int64_t(lastRisingEdge) - firstRisingEdge);
        if (measurement.period)
            measurement.duty = double(highInPeriods) / double(lastRisingEdge - firstRisingEdge);
        measurement.glitches = glitches;
        return measurement;
    }
};

}  // namespace

std::optional<Statistics> ChannelMeasurement::inSeconds(const std::optional<Statistics>& samples) const
{
    if (!samples || samplePeriodNs <= 0)
        return std::nullopt;
    // Dividing by 10^9 last gives a whole number of ns as the nearest double in
    // seconds: 4 samples of 12,5 ns are 5e-08 s, not 5.0000000000000004e-08.
    const auto seconds = [this](double width) { return width * samplePeriodNs / 1e9; };
    return Statistics{samples->count, seconds(samples->min), seconds(samples->mean), seconds(samples->max),
                      seconds(samples->sd)};
}

std::optional<double> ChannelMeasurement::frequencyHz() const
{
    if (!period || samplePeriodNs <= 0)
        return std::nullopt;
    return 1e9 / (period->mean * samplePeriodNs);
}

std::vector<MeasuredChannel> measureChannels(const Capture& capture, const std::vector<int>& channels,
                                             SampleRange range, int glitchWidth)
{
    const unsigned mask = channelMask(channels);
    EdgeBits scan(capture, range, mask);
    std::array<std::optional<ChannelSums>, 8> sums;
    for (int channel = 0; channel < 8; ++channel) {
        if (mask >> channel & 1)
            sums[size_t(channel)].emplace((scan.levelsBefore() >> channel & 1) != 0);
    }
    while (scan.next()) {
        for (int channel = 0; channel < 8; ++channel) {
            if (!(mask >> channel & 1))
                continue;
            // A copy that the compiler may keep in registers over the chunk.
            ChannelSums channelSums = *sums[size_t(channel)];
            EdgeCursor cursor(scan, channel);
            channelSums.take(cursor, glitchWidth);
            *sums[size_t(channel)] = channelSums;
        }
    }

    std::vector<MeasuredChannel> rows;
    rows.reserve(channels.size());
    for (const int channel : channels) {
        const bool valid = channel >= 0 && channel < 8;
        rows.push_back({channel, valid ? sums[size_t(channel)]->measurement(capture.Takt_Zeit) : std::nullopt});
    }
    return rows;
}
