/*
 * Turns a capture into SPI, UART or I²C words by reading single samples and comparing neighbours.
 * The three functions are independent of each other and keep their state in local variables, so a
 * call depends on nothing but its arguments. Options they cannot use give an empty list, and words
 * otherwise come in the order in which they end. An edge needs a sample before it, so a level
 * already present at sample 0 never counts as one. Words cut off by the end of the capture are
 * kept and marked incomplete.
 */
#pragma once

// The bus decoders written the plain way, one test per sample: the reference
// the word-at-a-time decoders must agree with, word for word.

#include "decode/I2cDecoder.h"
#include "decode/SpiBusDecoder.h"
#include "decode/UartDecoder.h"

#include <bit>
#include <cmath>

namespace SampleBySample {

// A negative MOSI or MISO channel reads as 0 and a negative CS means always selected, but the
// clock must exist.
inline std::vector<DecodedWord> spi(const DecodeCapture& capture, const SpiBusOptions& options)
{
    std::vector<DecodedWord> words;
    if (capture.size() == 0 || options.sck < 0 || options.sck > 7 || options.mosi > 7 || options.miso > 7
        || options.cs > 7)
        return words;
    // Modes 0 and 3 sample on the rising clock edge, modes 1 and 2 on the falling one.
    const bool samplingLevel = options.mode == 0 || options.mode == 3;
    const auto line = [&](int i, int channel) { return channel >= 0 && capture.level(i, channel); };
    const auto selected = [&](int i) { return options.cs < 0 || !capture.level(i, options.cs); };
    DecodedWord word;
    const auto cutShort = [&](int lastSample) {
        if (word.bits == 0)
            return;
        word.last = lastSample;
        word.errors = WordError::Incomplete;
        words.push_back(word);
        word = {};
    };
    for (int i = 1; i < capture.size(); ++i) {
        // The release of CS is handled before the clock, so bits of two transfers never join in
        // one word. The cut word ends at the last sample still selected.
        if (selected(i - 1) && !selected(i))
            cutShort(i - 1);
        const bool sck = capture.level(i, options.sck);
        if (!selected(i) || sck != samplingLevel || capture.level(i - 1, options.sck) == sck)
            continue;
        if (word.bits == 0)
            word.first = i;
        // The third bit arrives with word.bits at 2 and goes to bit 5 when the highest bit comes
        // first, to bit 2 otherwise.
        const int shift = options.lsbFirst ? word.bits : 7 - word.bits;
        word.value |= static_cast<uint16_t>(line(i, options.mosi) << shift);
        word.misoValue |= static_cast<uint16_t>(line(i, options.miso) << shift);
        word.last = i;
        if (++word.bits == 8) {
            words.push_back(word);
            word = {};
        }
    }
    // Does nothing when the last word was complete, since cutShort ignores a word without bits.
    cutShort(capture.size() - 1);
    return words;
}

inline std::vector<DecodedWord> uart(const DecodeCapture& capture, const UartOptions& options)
{
    std::vector<DecodedWord> words;
    if (options.rx < 0 || options.rx > 7 || options.dataBits < 5 || options.dataBits > 9 || options.stopBits < 1
        || options.stopBits > 2 || !(capture.samplePeriodNs > 0) || options.baud <= 0)
        return words;
    // Kept as a fraction: 1000 ns a sample at 10417 baud gives about 95.997 samples a bit, and
    // rounding that would add up over a frame.
    const double bitSamples = 1e9 / capture.samplePeriodNs / options.baud;
    const auto high = [&](int i) { return capture.level(i, options.rx) != options.inverted; };
    // Finds the next fall from idle to start level after `from`, or the capture's size when there
    // is none.
    const auto nextStart = [&](int from) {
        int i = from + 1;
        while (i < capture.size() && !(high(i - 1) && !high(i)))
            ++i;
        return i;
    };
    for (int start = nextStart(0); start < capture.size();) {
        DecodedWord word;
        word.first = start;
        int lastRead = start;
        bool glitch = false;
        const int bitCount = 1 + options.dataBits + (options.parity != UartParity::None) + options.stopBits;
        for (int k = 0; k < bitCount; ++k) {
            // Each bit is read near its middle, counted from the start edge so that rounding does
            // not accumulate. With ten samples a bit and a start at 100, the reads fall on 105,
            // 115, 125 and so on.
            const int sample = static_cast<int>(std::ceil(start + (bitSamples - 1) / 2.0 + k * bitSamples));
            if (sample >= capture.size()) {
                word.last = capture.size() - 1;
                word.errors |= WordError::Incomplete;
                break;
            }
            lastRead = sample;
            const bool bit = high(sample);
            // A start bit that is high again by its middle was only a short pulse: no word is
            // stored, and the search goes on from there.
            if (k == 0 && bit) {
                glitch = true;
                break;
            }
            if (k >= 1 && k <= options.dataBits) {
                word.value |= static_cast<uint16_t>(bit << word.bits);
                ++word.bits;
            } else if (k == options.dataBits + 1 && options.parity != UartParity::None) {
                // Data and parity bit are counted together. 0x41 has two ones, so even parity
                // needs a 0 here; a 1 makes the sum odd and sets the error.
                const bool odd = (std::popcount(word.value) + bit) % 2 == 1;
                if (odd != (options.parity == UartParity::Odd))
                    word.errors |= WordError::Parity;
            } else if (k > options.dataBits && !bit) {
                word.errors |= WordError::Framing;
            }
            word.last = lastRead;
        }
        if (!glitch)
            words.push_back(word);
        if (word.errors.testFlag(WordError::Incomplete))
            break;
        // Searching from the middle of the last stop bit, not its end, still finds a start bit
        // that follows at once or slightly early.
        start = nextStart(lastRead);
    }
    return words;
}

inline std::vector<DecodedWord> i2c(const DecodeCapture& capture, const I2cOptions& options)
{
    std::vector<DecodedWord> words;
    if (options.scl < 0 || options.scl > 7 || options.sda < 0 || options.sda > 7)
        return words;
    DecodedWord byte;
    bool inTransfer = false;
    bool addressNext = false;
    bool read = false;
    const auto event = [&](int sample, I2cEvent kind) {
        DecodedWord word;
        word.first = word.last = sample;
        word.event = kind;
        words.push_back(word);
    };
    // Before a start or stop condition the clock rises once more, and that rise is counted as a
    // bit. One bit alone is therefore no cut byte there, while at the end of the capture it is.
    // Eight bits are excluded because that byte is already stored.
    const auto endByte = [&](int lastSample, int fewestBits) {
        if (byte.bits >= fewestBits && byte.bits < 8) {
            byte.event = addressNext ? I2cEvent::Address : I2cEvent::Data;
            byte.read = read;
            byte.last = lastSample;
            byte.errors = WordError::Incomplete;
            words.push_back(byte);
        }
        byte = {};
    };
    for (int i = 1; i < capture.size(); ++i) {
        const bool scl = capture.level(i, options.scl);
        const bool sda = capture.level(i, options.sda);
        if (scl && !capture.level(i - 1, options.scl)) {
            if (!inTransfer)
                continue;
            // A full byte stays in `byte` until the ninth clock, which carries the acknowledge:
            // SDA low is Ack, high is Nack.
            if (byte.bits == 8) {
                event(i, sda ? I2cEvent::Nack : I2cEvent::Ack);
                byte = {};
                continue;
            }
            if (byte.bits == 0)
                byte.first = i;
            byte.value = static_cast<uint16_t>(byte.value << 1 | sda);
            byte.last = i;
            if (++byte.bits < 8)
                continue;
            byte.event = addressNext ? I2cEvent::Address : I2cEvent::Data;
            // The first byte after a start holds seven address bits and the direction: 0xA1
            // becomes address 0x50 with read set. The direction then also applies to the data
            // bytes that follow.
            if (addressNext) {
                read = byte.value & 1;
                byte.value >>= 1;
                addressNext = false;
            }
            byte.read = read;
            words.push_back(byte);
        } else if (scl && sda != capture.level(i - 1, options.sda)) {
            // SDA moving while SCL is high is a condition, not data. The unfinished byte is closed
            // first, so that it precedes the event and is still labelled by the old addressNext.
            if (!sda) {
                endByte(i - 1, 2);
                event(i, inTransfer ? I2cEvent::RepeatedStart : I2cEvent::Start);
                inTransfer = addressNext = true;
            } else if (inTransfer) {
                endByte(i - 1, 2);
                event(i, I2cEvent::Stop);
                inTransfer = false;
            }
        }
    }
    endByte(capture.size() - 1, 1);
    return words;
}

}  // namespace SampleBySample
