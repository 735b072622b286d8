/*
 * Builds a sigrok session archive in memory. The metadata text and the packed samples are made
 * first, then added with the version as three entries to a libzip archive that lies over a
 * growable memory source. Closing the archive writes it into that source, from which the finished
 * bytes are read back. The bit order of the samples and the numbering of the probes both follow
 * the order of the capture's channels, so the two must change together.
 */
#include "files/SigrokSessionFile.h"

#include "files/ExportCapture.h"

#include <zip.h>

#include <array>
#include <memory>

namespace {

/// A value as a GLib key file (the format of `metadata`) reads it back
/// unchanged: backslash escapes, and "\s" for a leading blank.
QByteArray keyFileValue(const QString& text)
{
    // Escaping byte by byte is sound in UTF-8, where the bytes of a multi-byte character never
    // equal an ASCII one.
    QByteArray value;
    for (const char c : text.toUtf8()) {
        switch (c) {
        case '\\':
            value += "\\\\";
            break;
        case '\n':
            value += "\\n";
            break;
        case '\r':
            value += "\\r";
            break;
        case '\t':
            value += "\\t";
            break;
        default:
            value += c;
        }
    }
    // Key files drop blanks before a value. Escaping the first is enough, as those after it no
    // longer lead.
    if (value.startsWith(' '))
        value.replace(0, 1, "\\s");
    return value;
}

struct SourceFree {
    void operator()(zip_source_t* source) const { zip_source_free(source); }
};
using Source = std::unique_ptr<zip_source_t, SourceFree>;

/// Adds `bytes` (which must live until the archive is closed) as `name`.
bool addEntry(zip_t* archive, const char* name, const QByteArray& bytes)
{
    // The 0 leaves the bytes with the caller: libzip neither copies nor frees them.
    zip_source_t* source = zip_source_buffer(archive, bytes.constData(), static_cast<zip_uint64_t>(bytes.size()), 0);
    if (source == nullptr)
        return false;
    // On success the archive owns the source; only after a failure must it be freed here.
    if (zip_file_add(archive, name, source, 0) < 0) {
        zip_source_free(source);
        return false;
    }
    return true;
}

/// The bytes that a closed archive left in its memory source.
QByteArray sourceBytes(zip_source_t* source)
{
    zip_stat_t stat;
    if (zip_source_stat(source, &stat) < 0 || (stat.valid & ZIP_STAT_SIZE) == 0 || zip_source_open(source) < 0)
        return {};
    QByteArray bytes(static_cast<qsizetype>(stat.size), Qt::Uninitialized);
    const zip_int64_t read = zip_source_read(source, bytes.data(), stat.size);
    zip_source_close(source);
    // The buffer starts uninitialized, so a short read gives an empty result rather than stray
    // bytes.
    return read == static_cast<zip_int64_t>(stat.size) ? bytes : QByteArray();
}

}  // namespace

QByteArray sigrokRateText(int64_t hertz)
{
    static constexpr std::array<const char*, 4> prefixes{"", "k", "M", "G"};
    size_t prefix = 0;
    int64_t divisor = 1;
    // 12500000 passes 1000 and stops at divisor 1000000, as 12 is below 1000. The last prefix ends
    // the loop for larger rates.
    while (prefix + 1 < prefixes.size() && hertz / divisor >= 1000) {
        divisor *= 1000;
        ++prefix;
    }
    return exactDecimal(hertz, divisor) + ' ' + prefixes[prefix] + "Hz";
}

QByteArray sigrokMetadata(const ExportCapture& capture)
{
    QByteArray text = "[global]\nsigrok version=0.5.2\n\n[device 1]\ncapturefile=logic-1\n";
    text += "total probes=" + QByteArray::number(static_cast<qsizetype>(capture.channels.size())) + '\n';
    text += "samplerate=" + sigrokRateText(sampleRateHz(capture.samplePeriodPs)) + '\n';
    text += "total analog=0\n";
    // Probe numbers start at 1: probe k+1 is bit k in sigrokLogicBytes.
    for (size_t k = 0; k < capture.channels.size(); ++k)
        text += "probe" + QByteArray::number(static_cast<qsizetype>(k + 1)) + '='
                + keyFileValue(capture.channels[k].name) + '\n';
    // Must match the one byte per sample that sigrokLogicBytes packs.
    text += "unitsize=1\n";
    text += "comment=" + keyFileValue(capture.comment()) + '\n';
    return text;
}

QByteArray sigrokLogicBytes(const ExportCapture& capture)
{
    QByteArray bytes(static_cast<qsizetype>(capture.samples.size()), Qt::Uninitialized);
    for (size_t i = 0; i < capture.samples.size(); ++i) {
        // Levels 1, 0, 1 of the first three channels give 1 + 4 = 5.
        uint8_t packed = 0;
        for (size_t k = 0; k < capture.channels.size(); ++k)
            packed |= static_cast<uint8_t>(capture.channels[k].levelIn(capture.samples[i]) << k);
        bytes[static_cast<qsizetype>(i)] = static_cast<char>(packed);
    }
    return bytes;
}

QByteArray sigrokSessionFile(const ExportCapture& capture)
{
    // These three arrays must outlive zip_close, which is when libzip reads them.
    const QByteArray version = "2";
    const QByteArray metadata = sigrokMetadata(capture);
    const QByteArray logic = sigrokLogicBytes(capture);

    zip_error_t error;
    zip_error_init(&error);
    const Source memory(zip_source_buffer_create(nullptr, 0, 0, &error));
    zip_t* archive = memory ? zip_open_from_source(memory.get(), ZIP_TRUNCATE, &error) : nullptr;
    zip_error_fini(&error);
    if (archive == nullptr)
        return {};
    // Closing the archive writes it into the memory source and releases one
    // reference to it; this one keeps the source for reading the bytes.
    zip_source_keep(memory.get());
    const bool added = addEntry(archive, "version", version) && addEntry(archive, "metadata", metadata)
                       && addEntry(archive, "logic-1-1", logic);
    // A failed zip_close leaves the archive open, so it needs zip_discard just as a failed entry
    // does.
    if (!added || zip_close(archive) < 0) {
        zip_discard(archive);
        return {};
    }
    return sourceBytes(memory.get());
}
