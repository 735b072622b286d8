#include "history/SampleCompression.h"

#include <libdeflate.h>
#include <zlib.h>

#include <memory>

QByteArray compressSamples(const std::vector<uint8_t>& samples)
{
    uLongf size = compressBound(static_cast<uLong>(samples.size()));
    QByteArray zlib(static_cast<qsizetype>(size), Qt::Uninitialized);
    // The default level: for the module's signals half the bytes of the
    // fastest level, for a tenth of a millisecond more per 32000 samples.
    if (compress2(reinterpret_cast<Bytef*>(zlib.data()), &size, samples.data(), static_cast<uLong>(samples.size()),
                  Z_DEFAULT_COMPRESSION)
        != Z_OK)
        return {};
    zlib.truncate(static_cast<qsizetype>(size));
    return zlib;
}

std::optional<std::vector<uint8_t>> uncompressSamples(QByteArrayView zlib, int64_t byteCount)
{
    // Deflate packs at most 258 bytes into two bits: a count beyond that for
    // the stream's size is damage, refused before any memory is taken.
    constexpr int64_t mostBytesPerStreamByte = 4 * 258;
    if (byteCount < 0 || byteCount > MaxStoredSampleBytes || byteCount > zlib.size() * mostBytesPerStreamByte)
        return std::nullopt;
    // libdeflate unpacks the whole stream in one go, checksum included, in
    // less than half of zlib's time; a search over a history unpacks every capture.
    const std::unique_ptr<libdeflate_decompressor, void (*)(libdeflate_decompressor*)> decompressor(
        libdeflate_alloc_decompressor(), libdeflate_free_decompressor);
    if (!decompressor)
        return std::nullopt;
    std::vector<uint8_t> samples(static_cast<size_t>(byteCount));
    size_t read = 0;
    size_t produced = 0;
    // A stream that holds more than the count runs out of room and fails.
    const libdeflate_result result
        = libdeflate_zlib_decompress_ex(decompressor.get(), zlib.data(), static_cast<size_t>(zlib.size()),
                                        samples.data(), samples.size(), &read, &produced);
    if (result != LIBDEFLATE_SUCCESS || produced != samples.size() || read != static_cast<size_t>(zlib.size()))
        return std::nullopt;
    return samples;
}
