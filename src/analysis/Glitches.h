#pragma once

#include "analysis/ChannelEdges.h"

#include <optional>
#include <vector>

struct Capture;

/// Pulses shorter than this many samples are glitches unless the user sets
/// another width: a single sample at the other level.
inline constexpr int DefaultGlitchWidth = 2;

/// A pulse shorter than the glitch width, samples `first` to `last` inclusive.
struct Glitch {
    int channel = 0;
    int first = 0;
    int last = 0;

    friend bool operator==(const Glitch&, const Glitch&) = default;
};

/// The glitches of a capture in the order of their first sample (then of
/// their channel), with the steps a key takes from glitch to glitch.
struct GlitchList {
    std::vector<Glitch> glitches;

    int count() const { return int(glitches.size()); }
    /// The first glitch that begins after `sample`; glitches of several
    /// channels that begin at one sample are one step.
    std::optional<Glitch> next(int sample) const;
    /// The last glitch that begins before `sample`.
    std::optional<Glitch> previous(int sample) const;
};

/// The complete pulses shorter than `width` samples on `channels` over the
/// whole capture. A pulse counts only between two edges, as every
/// measurement counts it: a single sample at another level at sample 0 or at
/// the last sample is no glitch, since the capture may have cut a longer pulse.
GlitchList findGlitches(const Capture& capture, const std::vector<int>& channels, int width = DefaultGlitchWidth);

/// The glitch width for pulses shorter than `nanoseconds`: the fewest samples
/// that last at least that long at the capture's sample period. Nothing while
/// the period is unknown.
std::optional<int> glitchWidthForTime(double nanoseconds, const Capture& capture);
