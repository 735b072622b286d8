#pragma once

#include "decode/DecodeTable.h"
#include "decode/I2cDecoder.h"
#include "decode/SpiBusDecoder.h"
#include "decode/UartDecoder.h"

#include <variant>

struct CaptureState;

/// The options of one of the decoders; which one they are chooses the protocol.
using BusOptions = std::variant<SpiBusOptions, UartOptions, I2cOptions>;

DecodeProtocol protocolOf(const BusOptions& options);

/// Every word in `capture` by the decoder that `options` belong to.
std::vector<DecodedWord> decodeBus(const DecodeCapture& capture, const BusOptions& options);

/// Decodes the capture of `state` (alignedCapture) with `options` and puts the
/// words into `table`, times written in `locale`: what the protocol list shows
/// and `quennix-cli decode` prints.
void decodeIntoTable(DecodeTableModel& table, const CaptureState& state, const BusOptions& options,
                     const QLocale& locale);
