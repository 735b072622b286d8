#include "decode/I2cDecoder.h"

#include "decode/PackedLevels.h"

#include <bit>

namespace {

/// Follows one transfer after another: start, address, data, ACKs, stop.
class I2cReader {
public:
    explicit I2cReader(std::vector<DecodedWord>& words)
        : m_words(words)
    {
    }

    void start(int sample)
    {
        endByte(sample - 1);
        event(sample, m_inTransfer ? I2cEvent::RepeatedStart : I2cEvent::Start);
        m_inTransfer = true;
        m_addressNext = true;
    }

    void stop(int sample)
    {
        if (!m_inTransfer)
            return;
        endByte(sample - 1);
        event(sample, I2cEvent::Stop);
        m_inTransfer = false;
    }

    /// SDA read at a rise of SCL: eight bits of a byte, then the ACK bit.
    void bit(int sample, bool sda)
    {
        if (!m_inTransfer)
            return;
        if (m_byte.bits == 8) {
            event(sample, sda ? I2cEvent::Nack : I2cEvent::Ack);
            m_byte = {};
            return;
        }
        if (m_byte.bits == 0)
            m_byte.first = sample;
        m_byte.value = static_cast<uint16_t>(m_byte.value << 1 | sda);
        m_byte.last = sample;
        if (++m_byte.bits < 8)
            return;
        if (m_addressNext) {
            m_read = m_byte.value & 1;
            m_byte.value >>= 1;
            m_byte.event = I2cEvent::Address;
            m_addressNext = false;
        } else {
            m_byte.event = I2cEvent::Data;
        }
        m_byte.read = m_read;
        m_words.push_back(m_byte);
    }

    /// The capture ends: a byte begun and not read whole is incomplete.
    void cutShort(int lastSample) { endByte(lastSample, 1); }

private:
    /// A byte of at least `fewestBits` bits and not read whole ends as
    /// incomplete at `lastSample`. A start or stop condition begins with a
    /// clock pulse (SCL rises before SDA changes), so one bit before it is no
    /// byte yet.
    void endByte(int lastSample, int fewestBits = 2)
    {
        if (m_byte.bits >= fewestBits && m_byte.bits < 8) {
            m_byte.event = m_addressNext ? I2cEvent::Address : I2cEvent::Data;
            m_byte.read = m_read;
            m_byte.last = lastSample;
            m_byte.errors = WordError::Incomplete;
            m_words.push_back(m_byte);
        }
        m_byte = {};
    }

    void event(int sample, I2cEvent kind)
    {
        DecodedWord word;
        word.first = word.last = sample;
        word.event = kind;
        m_words.push_back(word);
    }

    std::vector<DecodedWord>& m_words;
    DecodedWord m_byte;  ///< the byte being read; after its eighth bit, until its ACK
    bool m_inTransfer = false;
    bool m_addressNext = false;
    bool m_read = false;
};

}  // namespace

std::vector<DecodedWord> decodeI2c(const DecodeCapture& capture, const I2cOptions& options)
{
    std::vector<DecodedWord> words;
    if (options.scl < 0 || options.scl > 7 || options.sda < 0 || options.sda > 7)
        return words;
    I2cReader reader(words);
    bool sclBefore = capture.size() > 0 && capture.level(0, options.scl);
    bool sdaBefore = capture.size() > 0 && capture.level(0, options.sda);
    for (int first = 0; first < capture.size(); first += PackedLevels::WordSamples) {
        const uint64_t scl = PackedLevels::levels(capture.samples, first, options.scl);
        const uint64_t sda = PackedLevels::levels(capture.samples, first, options.sda);
        // Sample 0 is compared with itself: nothing happens there.
        const uint64_t counted = PackedLevels::inside(first, capture.size());
        const uint64_t rises = scl & ~PackedLevels::before(scl, sclBefore) & counted;
        // SDA changing while SCL stays high: a start or a stop.
        const uint64_t conditions = scl & (sda ^ PackedLevels::before(sda, sdaBefore)) & counted;
        for (uint64_t events = rises | conditions; events != 0; events &= events - 1) {
            const int j = std::countr_zero(events);
            const int i = first + j;
            const bool sdaHigh = sda >> j & 1;
            if (rises >> j & 1)  // a rise of SCL wins over a change of SDA
                reader.bit(i, sdaHigh);
            else
                sdaHigh ? reader.stop(i) : reader.start(i);
        }
        sclBefore = scl >> 63;
        sdaBefore = sda >> 63;
    }
    reader.cutShort(capture.size() - 1);
    return words;
}
