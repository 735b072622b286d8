/*
 * Decodes serial characters from one channel of a sampled capture. decodeUart checks the options,
 * then takes turns between two searches of one UartReader: nextStartEdge finds the sample where
 * the line leaves idle, and frameAt reads the bits of the frame from there. The sample of the last
 * bit read goes back into the next edge search, so the loop moves forward past glitches and broken
 * frames alike.
 */
#include "decode/UartDecoder.h"

#include "decode/PackedLevels.h"

#include <bit>
#include <cmath>
#include <optional>

namespace {

// Counts the ones of data and parity bit together: 0x41 has two, so with a parity bit of 0 the sum
// is even and matches Even. None must not get here, as it would be checked like Even.
bool parityMatches(UartParity parity, uint16_t value, bool parityBit)
{
    const bool odd = (std::popcount(value) + parityBit) % 2 == 1;
    return parity == UartParity::Odd ? odd : !odd;
}

/// Reads frames off one line.
class UartReader {
public:
    UartReader(const DecodeCapture& capture, const UartOptions& options)
        : m_capture(capture)
        , m_options(options)
        ,
        // Samples per second first, as the field's tools compute it, so both
        // arrive at the same sampling points.
        m_bitSamples(1e9 / capture.samplePeriodNs / options.baud)
    {
    }

    /// The frame whose start edge is at `start`, and the sample its last bit
    /// was read at; nothing for a glitch.
    std::optional<DecodedWord> frameAt(int start, int& lastRead) const
    {
        DecodedWord word;
        word.first = start;
        // Bit 0 is the start bit. Inversion is undone here, so true is the idle level in both
        // polarities. A bit beyond the capture leaves lastRead at the last bit that was there.
        const auto bitAt = [&](int k) -> std::optional<bool> {
            const int sample = samplePoint(start, k);
            if (sample >= m_capture.size())
                return std::nullopt;
            lastRead = sample;
            return m_capture.level(sample, m_options.rx) != m_options.inverted;
        };
        const auto cut = [&] {
            word.last = m_capture.size() - 1;
            word.errors |= WordError::Incomplete;
            return word;
        };

        const std::optional<bool> startBit = bitAt(0);
        if (!startBit)
            return cut();
        if (*startBit)
            return std::nullopt;
        int k = 1;
        for (; word.bits < m_options.dataBits; ++word.bits, ++k) {
            const std::optional<bool> bit = bitAt(k);
            if (!bit)
                return cut();
            word.value |= static_cast<uint16_t>(*bit << word.bits);
        }
        if (m_options.parity != UartParity::None) {
            const std::optional<bool> bit = bitAt(k++);
            if (!bit)
                return cut();
            if (!parityMatches(m_options.parity, word.value, *bit))
                word.errors |= WordError::Parity;
        }
        for (int stop = 0; stop < m_options.stopBits; ++stop) {
            const std::optional<bool> bit = bitAt(k++);
            if (!bit)
                return cut();
            if (!*bit)
                word.errors |= WordError::Framing;
        }
        word.last = lastRead;
        return word;
    }

    /// The first sample after `from` at which the line leaves its idle level.
    int nextStartEdge(int from) const
    {
        if (from + 1 >= m_capture.size())
            return m_capture.size();
        // A line still off idle at `from`, as after a framing error, must return to idle before a
        // new start counts; a line held there gives no further words.
        bool idleBefore = idle(from);
        for (int first = from + 1; first < m_capture.size(); first += PackedLevels::WordSamples) {
            const uint64_t line = PackedLevels::levels(m_capture.samples, first, m_options.rx);
            const uint64_t idleAt = m_options.inverted ? ~line : line;
            // A start is a sample off idle whose predecessor was idle. With idle levels 1, 1, 0
            // from sample 0 on, `first` is 1, the word begins 1, 0 and its bit 1 is set, so the
            // edge is at sample 2.
            const uint64_t starts
                = PackedLevels::before(idleAt, idleBefore) & ~idleAt & PackedLevels::inside(first, m_capture.size());
            if (starts != 0)
                return first + std::countr_zero(starts);
            idleBefore = idleAt >> 63;
        }
        return m_capture.size();
    }

private:
    bool idle(int i) const { return m_capture.level(i, m_options.rx) != m_options.inverted; }

    int samplePoint(int start, int bit) const
    {
        // At 1000 ns and 9600 baud a bit is 104.17 samples: a frame at 100 is read at 151.58, so
        // 152, then at 255.75, so 256. Multiplying from the start keeps rounding from adding up
        // over the bits.
        double point = start + (m_bitSamples - 1) / 2.0;
        point += bit * m_bitSamples;
        return static_cast<int>(std::ceil(point));
    }

    const DecodeCapture& m_capture;
    const UartOptions& m_options;
    const double m_bitSamples;
};

}  // namespace

std::vector<DecodedWord> decodeUart(const DecodeCapture& capture, const UartOptions& options)
{
    std::vector<DecodedWord> words;
    const bool framingValid = options.rx >= 0 && options.rx < 8 && options.dataBits >= 5 && options.dataBits <= 9
                              && options.stopBits >= 1 && options.stopBits <= 2;
    // Written as a negation so that a NaN period is refused too.
    if (!framingValid || !(capture.samplePeriodNs > 0) || options.baud <= 0)
        return words;
    const UartReader reader(capture, options);
    for (int start = reader.nextStartEdge(0); start < capture.size();) {
        int lastRead = start;
        const std::optional<DecodedWord> word = reader.frameAt(start, lastRead);
        if (word)
            words.push_back(*word);
        if (word && word->errors.testFlag(WordError::Incomplete))
            break;  // the capture has ended
        start = reader.nextStartEdge(lastRead);
    }
    return words;
}
