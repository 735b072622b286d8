#pragma once

#include "decode/BusDecoding.h"

class CliArguments;

/// The decoder options of `quennix-cli decode spi|uart|i2c`, named as in the
/// protocol list: SPI `--sck --mosi --miso --cs` (channels 0 … 7), `--mode
/// 0…3`, `--lsb-first`; UART `--rx`, `--baud`, `--bits 5…9`, `--parity
/// none|even|odd`, `--stop 1|2`, `--inverted`; I²C `--scl --sda`. What is not
/// given keeps the virtual module's wiring. Besides them the command takes the
/// file's --memory and --clock, and --json. Throws UsageError for an unknown
/// protocol or option or a value out of range.
BusOptions busOptionsOf(const QString& protocol, const CliArguments& arguments);
