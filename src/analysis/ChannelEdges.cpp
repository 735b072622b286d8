#include "analysis/ChannelEdges.h"

#include "core/Capture.h"

#include <algorithm>
#include <array>
#include <bit>

SampleRange SampleRange::whole(const Capture& capture)
{
    return {0, capture.Sample_Anzahl - 1};
}

SampleRange SampleRange::clampedTo(const Capture& capture) const
{
    return {std::max(from, 0), std::min(to, capture.Sample_Anzahl - 1)};
}

int ChannelEdges::risingCount() const
{
    return int(edges.size() + (firstRising ? 1 : 0)) / 2;
}

int ChannelEdges::fallingCount() const
{
    return int(edges.size()) - risingCount();
}

Pulse ChannelEdges::pulse(size_t index) const
{
    return {edges[index], edges[index + 1] - edges[index], isRising(index)};
}

std::vector<Pulse> ChannelEdges::pulses() const
{
    std::vector<Pulse> all;
    all.reserve(pulseCount());
    for (size_t i = 0; i < pulseCount(); ++i)
        all.push_back(pulse(i));
    return all;
}

ChannelEdges findEdges(const Capture& capture, int channel, SampleRange range)
{
    return findEdges(capture, std::vector<int>{channel}, range).front();
}

std::vector<ChannelEdges> findEdges(const Capture& capture, const std::vector<int>& channels, SampleRange range)
{
    unsigned mask = 0;
    for (const int channel : channels) {
        if (channel >= 0 && channel < 8)
            mask |= 1u << channel;
    }

    // One pass for all channels: the XOR of neighbouring samples has a bit set
    // for every channel that changes there, and most samples change nothing.
    std::array<std::vector<int>, 8> edges;
    const SampleRange clamped = range.clampedTo(capture);
    const int first = std::max(clamped.from, 1);
    if (mask != 0 && first <= clamped.to) {
        uint8_t previous = capture.shownSample(first - 1);
        for (int i = first; i <= clamped.to; ++i) {
            const uint8_t sample = capture.shownSample(i);
            for (unsigned changed = (sample ^ previous) & mask; changed != 0; changed &= changed - 1)
                edges[size_t(std::countr_zero(changed))].push_back(i);
            previous = sample;
        }
    }

    std::vector<ChannelEdges> found;
    found.reserve(channels.size());
    for (const int channel : channels) {
        ChannelEdges channelEdges{channel, {}, false};
        if (channel >= 0 && channel < 8 && !edges[size_t(channel)].empty()) {
            channelEdges.edges = edges[size_t(channel)];
            channelEdges.firstRising = (capture.shownSample(channelEdges.edges.front()) >> channel) & 1;
        }
        found.push_back(std::move(channelEdges));
    }
    return found;
}
