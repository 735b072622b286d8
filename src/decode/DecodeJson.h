#pragma once

#include "decode/DecodeTable.h"

#include <QJsonArray>

#include <vector>

/// The decoded words as JSON, what `quennix-cli decode --json` prints: one
/// object a word, in the table's order, with
/// - "sample": its first sample index;
/// - "time_s": the time of that sample from the trigger in seconds (null without a sample period);
/// - "value": the MOSI byte (SPI), the data bits (UART), the address or data byte (I²C);
///   null for a word cut short and for an I²C event without a value;
/// - "miso" (SPI only): the MISO byte, null for a word cut short;
/// - "event" (I²C only): start, repeated_start, address_write, address_read,
///   data_write, data_read, ack, nack or stop;
/// - "error": null for a sound word, else the list of what is wrong: framing, parity, incomplete.
QJsonArray decodedWordsJson(DecodeProtocol protocol, const std::vector<DecodedWord>& words,
                            const DecodeCapture& capture);
