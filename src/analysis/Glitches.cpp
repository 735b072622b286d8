#include "analysis/Glitches.h"

#include "analysis/EdgeBits.h"
#include "analysis/PositionSteps.h"
#include "core/Capture.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

std::optional<Glitch> GlitchList::next(int sample) const
{
    return nextAfter(glitches, sample);
}

std::optional<Glitch> GlitchList::previous(int sample) const
{
    return previousBefore(glitches, sample);
}

namespace {

/// The glitches of the channels as the scan finds them, each channel's in
/// the order of its samples, handed on merged in the order of their first
/// sample (then of their channel) as soon as no glitch found later can begin
/// before them. What waits is a chunk's worth, small and soon reused.
class GlitchMerge {
public:
    GlitchMerge(unsigned mask, int width)
        : m_mask(mask)
        , m_width(width)
    {
        m_lastEdge.fill(-1);
    }

    /// Takes the glitches that end in the scan's chunk and hands on those that are settled.
    void take(const EdgeBits& scan, std::vector<Glitch>& merged)
    {
        for (int channel = 0; channel < 8; ++channel) {
            if (m_mask >> channel & 1)
                takeChannel(scan, channel);
        }
        // A glitch found later ends after the chunk, so it begins at the
        // earliest width − 1 samples before that.
        const int64_t scannedEnd = std::min<int64_t>(int64_t(scan.chunkFirst()) + 64 * scan.words(), scan.last() + 1);
        handOn(scannedEnd - (m_width - 1), merged, &scan);
    }

    /// Hands on every glitch still waiting.
    void finish(std::vector<Glitch>& merged) { handOn(std::numeric_limits<int64_t>::max(), merged, nullptr); }

private:
    /// Each edge's pulse is written and kept only when it is short: no branch
    /// on its width to mispredict.
    void takeChannel(const EdgeBits& scan, int channel)
    {
        Glitch* next = m_candidates.data();
        EdgeCursor cursor(scan, channel);
        int last = m_lastEdge[size_t(channel)];
        int sample;
        if (last < 0 && cursor.next(sample))
            last = sample;
        while (cursor.next(sample)) {
            *next = {channel, last, sample - 1};
            // The sign bit of width − glitch width: a comparison the compiler leaves without a jump.
            next += uint64_t(int64_t(sample) - last - m_width) >> 63;
            last = sample;
        }
        m_lastEdge[size_t(channel)] = last;
        std::vector<Glitch>& waiting = m_waiting[size_t(channel)];
        waiting.insert(waiting.end(), m_candidates.data(), next);
    }

    /// Hands on the glitches that begin before `settled`, merged window by
    /// window of samples: a bit per channel on each sample where one of them
    /// begins, read back in the order of the samples, eight at a time.
    void handOn(int64_t settled, std::vector<Glitch>& merged, const EdgeBits* scan)
    {
        std::array<size_t, 8> taken{};
        std::array<size_t, 8> ready{};
        size_t count = 0;
        for (size_t channel = 0; channel < 8; ++channel) {
            const std::vector<Glitch>& list = m_waiting[channel];
            ready[channel] = size_t(
                std::partition_point(list.begin(), list.end(), [settled](const Glitch& g) { return g.first < settled; })
                - list.begin());
            count += ready[channel];
        }
        if (count == 0)
            return;
        if (scan)
            reserveFor(merged, count, *scan);
        const size_t target = merged.size() + count;
        while (merged.size() < target) {
            int windowFirst = std::numeric_limits<int>::max();
            for (size_t channel = 0; channel < 8; ++channel) {
                if (taken[channel] < ready[channel])
                    windowFirst = std::min(windowFirst, m_waiting[channel][taken[channel]].first);
            }
            windowFirst -= windowFirst % 8;
            const int64_t windowEnd = int64_t(windowFirst) + WindowSamples;
            for (size_t channel = 0; channel < 8; ++channel) {
                const std::vector<Glitch>& list = m_waiting[channel];
                for (size_t k = taken[channel]; k < ready[channel] && list[k].first < windowEnd; ++k)
                    m_begins[size_t(list[k].first - windowFirst)] |= uint8_t(1u << channel);
            }
            for (size_t at = 0; at < m_begins.size(); at += 8) {
                uint64_t word;
                std::memcpy(&word, &m_begins[at], sizeof word);
                if (word == 0)
                    continue;
                std::memset(&m_begins[at], 0, sizeof word);
                // Bit 8 s + c: channel c begins a glitch at sample windowFirst + at + s.
                for (; word != 0; word &= word - 1) {
                    const size_t channel = size_t(std::countr_zero(word) % 8);
                    merged.push_back(m_waiting[channel][taken[channel]++]);
                }
            }
        }
        for (size_t channel = 0; channel < 8; ++channel)
            m_waiting[channel].erase(m_waiting[channel].begin(),
                                     m_waiting[channel].begin() + std::ptrdiff_t(ready[channel]));
    }

    static constexpr int WindowSamples = 4096;
    unsigned m_mask;
    int m_width;
    std::array<int, 8> m_lastEdge;
    std::array<std::vector<Glitch>, 8> m_waiting;
    std::array<uint8_t, WindowSamples> m_begins{};
    /// Room for a glitch at every edge of a chunk.
    std::array<Glitch, EdgeBits::ChunkSamples> m_candidates;
};

}  // namespace

GlitchList findGlitches(const Capture& capture, const std::vector<int>& channels, int width)
{
    GlitchList list;
    // Too large for a stack's frame together with the scan.
    const unsigned mask = channelMask(channels);
    const auto merge = std::make_unique<GlitchMerge>(mask, width);
    EdgeBits scan(capture, SampleRange::whole(capture), mask);
    while (scan.next())
        merge->take(scan, list.glitches);
    merge->finish(list.glitches);
    return list;
}

std::optional<int> glitchWidthForTime(double nanoseconds, const Capture& capture)
{
    if (capture.Takt_Zeit <= 0)
        return std::nullopt;
    // A pulse of n samples is shorter than t when n < t / T, that is n < ceil(t / T);
    // the small allowance keeps 25 ns at 12,5 ns from reading as 2.000…1 samples.
    const double samples = std::ceil(nanoseconds / capture.Takt_Zeit - 1e-9);
    return std::isnan(samples) ? 0 : int(std::clamp(samples, 0.0, double(INT_MAX)));
}
