#pragma once

#include <array>
#include <cstdint>

namespace vmodule {

/// One step of the I²C bus signal.
struct I2cStep {
    enum Kind : uint8_t { Start, Byte, Stop };
    Kind kind = Start;
    uint8_t byte = 0;  ///< Byte: the eight bits sent, most significant first (an address byte has R/W in bit 0)
    bool ack = true;   ///< Byte: the receiver pulls SDA low in the ninth clock (ACK), else leaves it high (NACK)
};

/// What the I²C bus carries, round and round, after `I2cIdleSamples` of idle
/// bus (both lines high) before every transfer:
/// 1. a write of the register address 0x00 and 0x10 to device 0x50, then a
///    repeated start and a read from 0x50 of 0x42 (ACK) and 0x43 (the master's
///    NACK ends the read), stop;
/// 2. a write to device 0x23, which nobody answers (NACK), stop;
/// 3. a write of 0x20, 0xA5, 0x5A to device 0x50, stop.
inline constexpr std::array<I2cStep, 18> I2cScript{{
    {I2cStep::Start},
    {I2cStep::Byte, 0xA0},
    {I2cStep::Byte, 0x00},
    {I2cStep::Byte, 0x10},
    {I2cStep::Start},
    {I2cStep::Byte, 0xA1},
    {I2cStep::Byte, 0x42},
    {I2cStep::Byte, 0x43, false},
    {I2cStep::Stop},
    {I2cStep::Start},
    {I2cStep::Byte, 0x46, false},
    {I2cStep::Stop},
    {I2cStep::Start},
    {I2cStep::Byte, 0xA0},
    {I2cStep::Byte, 0x20},
    {I2cStep::Byte, 0xA5},
    {I2cStep::Byte, 0x5A},
    {I2cStep::Stop},
}};

/// Samples of one clock period: SCL low for the first half, high for the
/// second; SDA changes in the middle of the low half.
inline constexpr uint64_t I2cBitSamples = 16;
inline constexpr uint64_t I2cIdleSamples = 64;

/// The levels of SCL and SDA.
struct I2cLines {
    bool scl = true;
    bool sda = true;
};

/// The bus at `sampleNumber` samples since the capture began.
I2cLines i2cLines(uint64_t sampleNumber);

/// Samples of one round of `I2cScript`.
uint64_t i2cCycleSamples();

}  // namespace vmodule
