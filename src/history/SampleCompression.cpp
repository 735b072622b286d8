#include "history/SampleCompression.h"

#include <zlib.h>

#include <algorithm>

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
    if (byteCount < 0 || byteCount > MaxStoredSampleBytes)
        return std::nullopt;
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return std::nullopt;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zlib.data()));
    stream.avail_in = static_cast<uInt>(zlib.size());

    // Grown in steps as the stream yields bytes: a size claimed by a damaged
    // file costs nothing until the stream backs it up.
    constexpr size_t step = 64 * 1024;
    std::vector<uint8_t> samples;
    int result = Z_OK;
    while (result == Z_OK) {
        const size_t done = samples.size() - stream.avail_out;
        if (stream.avail_out == 0) {
            // One byte beyond the claimed count shows a stream that holds more.
            const size_t wanted = std::min(done + step, static_cast<size_t>(byteCount) + 1);
            samples.resize(wanted);
            stream.next_out = samples.data() + done;
            stream.avail_out = static_cast<uInt>(wanted - done);
        }
        result = inflate(&stream, Z_NO_FLUSH);
    }
    const size_t produced = samples.size() - stream.avail_out;
    inflateEnd(&stream);
    if (result != Z_STREAM_END || produced != static_cast<size_t>(byteCount) || stream.avail_in != 0)
        return std::nullopt;
    samples.resize(produced);
    return samples;
}
