#pragma once

#include "decode/DecodeTable.h"
#include "decode/I2cDecoder.h"
#include "decode/SpiBusDecoder.h"
#include "decode/UartDecoder.h"

#include <variant>

/// The options of one of the decoders; which one they are chooses the protocol.
using BusOptions = std::variant<SpiBusOptions, UartOptions, I2cOptions>;

DecodeProtocol protocolOf(const BusOptions& options);

/// Every word in `capture` by the decoder that `options` belong to.
std::vector<DecodedWord> decodeBus(const DecodeCapture& capture, const BusOptions& options);
