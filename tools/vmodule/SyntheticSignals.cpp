#include "SyntheticSignals.h"

#include "I2cBus.h"

namespace vmodule {

namespace {

/// Samples by which the SPI data lines follow the clock's falling edge.
constexpr uint64_t SpiDataLagSamples = 2;

struct SpiLines {
    bool sck = false;
    bool mosi = false;
    bool miso = false;
};

SpiLines spiLines(uint64_t sampleNumber)
{
    const uint64_t slot = sampleNumber / SpiSlotSamples;
    const uint64_t inSlot = sampleNumber % SpiSlotSamples;
    const uint64_t byteSamples = 8 * SpiBitSamples;
    SpiLines lines;
    lines.sck = inSlot < byteSamples && inSlot % SpiBitSamples >= SpiBitSamples / 2;
    if (const std::optional<int> bit = spiDataBit(inSlot)) {
        const size_t byteIndex = slot % SpiMosiBytes.size();
        lines.mosi = (SpiMosiBytes[byteIndex] >> *bit) & 1;
        lines.miso = (SpiMisoBytes[byteIndex] >> *bit) & 1;
    }
    return lines;
}

bool uartLine(uint64_t sampleNumber)
{
    const uint64_t bit = sampleNumber % CounterStepSamples / UartBitSamples;
    if (bit == 0)
        return false;  // start bit
    if (bit > 8)
        return true;  // stop bit, idle
    const auto character = static_cast<uint8_t>(UartText[sampleNumber / CounterStepSamples % UartText.size()]);
    return (character >> (bit - 1)) & 1;
}

}  // namespace

std::optional<int> spiDataBit(uint64_t inSlot)
{
    // The data lines hold bit 7 - n from a little after the clock fell for bit n
    // until a little after it fell for the next bit (or, for the last bit, into
    // the gap).
    if (inSlot < SpiDataLagSamples || inSlot >= 8 * SpiBitSamples + SpiDataLagSamples)
        return std::nullopt;
    return static_cast<int>(7 - (inSlot - SpiDataLagSamples) / SpiBitSamples);
}

uint8_t syntheticSample(uint64_t sampleNumber, bool i2cBus)
{
    const SpiLines spi = spiLines(sampleNumber);
    const bool clock = (sampleNumber / ClockHalfPeriodSamples) & 1;
    const uint64_t counter = (sampleNumber / CounterStepSamples) & 7;
    const auto sample = static_cast<uint8_t>(spi.miso | spi.mosi << 1 | spi.sck << 2 | uartLine(sampleNumber) << 3
                                             | clock << 4 | counter << 5);
    if (!i2cBus)
        return sample;
    const I2cLines i2c = i2cLines(sampleNumber);
    return static_cast<uint8_t>((sample & ~0x30) | i2c.scl << 4 | i2c.sda << 5);
}

}  // namespace vmodule
