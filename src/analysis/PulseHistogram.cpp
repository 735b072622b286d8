#include "analysis/PulseHistogram.h"

#include "analysis/PositionSteps.h"
#include "core/Capture.h"
#include "view/MeasurementFormat.h"

#include <algorithm>
#include <cmath>

namespace {

/// The pulses (or periods) of `kind`, in the order of their first sample.
std::vector<PulseSpan> spansOf(const ChannelEdges& edges, PulseKind kind)
{
    std::vector<PulseSpan> spans;
    const std::vector<int>& at = edges.edges;
    const size_t step = kind == PulseKind::Period ? 2 : 1;
    for (size_t i = 0; i + step < at.size(); ++i) {
        const bool wanted = kind == PulseKind::Low ? !edges.isRising(i) : edges.isRising(i);
        if (wanted)
            spans.push_back({at[i], at[i + step] - 1});
    }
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
    const int widths = longest->width() - lowest + 1;
    const int wantedBins = std::clamp(int(std::ceil(std::sqrt(double(spans.size())))), 1, MaxHistogramBins);
    histogram.binWidth = (widths + wantedBins - 1) / wantedBins;
    const int binCount = (widths + histogram.binWidth - 1) / histogram.binWidth;
    histogram.bins.resize(size_t(binCount));
    for (int i = 0; i < binCount; ++i) {
        histogram.bins[size_t(i)].lowest = lowest + i * histogram.binWidth;
        histogram.bins[size_t(i)].highest = lowest + (i + 1) * histogram.binWidth - 1;
    }
    for (const PulseSpan& span : spans)
        histogram.bins[size_t((span.width() - lowest) / histogram.binWidth)].pulses.push_back(span);
    return histogram;
}

PulseHistogram pulseHistogram(const Capture& capture, int channel, PulseKind kind, SampleRange range)
{
    return pulseHistogram(findEdges(capture, channel, range), kind, capture.Takt_Zeit);
}
