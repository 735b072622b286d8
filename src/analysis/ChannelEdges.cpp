/*
 * Finds the level changes of the requested channels and derives counts and pulses from them. One
 * scan gathers the edges into a vector per channel, and a second step hands them out in the order
 * of the request. Only the direction of the first edge is stored; the others follow by
 * alternation, so dropping or inserting a single edge would flip all later levels.
 */
#include "analysis/ChannelEdges.h"

#include "analysis/EdgeBits.h"
#include "core/Capture.h"

#include <algorithm>
#include <array>

SampleRange SampleRange::whole(const Capture& capture)
{
    return {0, capture.Sample_Anzahl - 1};
}

SampleRange SampleRange::clampedTo(const Capture& capture) const
{
    // In a capture of 10 samples, -5 to 20 becomes 0 to 9, while 12 to 20 becomes 12 to 9, which
    // is empty.
    return {std::max(from, 0), std::min(to, capture.Sample_Anzahl - 1)};
}

int ChannelEdges::risingCount() const
{
    // Five edges starting with a rising one give 6 / 2 = 3 rising; starting with a falling one, 5
    // / 2 = 2.
    return int(edges.size() + (firstRising ? 1 : 0)) / 2;
}

int ChannelEdges::fallingCount() const
{
    return int(edges.size()) - risingCount();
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
    // One requested channel yields exactly one entry, even for an invalid number, so front() is
    // valid.
    std::vector<ChannelEdges> found = findEdges(capture, std::vector<int>{channel}, range);
    return std::move(found.front());
}

std::vector<ChannelEdges> findEdges(const Capture& capture, const std::vector<int>& channels, SampleRange range)
{
    const unsigned mask = channelMask(channels);

    std::array<std::vector<int>, 8> edges;
    if (mask != 0) {
        EdgeBits scan(capture, range, mask);
        while (scan.next()) {
            for (int channel = 0; channel < 8; ++channel) {
                if (!(mask >> channel & 1))
                    continue;
                if (const size_t count = edgeCount(scan, channel); count > 0) {
                    int* next = roomFor(edges[size_t(channel)], count, scan);
                    EdgeCursor cursor(scan, channel);
                    while (cursor.next(*next))
                        ++next;
                }
            }
        }
    }

    std::vector<ChannelEdges> found;
    found.reserve(channels.size());
    // For channels 2, 5, 2 the first 2 copies and the last one moves; moving earlier would leave
    // the later request without edges.
    for (auto asked = channels.begin(); asked != channels.end(); ++asked) {
        const int channel = *asked;
        ChannelEdges channelEdges{channel, {}, false};
        if (channel >= 0 && channel < 8 && !edges[size_t(channel)].empty()) {
            // The last request for a channel takes its edges, the others copy them.
            const bool askedAgain = std::find(asked + 1, channels.end(), channel) != channels.end();
            channelEdges.edges = askedAgain ? edges[size_t(channel)] : std::move(edges[size_t(channel)]);
            // The sample at an edge already has the new level, so a set bit means the edge rises.
            channelEdges.firstRising = (capture.shownSample(channelEdges.edges.front()) >> channel) & 1;
        }
        found.push_back(std::move(channelEdges));
    }
    return found;
}
