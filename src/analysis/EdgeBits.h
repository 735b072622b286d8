#pragma once

#include "analysis/ChannelEdges.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <vector>

struct Capture;

/// Where the shown samples change over a range, chunk by chunk: for each
/// channel one bit per sample, set at its edges (as ChannelEdges defines
/// them), 64 samples a word. One pass over the samples finds the edges of all
/// eight channels; runs without a change cost a compare per 64 samples. The
/// chunks live in the scan itself, so a scan allocates nothing.
class EdgeBits {
public:
    static constexpr int ChunkWords = 64;
    static constexpr int ChunkSamples = 64 * ChunkWords;

    /// The range is clamped to the capture; sample 0 is never an edge. Only
    /// the channels of `channelMask` (bit n for channel n) are sure to have
    /// their words filled; the others' may stay clear.
    EdgeBits(const Capture& capture, SampleRange range, unsigned channelMask);

    /// Scans the next chunk of the range; false once the range is done.
    bool next();

    /// The first sample of the range that may be an edge, and its last sample.
    int first() const { return m_first; }
    int last() const { return m_last; }
    /// The sample index of bit 0 of the chunk's word 0.
    int chunkFirst() const { return m_chunkFirst; }
    /// Words of the chunk (the bits past the range's end are clear).
    int words() const { return m_words; }
    /// The chunk's words of `channel` (0 … 7).
    const uint64_t* changes(int channel) const { return m_changes[size_t(channel)].data(); }
    /// All channels' levels at the sample before the first one that may be an
    /// edge: the level each channel's first edge leaves.
    uint8_t levelsBefore() const { return m_levelsBefore; }

private:
    void turnBlock(int word, const std::array<uint64_t, 8>& xors);
    void gatherBlock(int word, const std::array<uint64_t, 8>& xors);

    const Capture& m_capture;
    unsigned m_mask;
    int m_first;  ///< the first sample that may be an edge
    int m_last;
    int m_chunkFirst;
    int m_words = 0;
    uint8_t m_levelsBefore;
    /// Samples chunkFirst − 1 … chunkFirst + ChunkSamples − 1, then eight more
    /// like the last: words read past the range find no change there.
    std::array<uint8_t, ChunkSamples + 1 + 8> m_samples;
    std::array<std::array<uint64_t, ChunkWords>, 8> m_changes{};
};

/// The edges of one channel in a scan's chunk, one at a time, in ascending order.
class EdgeCursor {
public:
    EdgeCursor(const EdgeBits& scan, int channel)
        : m_words(scan.changes(channel))
        , m_wordCount(scan.words())
        , m_bits(m_wordCount > 0 ? m_words[0] : 0)
        , m_wordFirst(scan.chunkFirst())
    {
    }

    /// The next edge's sample into `sample`; false when the chunk has no more.
    bool next(int& sample)
    {
        while (m_bits == 0) {
            if (++m_word >= m_wordCount)
                return false;
            m_bits = m_words[m_word];
            m_wordFirst += 64;
        }
        sample = m_wordFirst + std::countr_zero(m_bits);
        m_bits &= m_bits - 1;
        return true;
    }

private:
    const uint64_t* m_words;
    int m_wordCount;
    int m_word = 0;
    uint64_t m_bits;
    int m_wordFirst;
};

/// A bit for each of `channels` that is one of 0 … 7.
unsigned channelMask(const std::vector<int>& channels);

/// The edges of `channel` in the scan's chunk.
size_t edgeCount(const EdgeBits& scan, int channel);

/// Makes room in `list` for `count` elements more that the scan's chunk
/// adds. When they do not fit, room is made for as many as the whole range
/// would hold at the density so far, so that a steady signal is stored
/// without a copy.
template <typename T> void reserveFor(std::vector<T>& list, size_t count, const EdgeBits& scan)
{
    const size_t wanted = list.size() + count;
    if (wanted > list.capacity()) {
        const int64_t scanned = int64_t(scan.chunkFirst()) + scan.words() * 64 - scan.first();
        const int64_t ranged = int64_t(scan.last()) - scan.first() + 1;
        const auto estimate = size_t(int64_t(wanted) * ranged / std::max<int64_t>(scanned, 1));
        list.reserve(std::max({wanted, 2 * list.capacity(), estimate}));
    }
}

/// Makes `list` `count` elements longer (see reserveFor) and returns where they begin.
template <typename T> T* roomFor(std::vector<T>& list, size_t count, const EdgeBits& scan)
{
    reserveFor(list, count, scan);
    list.resize(list.size() + count);
    return list.data() + list.size() - count;
}
