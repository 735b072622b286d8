#include "decode/SpiBusDecoder.h"

namespace {

/// Shifts the bits of one word in and hands over the word when it is full or cut short.
class SpiWordCollector {
public:
    SpiWordCollector(const SpiBusOptions& options, std::vector<DecodedWord>& words)
        : m_lsbFirst(options.lsbFirst)
        , m_words(words)
    {
    }

    void addBit(int sample, bool mosi, bool miso)
    {
        if (m_word.bits == 0)
            m_word.first = sample;
        const int shift = m_lsbFirst ? m_word.bits : 7 - m_word.bits;
        m_word.value |= static_cast<uint16_t>(mosi << shift);
        m_word.misoValue |= static_cast<uint16_t>(miso << shift);
        m_word.last = sample;
        if (++m_word.bits == 8)
            finish({});
    }

    /// A word begun and not full is handed over as incomplete; `lastSample` is
    /// the last sample that belonged to it.
    void cutShort(int lastSample)
    {
        if (m_word.bits == 0)
            return;
        m_word.last = lastSample;
        finish(WordError::Incomplete);
    }

private:
    void finish(WordErrors errors)
    {
        m_word.errors = errors;
        m_words.push_back(m_word);
        m_word = {};
    }

    const bool m_lsbFirst;
    std::vector<DecodedWord>& m_words;
    DecodedWord m_word;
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
    const auto line = [&](int i, int channel) { return channel >= 0 && capture.level(i, channel); };
    const auto selected = [&](int i) { return options.cs < 0 || !capture.level(i, options.cs); };

    SpiWordCollector collector(options, words);
    for (int i = 1; i < capture.size(); ++i) {
        if (selected(i - 1) && !selected(i))
            collector.cutShort(i - 1);
        if (!selected(i))
            continue;
        const bool sck = capture.level(i, options.sck);
        if (sck == samplingLevel && capture.level(i - 1, options.sck) != sck)
            collector.addBit(i, line(i, options.mosi), line(i, options.miso));
    }
    collector.cutShort(capture.size() - 1);
    return words;
}
