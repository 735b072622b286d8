#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <span>

/// The decoders walk a capture 64 samples at a time: one channel's levels over
/// those samples packed into one word, so that a run of samples without a
/// change costs a few word operations rather than a test per sample.
namespace PackedLevels {

/// Samples in one packed word.
inline constexpr int WordSamples = 64;

/// The levels of `channel` (0 … 7) at samples first … first + 63, bit j the
/// level at sample first + j; samples outside `samples` read low.
inline uint64_t levels(std::span<const uint8_t> samples, int first, int channel)
{
    static_assert(std::endian::native == std::endian::little, "the samples are loaded eight to a word");
    const long long size = static_cast<long long>(samples.size());
    uint8_t padded[WordSamples] = {};
    const uint8_t* from = padded;
    if (first >= 0 && first + WordSamples <= size) {
        from = samples.data() + first;
    } else {
        for (int j = 0; j < WordSamples; ++j) {
            const long long i = static_cast<long long>(first) + j;
            if (i >= 0 && i < size)
                padded[j] = samples[static_cast<size_t>(i)];
        }
    }
    uint64_t word = 0;
    for (int eight = 0; eight < WordSamples / 8; ++eight) {
        uint64_t bytes = 0;
        std::memcpy(&bytes, from + 8 * eight, sizeof bytes);
        // The channel's bit of each byte to the byte's lowest bit, then the
        // multiplication gathers the eight of them into the top byte, byte k
        // (sample k) at bit 56 + k; the products never overlap, so nothing carries.
        const uint64_t bits = ((bytes >> channel) & 0x0101010101010101u) * 0x0102040810204080u >> 56;
        word |= bits << (8 * eight);
    }
    return word;
}

/// The bits of a word from sample `first` on that stand for samples before
/// `size`: all of them, or those of the samples first … size − 1.
inline uint64_t inside(int first, int size)
{
    const int count = size - first;
    return count >= WordSamples ? ~uint64_t{0} : count <= 0 ? 0 : (uint64_t{1} << count) - 1;
}

/// The levels of the word one sample earlier, bit j the level at sample
/// first + j − 1, from the word's `levels` and the level of sample first − 1.
inline uint64_t before(uint64_t levels, bool levelBefore)
{
    return levels << 1 | static_cast<uint64_t>(levelBefore);
}

}  // namespace PackedLevels
