#pragma once

#include "analysis/ChannelEdges.h"

#include <QString>

#include <optional>
#include <vector>

struct Capture;

/// What a histogram counts: the widths of the high pulses, of the low pulses,
/// or the periods (rising edge to rising edge).
enum class PulseKind { High, Low, Period };

/// Samples `first` to `last` inclusive of one pulse or period; its edges, where
/// two markers measure its width, are `first` and `last` + 1.
struct PulseSpan {
    int first = 0;
    int last = 0;

    int width() const { return last - first + 1; }

    friend bool operator==(const PulseSpan&, const PulseSpan&) = default;
};

/// One bar: the pulses whose width lies in lowest … highest samples.
struct HistogramBin {
    int lowest = 0;
    int highest = 0;
    std::vector<PulseSpan> pulses;  ///< in the order of their first sample

    int count() const { return int(pulses.size()); }
    /// The bin's next pulse that begins after `sample`, for a key that steps
    /// through the bin.
    std::optional<PulseSpan> nextAfter(int sample) const;
    std::optional<PulseSpan> previousBefore(int sample) const;
};

/// The scale of a histogram's axis: the readouts' unit ("ns", "µs", "ms",
/// "s") of its largest width, and how many of it one sample is.
struct TimeAxis {
    QString unit;
    double unitsPerSample = 0;
};

/// The widths of one channel's pulses (or periods), counted into bars of equal
/// width in whole samples: as many as the square root of the number of pulses
/// (at most MaxHistogramBins), one per width when the widths lie closer.
struct PulseHistogram {
    PulseKind kind = PulseKind::High;
    int binWidth = 1;                ///< in samples
    std::vector<HistogramBin> bins;  ///< adjacent, ascending; none without a pulse
    double samplePeriodNs = 0;       ///< the capture's sample period; 0 when unknown

    int pulseCount() const;
    /// Nothing while the sample period is unknown: the axis is then in samples.
    std::optional<TimeAxis> timeAxis() const;
};

inline constexpr int MaxHistogramBins = 64;

/// The histogram of the complete pulses (or full periods) of `edges`, as
/// ChannelEdges counts them.
PulseHistogram pulseHistogram(const ChannelEdges& edges, PulseKind kind, double samplePeriodNs);

/// The histogram of `channel` over `range` of the capture.
PulseHistogram pulseHistogram(const Capture& capture, int channel, PulseKind kind, SampleRange range);
