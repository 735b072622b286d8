/*
 * Counts the widths of a channel's pulses or periods into equal bins and answers steps and axis
 * scales from the result. Spans reads the pulses straight from the edge list, and pulseHistogram
 * walks it three times: for the extremes, for the size of each bin and to fill the bins. The walks
 * go in edge order, which leaves the pulses of a bin sorted as the binary searches behind
 * nextAfter and previousBefore need.
 */
#include "analysis/PulseHistogram.h"

#include "analysis/PositionSteps.h"
#include "core/Capture.h"
#include "view/MeasurementFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

/// The pulses (or periods) of one kind, straight from the edges: pulse k
/// spans edges[first + 2k] … edges[first + 2k + span] − 1.
struct Spans {
    const std::vector<int>& at;
    size_t first;
    size_t span;

    // With edges 10, 14, 20, 25 and the first one rising, the high pulses are 10 … 13 and 20 … 24,
    // the low one 14 … 19 and the period 10 … 19.
    Spans(const ChannelEdges& edges, PulseKind kind)
        : at(edges.edges)
        // Low pulses begin at the falling edges, high pulses and periods at
        // the rising ones; a period spans two pulses.
        , first((kind == PulseKind::Low) == edges.firstRising ? 1 : 0)
        , span(kind == PulseKind::Period ? 2 : 1)
    {
    }

    template <typename SpanFunction> void forEach(SpanFunction&& visit) const
    {
        // Needs the closing edge too, so a pulse without one at the end is left out.
        for (size_t i = first; i + span < at.size(); i += 2)
            visit(PulseSpan{at[i], at[i + span] - 1});
    }
};

}  // namespace

std::optional<PulseSpan> HistogramBin::nextAfter(int sample) const
{
    return ::nextAfter(pulses, sample);
}

std::optional<PulseSpan> HistogramBin::previousBefore(int sample) const
{
    return ::previousBefore(pulses, sample);
}

int PulseHistogram::pulseCount() const
{
    int count = 0;
    for (const HistogramBin& bin : bins)
        count += bin.count();
    return count;
}

std::optional<TimeAxis> PulseHistogram::timeAxis() const
{
    if (samplePeriodNs <= 0 || bins.empty())
        return std::nullopt;
    // The upper end of the last bin, which can lie above the widest pulse.
    const int longest = bins.back().highest;
    const ScaledValue scaled = scaleTime(longest * samplePeriodNs);
    return TimeAxis{scaled.unit, scaled.value / longest};
}

PulseHistogram pulseHistogram(const ChannelEdges& edges, PulseKind kind, double samplePeriodNs)
{
    PulseHistogram histogram;
    histogram.kind = kind;
    histogram.samplePeriodNs = samplePeriodNs;
    const Spans spans(edges, kind);
    size_t count = 0;
    int lowest = std::numeric_limits<int>::max();
    int highest = 0;
    spans.forEach([&](const PulseSpan& span) {
        ++count;
        lowest = std::min(lowest, span.width());
        highest = std::max(highest, span.width());
    });
    if (count == 0)
        return histogram;

    // Both divisions round up: 9 pulses of widths 3 … 12 give 10 widths and 3 wanted bins, hence a
    // bin width of 4 and the bins 3 … 6, 7 … 10 and 11 … 14.
    const int64_t widths = int64_t(highest) - lowest + 1;
    const int64_t wantedBins = std::clamp(int(std::ceil(std::sqrt(double(count)))), 1, MaxHistogramBins);
    histogram.binWidth = int((widths + wantedBins - 1) / wantedBins);
    const int binCount = int((widths + histogram.binWidth - 1) / histogram.binWidth);
    histogram.bins.resize(size_t(binCount));
    for (int i = 0; i < binCount; ++i) {
        histogram.bins[size_t(i)].lowest = lowest + i * histogram.binWidth;
        histogram.bins[size_t(i)].highest = lowest + (i + 1) * histogram.binWidth - 1;
    }
    // (width − lowest) / binWidth by its reciprocal, put right where the
    // rounding took it one off: a division per pulse would take longer than
    // all the rest of its counting.
    const double reciprocal = 1.0 / histogram.binWidth;
    const auto binOf = [&, reciprocal](const PulseSpan& span) {
        const int offset = span.width() - lowest;
        int bin = int(offset * reciprocal);
        // Were the product for offset 10 and bin width 5 to fall just under 2, it would truncate
        // to 1; (1 + 1) × 5 ≤ 10 then lifts it to 2.
        bin += (bin + 1) * histogram.binWidth <= offset ? 1 : 0;
        bin -= bin * histogram.binWidth > offset ? 1 : 0;
        return size_t(bin);
    };
    std::vector<int> counts(size_t(binCount), 0);
    spans.forEach([&](const PulseSpan& span) { ++counts[binOf(span)]; });
    for (size_t i = 0; i < counts.size(); ++i)
        histogram.bins[i].pulses.reserve(size_t(counts[i]));
    spans.forEach([&](const PulseSpan& span) { histogram.bins[binOf(span)].pulses.push_back(span); });
    return histogram;
}

PulseHistogram pulseHistogram(const Capture& capture, int channel, PulseKind kind, SampleRange range)
{
    return pulseHistogram(findEdges(capture, channel, range), kind, capture.Takt_Zeit);
}
