#pragma once

#include <QByteArray>

#include <cstdint>

struct ExportCapture;

/// A sample rate as sigrok writes it: whole hertz with the largest prefix that
/// leaves at least 1, the fraction without trailing zeros ("80 MHz",
/// "12.5 MHz", "800 kHz", "1 kHz", "800 Hz").
QByteArray sigrokRateText(int64_t hertz);

/// The `metadata` of a sigrok session: [global] with the sigrok version line,
/// [device 1] with the logic capture file, the probes, the sample rate, one
/// byte per sample, and a comment with trigger sample, pretrigger and module.
QByteArray sigrokMetadata(const ExportCapture& capture);

/// The samples as the session's `logic-1-1` holds them: one byte per sample,
/// bit k the level of the k-th exported channel.
QByteArray sigrokLogicBytes(const ExportCapture& capture);

/// A sigrok session file (*.sr, version 2) of the capture, for PulseView and
/// sigrok-cli: a ZIP archive with `version`, `metadata` and `logic-1-1`.
/// Empty when the archive could not be made.
QByteArray sigrokSessionFile(const ExportCapture& capture);
