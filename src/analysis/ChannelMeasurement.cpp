#include "analysis/ChannelMeasurement.h"

#include "core/Capture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

/// The statistics of the values `forEach` hands to its visitor; nothing
/// without values. The deviations are summed in a second pass around the
/// mean, so a long period with a jitter of a sample keeps its σ exact.
template <typename ForEach>
std::optional<Statistics> statisticsOf(ForEach forEach)
{
    int count = 0;
    int64_t sum = 0;
    int lowest = std::numeric_limits<int>::max();
    int highest = std::numeric_limits<int>::min();
    forEach([&](int value) {
        ++count;
        sum += value;
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);
    });
    if (count == 0)
        return std::nullopt;
    const double mean = double(sum) / count;
    double squares = 0;
    forEach([&](int value) {
        const double deviation = value - mean;
        squares += deviation * deviation;
    });
    return Statistics{count, double(lowest), mean, double(highest), std::sqrt(squares / count)};
}

/// A visitor's walk over `width(i)` for i = start, start + 2, … below `end`.
template <typename Width>
auto everyOther(size_t start, size_t end, Width width)
{
    return [=](auto visit) {
        for (size_t i = start; i < end; i += 2)
            visit(width(i));
    };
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
    if (edges.edges.empty())
        return std::nullopt;
    const std::vector<int>& at = edges.edges;
    const size_t pulses = edges.pulseCount();
    // Pulse i runs from edge i to edge i + 1, so the pulses of one level are
    // every other one; a full period from the rising edge i is pulses i and i + 1.
    const auto pulseWidth = [&at](size_t i) { return at[i + 1] - at[i]; };
    const auto periodWidth = [&at](size_t i) { return at[i + 2] - at[i]; };
    const size_t firstHigh = edges.firstRising ? 0 : 1;
    const size_t periods = pulses > 0 ? pulses - 1 : 0;

    ChannelMeasurement measurement;
    measurement.rising = edges.risingCount();
    measurement.falling = edges.fallingCount();
    measurement.samplePeriodNs = samplePeriodNs;
    measurement.high = statisticsOf(everyOther(firstHigh, pulses, pulseWidth));
    measurement.low = statisticsOf(everyOther(1 - firstHigh, pulses, pulseWidth));
    measurement.period = statisticsOf(everyOther(firstHigh, periods, periodWidth));
    if (measurement.period) {
        int64_t highSamples = 0;
        int64_t periodSamples = 0;
        everyOther(firstHigh, periods, pulseWidth)([&](int width) { highSamples += width; });
        everyOther(firstHigh, periods, periodWidth)([&](int width) { periodSamples += width; });
        measurement.duty = double(highSamples) / double(periodSamples);
    }
    for (size_t i = 0; i < pulses; ++i)
        measurement.glitches += pulseWidth(i) < glitchWidth ? 1 : 0;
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
