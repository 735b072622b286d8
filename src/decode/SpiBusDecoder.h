#pragma once

#include "decode/DecodedWord.h"

#include <vector>

/// How an SPI bus is wired and clocked (by default the virtual module's bus).
/// Channels are 0 … 7; a data line without a channel (−1) reads low.
struct SpiBusOptions {
    int sck = 2;
    int mosi = 1;
    int miso = 0;
    int cs = -1;   ///< chip select, active low; −1: none, every clock edge counts
    int mode = 0;  ///< 0 … 3: CPOL in bit 1, CPHA in bit 0
    bool lsbFirst = false;

    friend bool operator==(const SpiBusOptions&, const SpiBusOptions&) = default;
};

/// Every 8-bit word of MOSI and MISO in the capture. Both lines are read at the
/// first sample after each sampling edge of the mode (rising in modes 0 and 3,
/// falling in 1 and 2) as the bus carried them. With a CS channel only edges
/// while CS is low count and each fall of CS starts a new word; a word cut
/// short by CS rising or by the capture's end is marked incomplete. Without a
/// clock channel, or with a channel above 7, there are no words.
std::vector<DecodedWord> decodeSpiBus(const DecodeCapture& capture, const SpiBusOptions& options);
