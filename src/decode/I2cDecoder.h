#pragma once

#include "decode/DecodedWord.h"

#include <vector>

/// The channels (0 … 7) of an I²C bus (by default the virtual module's with --i2c).
struct I2cOptions {
    int scl = 4;
    int sda = 5;

    friend bool operator==(const I2cOptions&, const I2cOptions&) = default;
};

/// Every event on the bus: start (SDA falls while SCL is high; a repeated start
/// within a transfer), the address byte (7-bit address in `value`, R/W in
/// `read`), data bytes (with the transfer's direction in `read`), the ACK or
/// NACK after each byte, and stop (SDA rises while SCL is high). Bits are read
/// at the first sample after SCL rises, most significant first; a rise of SCL
/// wins over a change of SDA at the same sample. A byte cut short by the
/// capture's end, or by a start or stop after two or more of its bits, is
/// marked incomplete (the single clock pulse a start or stop condition begins
/// with is no bit). Before the first start the bus is not followed.
std::vector<DecodedWord> decodeI2c(const DecodeCapture& capture, const I2cOptions& options);
