#include "history/CaptureDiff.h"

#include "core/Capture.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace {

/// Samples `first` … `first + count − 1` of the capture as the view shows
/// them (a sample its buffer lacks reads 0), followed by zeros up to `padded` bytes.
std::vector<uint8_t> samplesOf(const Capture& capture, long long first, long long count, size_t padded)
{
    std::vector<uint8_t> samples(padded, 0);
    const long long size = static_cast<long long>(capture.Sample_Daten.size());
    const long long from = std::max(first, -static_cast<long long>(capture.Daten_Offset));
    const long long to = std::min(first + count, size - capture.Daten_Offset);
    if (from < to)
        std::memcpy(samples.data() + (from - first), capture.Sample_Daten.data() + capture.Daten_Offset + from,
                    static_cast<size_t>(to - from));
    return samples;
}

/// The 8 × 8 bits of eight samples (byte j: sample j) turned into eight
/// channels (byte n: channel n, its bit j from sample j).
uint64_t transposeBits(uint64_t x)
{
    x = (x & 0xAA55'AA55'AA55'AA55ULL) | ((x & 0x00AA'00AA'00AA'00AAULL) << 7) | ((x >> 7) & 0x00AA'00AA'00AA'00AAULL);
    x = (x & 0xCCCC'3333'CCCC'3333ULL) | ((x & 0x0000'CCCC'0000'CCCCULL) << 14)
        | ((x >> 14) & 0x0000'CCCC'0000'CCCCULL);
    x = (x & 0xF0F0'F0F0'0F0F'0F0FULL) | ((x & 0x0000'0000'F0F0'F0F0ULL) << 28)
        | ((x >> 28) & 0x0000'0000'F0F0'F0F0ULL);
    return x;
}

}  // namespace

CaptureDiff::CaptureDiff(const Capture& shown, const Capture& reference, uint8_t channels)
    : m_triggerPos(shown.Trigger_Pos)
    , m_samplePeriodPs(shown.samplePeriodPs())
{
    if (shown.samplePeriodPs() != reference.samplePeriodPs()) {
        m_note = QStringLiteral("Andere Abtastzeit: nicht verglichen");
        return;
    }
    if (shown.Sample_Anzahl != reference.Sample_Anzahl) {
        m_note = QStringLiteral("Andere Länge: nicht verglichen");
        return;
    }
    const long long count = std::max<int32_t>(shown.Sample_Anzahl, 0);
    const long long shift = static_cast<long long>(shown.Trigger_Pos) - reference.Trigger_Pos;
    const long long begin = std::clamp(shift, 0LL, count);
    const long long end = std::clamp(count + shift, 0LL, count);

    // The samples of both XORed, then cut into one bit plane per channel
    // (bit k of a plane: sample begin + k differs there), eight samples at a
    // time. The runs of ones in a plane are its ranges: a run begins and ends
    // where a bit differs from the one before it, found a word at a time.
    const long long length = end - begin;
    const size_t words = static_cast<size_t>(length + 63) / 64;
    const std::vector<uint8_t> shownSamples = samplesOf(shown, begin, length, words * 64);
    const std::vector<uint8_t> referenceSamples = samplesOf(reference, begin - shift, length, words * 64);
    const uint64_t mask = channels * 0x0101'0101'0101'0101ULL;
    std::array<std::vector<uint64_t>, 8> planes;
    for (std::vector<uint64_t>& plane : planes)
        plane.assign(words, 0);
    for (size_t k = 0; k < words * 64; k += 8) {
        uint64_t a;
        uint64_t b;
        std::memcpy(&a, shownSamples.data() + k, 8);
        std::memcpy(&b, referenceSamples.data() + k, 8);
        const uint64_t byChannel = transposeBits((a ^ b) & mask);
        for (int channel = 0; channel < 8; ++channel)
            planes[channel][k / 64] |= (byChannel >> (8 * channel) & 0xFF) << (k % 64);
    }

    // Range starts of all channels together, for the jumps: rising edges.
    std::vector<uint64_t> starts(words, 0);
    size_t rangeCount = 0;
    for (const std::vector<uint64_t>& plane : planes) {
        uint64_t before = 0;
        for (size_t word = 0; word < words; ++word) {
            const uint64_t rising = plane[word] & ~(plane[word] << 1 | before);
            starts[word] |= rising;
            rangeCount += static_cast<size_t>(std::popcount(rising));
            before = plane[word] >> 63;
        }
    }
    m_ranges.reserve(rangeCount);
    for (int channel = 0; channel < 8; ++channel) {
        bool inRange = false;
        long long opened = 0;
        uint64_t before = 0;  // the last bit of the word before
        for (size_t word = 0; word < words; ++word) {
            const uint64_t plane = planes[channel][word];
            for (uint64_t edges = plane ^ (plane << 1 | before); edges != 0; edges &= edges - 1) {
                const long long sample = begin + static_cast<long long>(word * 64) + std::countr_zero(edges);
                if (!inRange)
                    opened = sample;
                else
                    m_ranges.push_back({channel, static_cast<int32_t>(opened), static_cast<int32_t>(sample - 1)});
                inRange = !inRange;
            }
            before = plane >> 63;
        }
        if (inRange)
            m_ranges.push_back({channel, static_cast<int32_t>(opened), static_cast<int32_t>(end - 1)});
    }
    m_starts.reserve(rangeCount);
    for (size_t word = 0; word < words; ++word) {
        for (uint64_t rising = starts[word]; rising != 0; rising &= rising - 1)
            m_starts.push_back(
                static_cast<int32_t>(begin + static_cast<long long>(word * 64) + std::countr_zero(rising)));
    }
}

int CaptureDiff::channelCount() const
{
    uint8_t channels = 0;
    for (const DiffRange& range : m_ranges)
        channels |= static_cast<uint8_t>(1u << range.channel);
    return std::popcount(channels);
}

std::optional<int32_t> CaptureDiff::nextDifference(int32_t sample) const
{
    const auto after = std::upper_bound(m_starts.begin(), m_starts.end(), sample);
    if (after == m_starts.end())
        return std::nullopt;
    return *after;
}

std::optional<int32_t> CaptureDiff::previousDifference(int32_t sample) const
{
    const auto notBefore = std::lower_bound(m_starts.begin(), m_starts.end(), sample);
    if (notBefore == m_starts.begin())
        return std::nullopt;
    return *(notBefore - 1);
}
