#include "analysis/EdgeBits.h"

#include "core/Capture.h"
#include "core/ChannelBits.h"

#include <algorithm>
#include <cstring>

namespace {

/// Eight neighbouring samples as one word, the first in the lowest byte.
uint64_t eightSamples(const uint8_t* at)
{
    static_assert(std::endian::native == std::endian::little, "sample k of a word is its byte k");
    uint64_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

/// The 8 × 8 bits of a word turned over: bit c of byte s becomes bit s of
/// byte c, so that the changes of eight samples, a byte per sample, become
/// a byte per channel.
uint64_t transposed(uint64_t x)
{
    uint64_t t = (x ^ (x >> 7)) & 0x00AA00AA00AA00AAu;
    x ^= t ^ (t << 7);
    t = (x ^ (x >> 14)) & 0x0000CCCC0000CCCCu;
    x ^= t ^ (t << 14);
    t = (x ^ (x >> 28)) & 0x00000000F0F0F0F0u;
    x ^= t ^ (t << 28);
    return x;
}

}  // namespace

EdgeBits::EdgeBits(const Capture& capture, SampleRange range, unsigned channelMask)
    : m_capture(capture)
    , m_mask(channelMask & 0xFF)
{
    const SampleRange clamped = range.clampedTo(capture);
    m_first = std::max(clamped.from, 1);
    m_last = clamped.to;
    m_chunkFirst = m_first - ChunkSamples;
    m_levelsBefore = m_first <= m_last ? capture.shownSample(m_first - 1) : 0;
}

bool EdgeBits::next()
{
    m_chunkFirst += ChunkSamples;
    if (m_chunkFirst > m_last) {
        m_words = 0;
        return false;
    }
    const int count = std::min(ChunkSamples, m_last - m_chunkFirst + 1);
    m_words = (count + 63) / 64;

    // The shown samples chunkFirst − 1 … chunkFirst + count − 1; a missing one reads 0.
    const long long begin = m_chunkFirst - 1;
    const long long end = begin + count;  // inclusive
    const long long buffered = static_cast<long long>(m_capture.Sample_Daten.size());
    const long long from = std::max(begin, -static_cast<long long>(m_capture.Daten_Offset));
    const long long to = std::min(end, buffered - 1 - m_capture.Daten_Offset);
    if (from > begin || to < end)
        std::fill(m_samples.begin(), m_samples.begin() + count + 1, uint8_t(0));
    if (from <= to)
        std::memcpy(m_samples.data() + (from - begin), m_capture.Sample_Daten.data() + m_capture.Daten_Offset + from,
                    size_t(to - from + 1));
    std::fill(m_samples.begin() + count + 1, m_samples.end(), m_samples[size_t(count)]);

    // The XOR of each sample with the one before has a bit set for every
    // channel that changes there. A block of 64 samples without any is one
    // compare; otherwise its words of eight samples turn into a byte per channel.
    const bool oneChannel = std::has_single_bit(m_mask);
    for (int w = 0; w < m_words; ++w) {
        const uint8_t* block = m_samples.data() + 64 * w;
        std::array<uint64_t, 8> xors;
        uint64_t any = 0;
        for (int k = 0; k < 8; ++k) {
            xors[size_t(k)] = eightSamples(block + 8 * k + 1) ^ eightSamples(block + 8 * k);
            any |= xors[size_t(k)];
        }
        if (any == 0) {
            for (int channel = 0; channel < 8; ++channel)
                m_changes[size_t(channel)][size_t(w)] = 0;
        } else if (oneChannel) {
            gatherBlock(w, xors);
        } else {
            turnBlock(w, xors);
        }
    }
    return true;
}

void EdgeBits::turnBlock(int word, const std::array<uint64_t, 8>& xors)
{
    std::array<uint64_t, 8> channelWords{};
    for (int k = 0; k < 8; ++k) {
        const uint64_t perChannel = transposed(xors[size_t(k)]);
        for (int channel = 0; channel < 8; ++channel)
            channelWords[size_t(channel)] |= (perChannel >> (8 * channel) & 0xFF) << (8 * k);
    }
    for (int channel = 0; channel < 8; ++channel)
        m_changes[size_t(channel)][size_t(word)] = channelWords[size_t(channel)];
}

void EdgeBits::gatherBlock(int word, const std::array<uint64_t, 8>& xors)
{
    // The channel's bit of each byte, gathered in the order of the samples:
    // fewer steps than turning all eight channels over.
    const int channel = std::countr_zero(m_mask);
    uint64_t bits = 0;
    for (int k = 0; k < 8; ++k)
        bits |= channelBitsOf(xors[size_t(k)], channel) << (8 * k);
    m_changes[size_t(channel)][size_t(word)] = bits;
}

unsigned channelMask(const std::vector<int>& channels)
{
    unsigned mask = 0;
    for (const int channel : channels) {
        if (channel >= 0 && channel < 8)
            mask |= 1u << channel;
    }
    return mask;
}

size_t edgeCount(const EdgeBits& scan, int channel)
{
    size_t count = 0;
    for (int w = 0; w < scan.words(); ++w)
        count += size_t(std::popcount(scan.changes(channel)[w]));
    return count;
}
