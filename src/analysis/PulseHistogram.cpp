#include "analysis/PulseHistogram.h"

#include "analysis/PositionSteps.h"
#include "core/Capture.h"
#include "view/MeasurementFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

/// The pulses (or periods) of `kind`, in the order of their first sample.
std::vector<PulseSpan> spansOf(const ChannelEdges& edges, PulseKind kind)
{
    // Low pulses begin at the falling edges, high pulses and periods at the
    // rising ones; a period spans two pulses.
    const std::vector<int>& at = edges.edges;
    const size_t first = (kind == PulseKind::Low) == edges.firstRising ? 1 : 0;
    const size_t span = kind == PulseKind::Period ? 2 : 1;
    std::vector<PulseSpan> spans;
    spans.reserve(at.size() / 2);
    for (size_t i = first; i + span < at.size(); i += 2)
        spans.push_back({at[i], at[i + span] - 1});
    return spans;
}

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
    const int longest = bins.back().highest;
    const ScaledValue scaled = scaleTime(longest * samplePeriodNs);
    return TimeAxis{scaled.unit, scaled.value / longest};
}

PulseHistogram pulseHistogram(const ChannelEdges& edges, PulseKind kind, double samplePeriodNs)
{
    PulseHistogram histogram;
    histogram.kind = kind;
    histogram.samplePeriodNs = samplePeriodNs;
    const std::vector<PulseSpan> spans = spansOf(edges, kind);
    if (spans.empty())
        return histogram;

    const auto [shortest, longest] = std::minmax_element(
        spans.begin(), spans.end(), [](const PulseSpan& a, const PulseSpan& b) { return a.width() < b.width(); });
    const int lowest = shortest->width();
    const int64_t widths = int64_t(longest->width()) - lowest + 1;
    const int64_t wantedBins = std::clamp(int(std::ceil(std::sqrt(double(spans.size())))), 1, MaxHistogramBins);
    histogram.binWidth = int((widths + wantedBins - 1) / wantedBins);
    const int binCount = int((widths + histogram.binWidth - 1) / histogram.binWidth);
    histogram.bins.resize(size_t(binCount));
    for (int i = 0; i < binCount; ++i) {
        histogram.bins[size_t(i)].lowest = lowest + i * histogram.binWidth;
        histogram.bins[size_t(i)].highest = lowest + (i + 1) * histogram.binWidth - 1;
    }
    const auto binOf = [&](const PulseSpan& span) { return size_t((span.width() - lowest) / histogram.binWidth); };
    std::vector<int> counts(size_t(binCount), 0);
    for (const PulseSpan& span : spans)
        ++counts[binOf(span)];
    for (size_t i = 0; i < counts.size(); ++i)
        histogram.bins[i].pulses.reserve(size_t(counts[i]));
    for (const PulseSpan& span : spans)
        histogram.bins[binOf(span)].pulses.push_back(span);
    return histogram;
}

PulseHistogram pulseHistogram(const Capture& capture, int channel, PulseKind kind, SampleRange range)
{
    return pulseHistogram(findEdges(capture, channel, range), kind, capture.Takt_Zeit);
}
