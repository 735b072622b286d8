#pragma once

#include "analysis/ChannelEdges.h"
#include "analysis/Glitches.h"

#include <optional>
#include <vector>

struct Capture;

/// Minimum, mean, maximum and population standard deviation (σ over all the
/// values, divided by their count, not count − 1) of a set of widths.
struct Statistics {
    int count = 0;
    double min = 0;
    double mean = 0;
    double max = 0;
    double sd = 0;

    friend bool operator==(const Statistics&, const Statistics&) = default;
};

/// The measurements of one channel over a range. Widths are in samples; the
/// `…Seconds` functions convert with the capture's sample period and give
/// nothing while it is unknown.
///
/// A period runs from a rising edge to the next rising edge, the way a scope
/// measures it and the markers do when placed on two rising edges; only full
/// periods, whose two rising edges both lie in the range, count.
struct ChannelMeasurement {
    int rising = 0;
    int falling = 0;
    std::optional<Statistics> period;  ///< full periods; nothing when there is none
    std::optional<Statistics> high;    ///< complete high pulses
    std::optional<Statistics> low;     ///< complete low pulses
    /// The share of time the channel is high over its full periods: the high
    /// pulses they hold over their total length, 0 … 1.
    std::optional<double> duty;
    /// Complete pulses shorter than the glitch width the measurement was given.
    int glitches = 0;
    /// The capture's sample period in ns (Takt_Zeit); 0 when unknown.
    double samplePeriodNs = 0;

    /// `samples` (one of period, high, low) in seconds.
    std::optional<Statistics> inSeconds(const std::optional<Statistics>& samples) const;
    std::optional<Statistics> periodSeconds() const { return inSeconds(period); }
    std::optional<Statistics> highSeconds() const { return inSeconds(high); }
    std::optional<Statistics> lowSeconds() const { return inSeconds(low); }
    /// 1 / mean period, in Hz.
    std::optional<double> frequencyHz() const;
};

/// One row of the measurement table: a channel and what was measured on it.
struct MeasuredChannel {
    int channel = 0;
    std::optional<ChannelMeasurement> measurement;
};

/// Measures `channels` (0 … 7, in that order) over `range` in one pass over
/// the samples.
std::vector<MeasuredChannel> measureChannels(const Capture& capture, const std::vector<int>& channels,
                                             SampleRange range, int glitchWidth = DefaultGlitchWidth);
