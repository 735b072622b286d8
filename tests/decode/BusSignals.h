#pragma once

#include "decode/SpiBusDecoder.h"
#include "decode/UartDecoder.h"

#include <CaptureBuilder.h>

#include <bit>
#include <cstdint>
#include <utility>
#include <vector>

/// Builds a capture sample by sample: set the lines, then hold them.
class SampleWriter {
public:
    void set(int channel, bool level)
    {
        if (channel >= 0)
            m_levels = static_cast<uint8_t>(level ? m_levels | 1 << channel : m_levels & ~(1 << channel));
    }
    void hold(int samples) { m_samples.insert(m_samples.end(), static_cast<size_t>(samples), m_levels); }
    std::vector<uint8_t> samples() const { return m_samples; }

private:
    uint8_t m_levels = 0;
    std::vector<uint8_t> m_samples;
};

/// One CS-framed SPI transfer in the mode, bit order and channels of
/// `options`: CS high, CS low, each (MOSI, MISO) byte in clock periods of 8
/// samples with 4 idle samples between bytes, CS high again. The data change
/// half a clock period before the sampling edge. Of the last byte
/// only `bitsOfLast` bits are sent before CS rises.
inline std::vector<uint8_t> spiTransfer(const SpiBusOptions& options,
                                        const std::vector<std::pair<uint8_t, uint8_t>>& bytes, int bitsOfLast = 8)
{
    const bool idleClock = options.mode >= 2;
    const bool shiftOnLeadingEdge = options.mode % 2 == 1;
    SampleWriter bus;
    bus.set(options.cs, true);
    bus.set(options.sck, idleClock);
    bus.hold(6);
    bus.set(options.cs, false);
    bus.hold(4);
    for (size_t b = 0; b < bytes.size(); ++b) {
        const int bits = b + 1 == bytes.size() ? bitsOfLast : 8;
        for (int k = 0; k < bits; ++k) {
            const int shift = options.lsbFirst ? k : 7 - k;
            const auto setData = [&] {
                bus.set(options.mosi, (bytes[b].first >> shift) & 1);
                bus.set(options.miso, (bytes[b].second >> shift) & 1);
            };
            // A bit period is half idle, half active clock for CPHA 0 (data
            // set up before the leading edge), active then idle for CPHA 1 (data
            // shifted on the leading edge).
            setData();
            bus.set(options.sck, shiftOnLeadingEdge != idleClock);
            bus.hold(4);
            bus.set(options.sck, shiftOnLeadingEdge == idleClock);
            bus.hold(4);
        }
        bus.hold(4);
    }
    bus.set(options.cs, true);
    bus.hold(6);
    return bus.samples();
}

/// One frame on a serial line and what is wrong with it on purpose.
struct UartFrame {
    uint16_t value = 0;
    bool wrongParity = false;
    bool lowStopBit = false;  ///< the last stop bit is sent at the start bit's level
};

/// The frames of `options` (its channel, bits, parity, stop bits and polarity)
/// with `bitSamples` samples per bit and `idleBits` idle bits before each.
inline std::vector<uint8_t> uartLine(const UartOptions& options, const std::vector<UartFrame>& frames, int bitSamples,
                                     int idleBits = 2)
{
    SampleWriter line;
    const auto bit = [&](bool level, int count = 1) {
        line.set(options.rx, level != options.inverted);
        line.hold(count * bitSamples);
    };
    for (const UartFrame& frame : frames) {
        bit(true, idleBits);
        bit(false);
        for (int k = 0; k < options.dataBits; ++k)
            bit((frame.value >> k) & 1);
        if (options.parity != UartParity::None) {
            const bool oddOnes = std::popcount(frame.value) % 2 == 1;
            const bool parityBit = (options.parity == UartParity::Even ? oddOnes : !oddOnes) != frame.wrongParity;
            bit(parityBit);
        }
        for (int stop = 1; stop <= options.stopBits; ++stop)
            bit(!(frame.lowStopBit && stop == options.stopBits));
    }
    bit(true, idleBits);
    return line.samples();
}

/// `count` samples of the virtual module's signals from sample number `from` on.
inline std::vector<uint8_t> moduleSignals(uint64_t from, int count, bool i2cBus = false)
{
    return vmodule::captureSamples(from, 0, count, i2cBus);
}
