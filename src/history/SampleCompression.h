#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>
#include <optional>
#include <vector>

/// The largest sample buffer the history keeps, in bytes: far beyond the
/// module's 32768, with room for long imported captures. A stored size above
/// it marks a damaged file, so reading never allocates more than this.
inline constexpr int64_t MaxStoredSampleBytes = 64 * 1024 * 1024;

/// The samples as a zlib stream (RFC 1950).
QByteArray compressSamples(const std::vector<uint8_t>& samples);

/// The `byteCount` bytes held by a zlib stream; nothing when the stream is
/// damaged or holds another number of bytes, when bytes follow it, or when
/// `byteCount` lies outside 0 … MaxStoredSampleBytes. Memory grows with what
/// the stream can hold (deflate's most, 1032 bytes per byte of the stream),
/// never with what a damaged size claims beyond that.
std::optional<std::vector<uint8_t>> uncompressSamples(QByteArrayView zlib, int64_t byteCount);
