#pragma once

#include "decode/DecodeTable.h"
#include "decode/I2cDecoder.h"
#include "decode/SpiBusDecoder.h"
#include "decode/UartDecoder.h"

#include <variant>

struct Capture;

/// The options of one of the decoders; which one they are chooses the protocol.
using BusOptions = std::variant<SpiBusOptions, UartOptions, I2cOptions>;

DecodeProtocol protocolOf(const BusOptions& options);

/// Every word in `capture` by the decoder that `options` belong to.
std::vector<DecodedWord> decodeBus(const DecodeCapture& capture, const BusOptions& options);

/// Every word in `capture` (its samples 0 … Sample_Anzahl − 1 as the view
/// shows them) by the decoder that `options` belong to.
std::vector<DecodedWord> decodeBus(const Capture& capture, const BusOptions& options);

/// Decodes `capture` with `options` and puts the words into `table`, times
/// in the capture's own sample period written in `locale`: what the protocol
/// list shows and `quennix-cli decode` prints. Returns the words.
std::vector<DecodedWord> decodeIntoTable(DecodeTableModel& table, const Capture& capture, const BusOptions& options,
                                         const QLocale& locale);
