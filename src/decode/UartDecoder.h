#pragma once

#include "decode/DecodedWord.h"

#include <vector>

enum class UartParity { None, Even, Odd };

/// How a serial line is framed (by default the virtual module's line).
struct UartOptions {
    int rx = 3;  ///< channel 0 … 7
    int baud = 9600;
    int dataBits = 8;  ///< 5 … 9, least significant bit first
    UartParity parity = UartParity::None;
    int stopBits = 1;       ///< 1 or 2
    bool inverted = false;  ///< idle low, start bit high

    friend bool operator==(const UartOptions&, const UartOptions&) = default;
};

/// Every character on the line. A frame begins where the line leaves its idle
/// level; each bit is read at the sample in its middle (bit k of a frame that
/// begins at sample s at the first sample at or after s + (w − 1) / 2 + k·w, w
/// the samples per bit from the baud rate and the sample period). A start bit
/// that is back at the idle level in its middle was a glitch and gives no word.
/// A stop bit read at the start bit's level is a framing error, a wrong parity
/// bit a parity error; a frame the capture ends in is incomplete. After a frame
/// the next one is searched from the middle of its last stop bit on. Without a
/// sample period or baud rate, or with options outside their ranges, there are
/// no words.
std::vector<DecodedWord> decodeUart(const DecodeCapture& capture, const UartOptions& options);
