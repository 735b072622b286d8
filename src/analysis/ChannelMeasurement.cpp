#include "analysis/ChannelMeasurement.h"

#include "core/Capture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

/// The statistics of the widths at[i + span] − at[i] for i = start, start + 2,
/// … (edge i and the edge `span` later), in two passes over whole numbers:
/// count, sum and extremes first, then the squared deviations from the mean
/// rounded to a whole sample, from which the sum of squares around the mean
/// itself follows without cancellation. So a long period with a jitter of a
/// sample keeps its σ, equal widths give exactly 0, and the sums stay below
/// 3 · (capture length)², as the widths of one kind are disjoint spans of the
/// capture. The sums are locals so that they stay in registers.
std::optional<Statistics> widthStatistics(const std::vector<int>& at, size_t start, size_t span)
{
    int count = 0;
    int64_t sum = 0;
    int lowest = std::numeric_limits<int>::max();
    int highest = std::numeric_limits<int>::min();
    for (size_t i = start; i + span < at.size(); i += 2) {
        const int width = at[i + span] - at[i];
        ++count;
        sum += width;
        lowest = std::min(lowest, width);
        highest = std::max(highest, width);
    }
    if (count == 0)
        return std::nullopt;
    if (lowest == highest)  // a clock's widths: no deviation to sum
        return Statistics{count, double(lowest), double(lowest), double(highest), 0.0};
    const int64_t reference = (sum + count / 2) / count;
    int64_t deviations = 0;
    int64_t squares = 0;
    for (size_t i = start; i + span < at.size(); i += 2) {
        const int64_t deviation = at[i + span] - at[i] - reference;
        deviations += deviation;
        squares += deviation * deviation;
    }
    const double squaresAroundMean = double(squares) - double(deviations) * double(deviations) / count;
    return Statistics{count, double(lowest), double(sum) / count, double(highest),
                      std::sqrt(std::max(0.0, squaresAroundMean) / count)};
}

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

std::optional<ChannelMeasurement> measureEdges(const ChannelEdges& edges, double samplePeriodNs, int glitchWidth)
{
    const std::vector<int>& at = edges.edges;
    if (at.empty())
        return std::nullopt;
    // Pulse i runs from edge i to edge i + 1, so the pulses of one level are
    // every other one; a full period from the rising edge i is pulses i and i + 1.
    const size_t firstHigh = edges.firstRising ? 0 : 1;
    ChannelMeasurement measurement;
    measurement.rising = edges.risingCount();
    measurement.falling = edges.fallingCount();
    measurement.samplePeriodNs = samplePeriodNs;
    measurement.high = widthStatistics(at, firstHigh, 1);
    measurement.low = widthStatistics(at, 1 - firstHigh, 1);
    measurement.period = widthStatistics(at, firstHigh, 2);
    if (measurement.period) {
        // The full periods follow each other from the first rising edge to the last.
        int64_t highSamples = 0;
        size_t i = firstHigh;
        for (; i + 2 < at.size(); i += 2)
            highSamples += at[i + 1] - at[i];
        measurement.duty = double(highSamples) / double(at[i] - at[firstHigh]);
    }
    for (size_t i = 0; i + 1 < at.size(); ++i)
        measurement.glitches += at[i + 1] - at[i] < glitchWidth ? 1 : 0;
    return measurement;
}

std::vector<MeasuredChannel> measureChannels(const Capture& capture, const std::vector<int>& channels,
                                             SampleRange range, int glitchWidth)
{
    std::vector<MeasuredChannel> rows;
    rows.reserve(channels.size());
    for (const ChannelEdges& edges : findEdges(capture, channels, range))
        rows.push_back({edges.channel, measureEdges(edges, capture.Takt_Zeit, glitchWidth)});
    return rows;
}
