#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace vmodule {

/// The signals on the module's eight inputs, one value per sample clock
/// (whatever the sample time), as a function of the sample number since the
/// capture began. Bit n is channel n.
///
/// - Channels 0-2, SPI mode 0: SCK on channel 2, MOSI on channel 1, MISO on
///   channel 0. Every `SpiSlotSamples` samples one byte goes over the bus: eight
///   bits of `SpiBitSamples` samples, most significant bit first, each with the
///   clock low for the first half and high for the second, then an idle gap of
///   `SpiGapSamples` with the clock and both data lines low. The data lines
///   change two samples after the clock falls (set while the clock is low) and
///   are sampled by the receiver on the rising edge. MOSI carries
///   `SpiMosiBytes`, MISO `SpiMisoBytes` at the same time, round and round.
/// - Channel 3, a serial line (UART 8N1, idle high): one character of
///   `UartText` every `CounterStepSamples` samples, each bit `UartBitSamples`
///   long: start bit (low), eight data bits (least significant first), stop bit
///   and one idle bit (high).
/// - Channel 4, a clock: toggles every `ClockHalfPeriodSamples` samples.
/// - Channels 5-7, a slow three-bit counter that counts up every
///   `CounterStepSamples` samples (channel 5 its lowest bit).
/// - With `i2cBus` (the option --i2c), channels 4 and 5 carry an I²C bus
///   instead of the clock and the counter's lowest bit: SCL on channel 4, SDA on
///   channel 5, with the transfers of `I2cScript` (I2cBus.h).
///
/// Within every counter step the serial start bit and the stop bit each span a
/// whole SPI byte, during which the SPI lines show every combination with the
/// clock high and low; so every one of the 256 sample values occurs within
/// every `SignalCycleSamples` samples, and every trigger pattern of H, L and X
/// is met within that bound (for the signals without the I²C bus).
uint8_t syntheticSample(uint64_t sampleNumber, bool i2cBus = false);

inline constexpr uint64_t ClockHalfPeriodSamples = 2;
inline constexpr uint64_t SpiBitSamples = 8;
inline constexpr uint64_t SpiGapSamples = 32;
inline constexpr uint64_t SpiSlotSamples = 8 * SpiBitSamples + SpiGapSamples;
/// The bytes MOSI and MISO carry together; each pair shows all four
/// combinations of its two data bits.
inline constexpr std::array<uint8_t, 4> SpiMosiBytes{0xA5, 0x3C, 0x5A, 0xC3};
inline constexpr std::array<uint8_t, 4> SpiMisoBytes{0x3C, 0xA5, 0xC3, 0x5A};
/// The bit of its byte (7, the most significant, down to 0) that an SPI data
/// line holds `inSlot` samples into the byte's slot; nothing where the line
/// holds no bit (it is low there).
std::optional<int> spiDataBit(uint64_t inSlot);
inline constexpr uint64_t UartBitSamples = SpiSlotSamples;
inline constexpr std::string_view UartText = "Quennix\r\n";
/// A serial character with its stop bit and one idle bit.
inline constexpr uint64_t CounterStepSamples = 11 * UartBitSamples;
/// One full round of the slow counter.
inline constexpr uint64_t SignalCycleSamples = 8 * CounterStepSamples;

}  // namespace vmodule
