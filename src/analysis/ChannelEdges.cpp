#include "analysis/ChannelEdges.h"

#include "core/Capture.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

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
    return findEdges(capture, std::vector<int>{channel}, range).front();
}

namespace {

/// Eight neighbouring samples as one word, the first in the lowest byte.
uint64_t eightSamples(const uint8_t* at)
{
    static_assert(std::endian::native == std::endian::little, "sample k of a word is its byte k");
    uint64_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

/// Samples first − 1 … last as the view shows them (a missing one reads 0),
/// then eight more like the last, so that words may run past the end without
/// finding a change there.
std::vector<uint8_t> shownSamples(const Capture& capture, int first, int last)
{
    const long long begin = first - 1;
    const size_t count = size_t(last - begin + 1);
    std::vector<uint8_t> samples(count + sizeof(uint64_t), 0);
    const long long buffered = static_cast<long long>(capture.Sample_Daten.size());
    const long long from = std::max(begin, -static_cast<long long>(capture.Daten_Offset));
    const long long to = std::min<long long>(last, buffered - 1 - capture.Daten_Offset);
    if (from <= to)
        std::memcpy(samples.data() + (from - begin), capture.Sample_Daten.data() + capture.Daten_Offset + from,
                    size_t(to - from + 1));
    std::fill(samples.begin() + std::ptrdiff_t(count), samples.end(), samples[count - 1]);
    return samples;
}

}  // namespace

std::vector<ChannelEdges> findEdges(const Capture& capture, const std::vector<int>& channels, SampleRange range)
{
    unsigned mask = 0;
    for (const int channel : channels) {
        if (channel >= 0 && channel < 8)
            mask |= 1u << channel;
    }

    // The XOR of each sample with the one before has a bit set for every
    // channel that changes there; taken eight samples at a time, one pass
    // over the samples finds the changes of all channels. Then each channel
    // counts its bits (one a byte, summed by a multiplication into the top
    // byte, quicker than a popcount the build's target may lack) and writes
    // their samples straight into place.
    std::array<std::vector<int>, 8> edges;
    const SampleRange clamped = range.clampedTo(capture);
    const int first = std::max(clamped.from, 1);
    if (mask != 0 && first <= clamped.to) {
        const std::vector<uint8_t> samples = shownSamples(capture, first, clamped.to);
        const uint64_t wordMask = 0x0101010101010101u * mask;
        std::vector<uint64_t> changes(size_t(clamped.to - first) / 8 + 1);
        for (size_t w = 0; w < changes.size(); ++w)
            changes[w] = (eightSamples(&samples[8 * w + 1]) ^ eightSamples(&samples[8 * w])) & wordMask;
        for (int channel = 0; channel < 8; ++channel) {
            if (!(mask >> channel & 1))
                continue;
            const auto channelBits = [channel](uint64_t word) { return word >> channel & 0x0101010101010101u; };
            size_t count = 0;
            for (const uint64_t word : changes)
                count += channelBits(word) * 0x0101010101010101u >> 56;
            // Every sample of a word with a change is written and kept only
            // where the channel changes: no branch on each bit to mispredict.
            std::vector<int>& list = edges[size_t(channel)];
            list.resize(count + 8);
            int* next = list.data();
            for (size_t w = 0; w < changes.size(); ++w) {
                const uint64_t bits = channelBits(changes[w]);
                if (bits == 0)
                    continue;
                for (int k = 0; k < 8; ++k) {
                    *next = first + int(8 * w) + k;
                    next += bits >> 8 * k & 1;
                }
            }
            list.resize(count);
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
