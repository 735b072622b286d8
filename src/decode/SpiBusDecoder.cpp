#include "decode/SpiBusDecoder.h"

#include "decode/PackedLevels.h"

#include <bit>

namespace {

/// The bit of a data line's channel in a sample; 0 for a line without a channel, which reads low.
uint8_t lineMask(int channel)
{
    return channel < 0 ? 0 : static_cast<uint8_t>(1u << channel);
}

/// Shifts the bits of one word in and hands over the word when it is full or
/// cut short. The word being read lives in plain members, not in a
/// DecodedWord, so that the loop over the clock edges keeps it in registers.
class SpiWordCollector {
public:
    SpiWordCollector(const SpiBusOptions& options, std::vector<DecodedWord>& words)
        : m_mosiMask(lineMask(options.mosi))
        , m_misoMask(lineMask(options.miso))
        , m_lsbFirst(options.lsbFirst)
        , m_words(words)
    {
    }

    /// The bit read at a sampling edge at `sample`, whose levels are `levels`.
    void addBit(int sample, uint8_t levels)
    {
        if (m_bits == 0)
            m_first = sample;
        const int shift = m_lsbFirst ? m_bits : 7 - m_bits;
        m_mosi |= static_cast<unsigned>((levels & m_mosiMask) != 0) << shift;
        m_miso |= static_cast<unsigned>((levels & m_misoMask) != 0) << shift;
        if (++m_bits == 8)
            finish(sample, {});
    }

    /// A word begun and not full is handed over as incomplete; `lastSample` is
    /// the last sample that belonged to it.
    void cutShort(int lastSample)
    {
        if (m_bits != 0)
            finish(lastSample, WordError::Incomplete);
    }

private:
    void finish(int lastSample, WordErrors errors)
    {
        DecodedWord& word = m_words.emplace_back();
        word.first = m_first;
        word.last = lastSample;
        word.value = static_cast<uint16_t>(m_mosi);
        word.misoValue = static_cast<uint16_t>(m_miso);
        word.bits = m_bits;
        word.errors = errors;
        m_bits = 0;
        m_mosi = m_miso = 0;
    }

    const uint8_t m_mosiMask;
    const uint8_t m_misoMask;
    const bool m_lsbFirst;
    std::vector<DecodedWord>& m_words;
    int m_first = 0;
    int m_bits = 0;
    unsigned m_mosi = 0;
    unsigned m_miso = 0;
};

}  // namespace

std::vector<DecodedWord> decodeSpiBus(const DecodeCapture& capture, const SpiBusOptions& options)
{
    std::vector<DecodedWord> words;
    if (capture.size() == 0 || options.sck < 0 || options.sck > 7 || options.mosi > 7 || options.miso > 7
        || options.cs > 7)
        return words;

    // Modes 0 and 3 sample on the rising edge, 1 and 2 on the falling one.
    const bool samplingLevel = options.mode == 0 || options.mode == 3;
    // Bit j: sample first + j is selected (CS low, or no CS at all).
    const auto selectedAt = [&](int first) {
        return options.cs < 0 ? ~uint64_t{0} : ~PackedLevels::levels(capture.samples, first, options.cs);
    };

    SpiWordCollector collector(options, words);
    bool sckBefore = capture.level(0, options.sck);
    bool selectedBefore = options.cs < 0 || !capture.level(0, options.cs);
    for (int first = 0; first < capture.size(); first += PackedLevels::WordSamples) {
        const uint64_t sck = PackedLevels::levels(capture.samples, first, options.sck);
        const uint64_t selected = selectedAt(first);
        const uint64_t sckEarlier = PackedLevels::before(sck, sckBefore);
        // Sample 0 is compared with itself: nothing happens there.
        const uint64_t counted = PackedLevels::inside(first, capture.size());
        // A rise of CS cuts the word short; the next fall starts a new one.
        const uint64_t deselected = PackedLevels::before(selected, selectedBefore) & ~selected & counted;
        const uint64_t edges = (samplingLevel ? sck & ~sckEarlier : ~sck & sckEarlier) & selected & counted;
        for (uint64_t events = edges | deselected; events != 0; events &= events - 1) {
            const int j = std::countr_zero(events);
            const int i = first + j;
            if (deselected >> j & 1)
                collector.cutShort(i - 1);
            else
                collector.addBit(i, capture.samples[static_cast<size_t>(i)]);
        }
        sckBefore = sck >> 63;
        selectedBefore = selected >> 63;
    }
    collector.cutShort(capture.size() - 1);
    return words;
}
