#include "analysis/ChannelEdges.h"

#include "analysis/EdgeBits.h"
#include "core/Capture.h"

#include <algorithm>
#include <array>
#include <cstdint>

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
    std::vector<ChannelEdges> found = findEdges(capture, std::vector<int>{channel}, range);
    return std::move(found.front());
}

std::vector<ChannelEdges> findEdges(const Capture& capture, const std::vector<int>& channels, SampleRange range)
{
    unsigned mask = 0;
    for (const int channel : channels) {
        if (channel >= 0 && channel < 8)
            mask |= 1u << channel;
    }

    // Each chunk's edges go straight behind the ones before. When they do not
    // fit, room is made for as many as the whole range would hold at the
    // density so far, so that a steady signal is stored without a copy.
    std::array<std::vector<int>, 8> edges;
    if (mask != 0) {
        EdgeBits scan(capture, range);
        while (scan.next()) {
            for (int channel = 0; channel < 8; ++channel) {
                if (!(mask >> channel & 1))
                    continue;
                size_t count = 0;
                for (int w = 0; w < scan.words(); ++w)
                    count += size_t(std::popcount(scan.changes(channel)[w]));
                if (count == 0)
                    continue;
                std::vector<int>& list = edges[size_t(channel)];
                const size_t before = list.size();
                if (before + count > list.capacity()) {
                    const int64_t scanned = int64_t(scan.chunkFirst()) + scan.words() * 64 - scan.first();
                    const int64_t ranged = int64_t(scan.last()) - scan.first() + 1;
                    const auto estimate = size_t(int64_t(before + count) * ranged / scanned);
                    list.reserve(std::max({before + count, 2 * list.capacity(), estimate}));
                }
                list.resize(before + count);
                int* next = list.data() + before;
                EdgeCursor cursor(scan, channel);
                while (cursor.next(*next))
                    ++next;
            }
        }
    }

    std::vector<ChannelEdges> found;
    found.reserve(channels.size());
    for (auto asked = channels.begin(); asked != channels.end(); ++asked) {
        const int channel = *asked;
        ChannelEdges channelEdges{channel, {}, false};
        if (channel >= 0 && channel < 8 && !edges[size_t(channel)].empty()) {
            // The last request for a channel takes its edges, the others copy them.
            const bool askedAgain = std::find(asked + 1, channels.end(), channel) != channels.end();
            channelEdges.edges = askedAgain ? edges[size_t(channel)] : std::move(edges[size_t(channel)]);
            channelEdges.firstRising = (capture.shownSample(channelEdges.edges.front()) >> channel) & 1;
        }
        found.push_back(std::move(channelEdges));
    }
    return found;
}
