#pragma once

#include <cstddef>
#include <vector>

struct Capture;

/// Sample indexes `from` to `to`, both inclusive.
struct SampleRange {
    int from = 0;
    int to = -1;

    /// Samples 0 … Sample_Anzahl − 1.
    static SampleRange whole(const Capture& capture);
    /// The part of the range inside the capture; from > to when none is.
    SampleRange clampedTo(const Capture& capture) const;

    friend bool operator==(const SampleRange&, const SampleRange&) = default;
};

/// One pulse: the samples from one edge up to the sample before the next.
struct Pulse {
    int first = 0;   ///< sample index of its first sample (an edge)
    int length = 0;  ///< in samples
    bool high = false;

    int last() const { return first + length - 1; }

    friend bool operator==(const Pulse&, const Pulse&) = default;
};

/// The edges of one channel within a range.
///
/// An edge is the first sample at a new level; it lies in the range when that
/// sample does, and is found against the sample before it, which may lie just
/// before the range. Sample 0 is never an edge: nothing precedes it. So two
/// markers placed on two rising edges (as the readouts measure a period) give
/// one full period between them.
///
/// A pulse counts only when both its edges lie in the range: the samples
/// before the first edge and from the last edge on belong to pulses that the
/// range (or the capture) cuts, whose length is unknown.
struct ChannelEdges {
    int channel = 0;
    std::vector<int> edges;    ///< sample indexes, ascending
    bool firstRising = false;  ///< whether edges[0] goes from low to high; levels alternate from there

    bool isRising(size_t edge) const { return (edge % 2 == 0) == firstRising; }
    int risingCount() const;
    int fallingCount() const;

    /// The complete pulses: one between each two neighbouring edges.
    size_t pulseCount() const { return edges.empty() ? 0 : edges.size() - 1; }
    /// Pulse `index` (0 … pulseCount() − 1), from edge `index` to edge `index` + 1.
    Pulse pulse(size_t index) const { return {edges[index], edges[index + 1] - edges[index], isRising(index)}; }
    std::vector<Pulse> pulses() const;
};

/// The edges of `channel` (0 … 7) over `range` of the capture's shown samples
/// (shownSample; a missing sample reads low); the range is clamped to the capture.
ChannelEdges findEdges(const Capture& capture, int channel, SampleRange range);

/// The edges of several channels in one pass over the samples, one entry per
/// element of `channels` in the same order; a number outside 0 … 7 has no edges.
std::vector<ChannelEdges> findEdges(const Capture& capture, const std::vector<int>& channels, SampleRange range);
