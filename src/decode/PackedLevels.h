#pragma once

#include "core/ChannelBits.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <span>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

/// The decoders walk a capture 64 samples at a time: one channel's levels over
/// those samples packed into one word, so that a run of samples without a
/// change costs a few word operations rather than a test per sample.
namespace PackedLevels {

/// Samples in one packed word.
inline constexpr int WordSamples = 64;

/// The levels of `channel` (0 … 7) at the 64 samples from `from` on, bit j
/// the level at from[j], gathered eight at a time by a multiplication: on any
/// processor.
inline uint64_t gatherByMultiplication(const uint8_t* from, int channel)
{
    static_assert(std::endian::native == std::endian::little, "the samples are loaded eight to a word");
    uint64_t word = 0;
    for (int eight = 0; eight < WordSamples / 8; ++eight) {
        uint64_t bytes = 0;
        std::memcpy(&bytes, from + 8 * eight, sizeof bytes);
        word |= channelBitsOf(bytes, channel) << (8 * eight);
    }
    return word;
}

#if defined(__SSE2__)
/// As gatherByMultiplication, sixteen samples at a time with SSE2 (every
/// x86-64 has it): the channel's bit shifted to the top of each byte, whose
/// top bits one instruction collects. Less than half the time.
inline uint64_t gatherBySse2(const uint8_t* from, int channel)
{
    const __m128i toTop = _mm_cvtsi32_si128(7 - channel);
    uint64_t word = 0;
    for (int sixteen = 0; sixteen < WordSamples / 16; ++sixteen) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 16 * sixteen));
        // Shifting 16-bit lanes moves bits across the bytes' edges only into
        // the lower bits of the next byte, never into its top bit.
        const auto bits = static_cast<uint16_t>(_mm_movemask_epi8(_mm_sll_epi16(bytes, toTop)));
        word |= static_cast<uint64_t>(bits) << (16 * sixteen);
    }
    return word;
}
#endif

/// The levels of `channel` (0 … 7) at samples first … first + 63, bit j the
/// level at sample first + j; samples outside `samples` read low.
inline uint64_t levels(std::span<const uint8_t> samples, int first, int channel)
{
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
#if defined(__SSE2__)
    return gatherBySse2(from, channel);
#else
    return gatherByMultiplication(from, channel);
#endif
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
