// sigrok sessions as the import reads them.
//
// Input: byte 0 chooses the import's options (ImportCheck.h). When byte 1 is
// even, the rest is the session file. When it is odd, the rest is cut at
// "\n====\n" into the entries `version`, `metadata`, `logic-1-1` and
// `logic-1-2` of a session made here: changed bytes of a real file mostly
// break its checksums, these reach the metadata and the chunks.
#include "ImportCheck.h"
#include "files/SigrokImport.h"

#include <zip.h>

#include <array>

namespace {

/// A stored (uncompressed) ZIP archive of the entries; empty if it cannot be made.
QByteArray archiveOf(const QList<QByteArray>& parts)
{
    static constexpr std::array<const char*, 4> names{"version", "metadata", "logic-1-1", "logic-1-2"};
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* memory = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_t* archive = memory ? zip_open_from_source(memory, ZIP_TRUNCATE, &error) : nullptr;
    zip_error_fini(&error);
    if (archive == nullptr) {
        zip_source_free(memory);
        return {};
    }
    zip_source_keep(memory);
    for (qsizetype k = 0; k < parts.size() && k < qsizetype(names.size()); ++k) {
        zip_source_t* source = zip_source_buffer(archive, parts[k].constData(), zip_uint64_t(parts[k].size()), 0);
        const zip_int64_t index = source ? zip_file_add(archive, names[size_t(k)], source, 0) : -1;
        if (index < 0)
            zip_source_free(source);
        else
            zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_STORE, 0);
    }
    QByteArray bytes;
    if (zip_close(archive) < 0) {
        zip_discard(archive);
        zip_source_free(memory);
        return bytes;
    }
    zip_stat_t stat;
    if (zip_source_stat(memory, &stat) == 0 && zip_source_open(memory) == 0) {
        bytes.resize(qsizetype(stat.size));
        if (zip_source_read(memory, bytes.data(), stat.size) != zip_int64_t(stat.size))
            bytes.clear();
        zip_source_close(memory);
    }
    zip_source_free(memory);
    return bytes;
}

/// `bytes` cut at every `separator`.
QList<QByteArray> pieces(const QByteArray& bytes, const QByteArray& separator)
{
    QList<QByteArray> parts;
    qsizetype from = 0;
    for (qsizetype at = bytes.indexOf(separator); at >= 0; at = bytes.indexOf(separator, from)) {
        parts.append(bytes.mid(from, at - from));
        from = at + separator.size();
    }
    parts.append(bytes.mid(from));
    return parts;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const ImportOptions options = fuzzedImportOptions(data[0]);
    const QByteArray rest(reinterpret_cast<const char*>(data + 2), qsizetype(size - 2));
    const QByteArray file = (data[1] & 1) != 0 ? archiveOf(pieces(rest, "\n====\n")) : rest;
    checkImport(importSigrokSessionBytes(file, options), options);
    return 0;
}
