/*
 * Imports a sigrok session, a ZIP archive with the entries "version" and "metadata" and the
 * samples in numbered chunks, from a path or from bytes in memory. Opening yields an owning
 * handle; the version is then checked and the first device parsed, the channel choice is resolved
 * against its probes, and the chunks are listed and measured before the sample vector is
 * allocated. Only the requested window is unpacked, each unit of the file becoming one byte. A
 * step that fails returns nothing and leaves its message in the error string passed along, so its
 * caller just returns.
 */
#include "files/SigrokImport.h"

#include "files/ImportSupport.h"

#include <QFile>
#include <QFileInfo>

#include <zip.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <memory>

namespace {

// Compared with the size the archive states before the buffer is allocated, so that a large entry
// is refused without being unpacked.
constexpr zip_uint64_t maxVersionSize = 64;
constexpr zip_uint64_t maxMetadataSize = 1 << 20;
/// Bytes per sample: 64 for 512 probes, beyond any logic analyser.
constexpr int64_t maxUnitSize = 64;
// Inclusive: 10 GHz itself passes and gives a period of 100,000 fs.
constexpr double maxSampleRateHz = 10e9;

// zip_discard frees the archive without writing anything back, which suits archives opened
// read-only.
struct ArchiveClose {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ArchiveClose>;

// An entry belongs to its archive and has to be closed first. The functions below keep entries as
// locals while their caller holds the archive.
struct FileClose {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using EntryFile = std::unique_ptr<zip_file_t, FileClose>;

QString entryMessage(const QString& entry, const QString& text)
{
    // The two-argument form replaces both markers in one pass, so an entry name that contains "%2"
    // is not itself filled in.
    return QStringLiteral("Eintrag „%1“: %2").arg(entry, text);
}

/// Why an archive did not open; `start` is the file's first bytes.
QString openMessage(int code, const QByteArray& start)
{
    switch (code) {
    case ZIP_ER_NOZIP:
        // An archive begins with a local header and ends with its directory:
        // with the first and without the last it was cut off.
        if (!start.startsWith("PK\x03\x04"))
            return QStringLiteral("Die Datei ist keine sigrok-Sitzung: Sie ist kein ZIP-Archiv.");
        [[fallthrough]];
    case ZIP_ER_INCONS:
        return QStringLiteral("Das ZIP-Archiv der sigrok-Sitzung ist beschädigt oder abgeschnitten.");
    case ZIP_ER_OPEN:
    case ZIP_ER_READ:
    case ZIP_ER_NOENT:
        return QStringLiteral("Die Datei kann nicht gelesen werden.");
    default: {
        // The text belongs to `error`, so it is copied into a QString before zip_error_fini
        // releases it.
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        const QString text = QString::fromUtf8(zip_error_strerror(&error));
        zip_error_fini(&error);
        return QStringLiteral("Das ZIP-Archiv der sigrok-Sitzung kann nicht geöffnet werden (%1).").arg(text);
    }
    }
}

/// The size of an entry that exists.
std::optional<zip_uint64_t> entrySize(zip_t* archive, zip_int64_t index)
{
    zip_stat_t stat;
    // libzip flags in `valid` which fields it could fill; without the size flag `stat.size` means
    // nothing.
    if (zip_stat_index(archive, static_cast<zip_uint64_t>(index), 0, &stat) < 0 || (stat.valid & ZIP_STAT_SIZE) == 0)
        return std::nullopt;
    return stat.size;
}

/// Reads `size` bytes of an open entry into `into` in as many reads as it
/// takes; the count read, or −1 on an error of the entry.
zip_int64_t readFully(zip_file_t* file, char* into, zip_uint64_t size)
{
    zip_uint64_t done = 0;
    while (done < size) {
        const zip_int64_t read = zip_fread(file, into + done, size - done);
        if (read < 0)
            return -1;
        // The entry ended early. The short count is returned rather than −1, so callers must
        // compare it with the size they asked for.
        if (read == 0)
            break;
        done += static_cast<zip_uint64_t>(read);
    }
    return static_cast<zip_int64_t>(done);
}

/// Whether an entry read up to its size ends there: the library checks its
/// CRC only on a read at the end.
bool endsIntact(zip_file_t* file)
{
    // Expects the entry to be read up to its stated size. The extra read gives 0 at a proper end,
    // 1 when there is more data than stated, and −1 when the checksum does not match.
    char beyond = 0;
    return zip_fread(file, &beyond, 1) == 0;
}

// Needs the entry still open, since the reason is taken from its handle.
QString damagedMessage(const QString& name, zip_file_t* file)
{
    return entryMessage(
        name, QStringLiteral("Der Inhalt ist beschädigt (%1).").arg(QString::fromUtf8(zip_file_strerror(file))));
}

/// The whole of a small entry, or (in `error`) why it cannot be read.
std::optional<QByteArray> smallEntry(zip_t* archive, const char* name, zip_uint64_t maxSize, QString& error)
{
    const QString entry = QString::fromLatin1(name);
    const zip_int64_t index = zip_name_locate(archive, name, 0);
    if (index < 0) {
        error = entryMessage(entry, QStringLiteral("Er fehlt; die Datei ist keine sigrok-Sitzung."));
        return std::nullopt;
    }
    const std::optional<zip_uint64_t> size = entrySize(archive, index);
    if (!size || *size > maxSize) {
        error = entryMessage(entry, QStringLiteral("Er ist größer als %1 Bytes.").arg(germanCount(int64_t(maxSize))));
        return std::nullopt;
    }
    const EntryFile file(zip_fopen_index(archive, static_cast<zip_uint64_t>(index), 0));
    if (!file) {
        error = entryMessage(
            entry, QStringLiteral("Er kann nicht gelesen werden (%1).").arg(QString::fromUtf8(zip_strerror(archive))));
        return std::nullopt;
    }
    // Left uninitialized because readFully either fills every byte or the array is thrown away.
    QByteArray bytes(static_cast<qsizetype>(*size), Qt::Uninitialized);
    const zip_int64_t read = readFully(file.get(), bytes.data(), *size);
    if (read != static_cast<zip_int64_t>(*size) || !endsIntact(file.get())) {
        error = damagedMessage(entry, file.get());
        return std::nullopt;
    }
    return bytes;
}

/// A value of a GLib key file with its escapes resolved.
QByteArray keyFileValue(const QByteArray& raw)
{
    QByteArray value;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept as it stands.
        if (raw[i] != '\\' || i + 1 == raw.size()) {
            value += raw[i];
            continue;
        }
        switch (raw[++i]) {
        case 's':
            value += ' ';
            break;
        case 'n':
            value += '\n';
            break;
        case 't':
            value += '\t';
            break;
        case 'r':
            value += '\r';
            break;
        // Any other escaped character stands for itself: a doubled backslash becomes one, and "\;"
        // becomes ";".
        default:
            value += raw[i];
            break;
        }
    }
    return value;
}

/// The first logic device of a session's metadata.
struct SessionDevice {
    QByteArray captureFile;
    // 0 means that the key has not been seen; a device that sessionDevice returns has at least 1.
    int64_t totalProbes = 0;
    // 0 until the key is read; without the key it is derived from `totalProbes`.
    int64_t unitSize = 0;
    // Empty when the session names no rate; the import then goes on with a period of 0 and a note.
    std::optional<double> sampleRateHz;
    int64_t totalAnalog = 0;
    // Ordered by number, so probe 10 follows probe 2, which text keys would not give. Numbers may
    // be missing.
    std::map<int64_t, QString> probes;  ///< probe number (from 1) to name
    QString comment;
    bool furtherDevices = false;
};

const QString metadataEntry = QStringLiteral("metadata");

// Empty text, text that is no number and a value beyond 64 bits all fail. `value` is overwritten
// even then, so it counts only after true.
bool parseCount(const QByteArray& text, int64_t& value)
{
    bool ok = false;
    value = text.toLongLong(&ok);
    return ok && value >= 0;
}

/// The device of `metadata`, or (in `error`) what is wrong with it.
std::optional<SessionDevice> sessionDevice(const QByteArray& metadata, QString& error)
{
    SessionDevice device;
    QByteArray group;
    bool deviceFound = false;
    bool inDevice = false;
    std::map<QByteArray, QByteArray> keys;
    // Blank lines and comments are counted too, so that messages name the line an editor shows.
    int lineNumber = 0;
    for (const QByteArray& rawLine : metadata.split('\n')) {
        ++lineNumber;
        const QByteArray line = rawLine.trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        if (line.startsWith('[') && line.endsWith(']')) {
            group = line.mid(1, line.size() - 2);
            inDevice = false;
            // Any other group, and any device after the first, leaves `inDevice` false: its lines
            // are still checked for their form, but their keys are not stored.
            if (group.startsWith("device ")) {
                if (deviceFound)
                    device.furtherDevices = true;
                else
                    inDevice = deviceFound = true;
            }
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        // A position of 0 is an empty key and is refused like a missing equals sign.
        if (equals <= 0) {
            error = entryMessage(metadataEntry, lineMessage(lineNumber, QStringLiteral("„%1“ ist weder [Gruppe] noch "
                                                                                       "Schlüssel=Wert.")
                                                                            .arg(excerpt(line.toStdString()))));
            return std::nullopt;
        }
        // Trimming comes before the escapes are resolved, so a leading "\s" survives as a space. A
        // key given twice keeps its last value.
        if (inDevice)
            keys[line.left(equals).trimmed()] = keyFileValue(line.mid(equals + 1).trimmed());
    }
    // Returns std::nullopt so that a check can set the message and leave in one statement.
    auto missing = [&](const char* key) {
        error = entryMessage(metadataEntry,
                             QStringLiteral("Der Schlüssel „%1“ fehlt in [device 1].").arg(QLatin1String(key)));
        return std::nullopt;
    };
    // Callers pass only keys that are present, so `keys[key]` looks up the value to quote and
    // inserts nothing.
    auto invalid = [&](const QByteArray& key, const QString& why) {
        error = entryMessage(
            metadataEntry,
            QStringLiteral("%1=%2: %3").arg(QString::fromUtf8(key), excerpt(keys[key].toStdString()), why));
        return std::nullopt;
    };
    if (!deviceFound) {
        error = entryMessage(metadataEntry, QStringLiteral("Er nennt kein Gerät ([device 1])."));
        return std::nullopt;
    }
    // The map runs in byte order of the keys, not in file order, so each key is checked here on
    // its own; rules that link two keys follow after the loop. Unknown keys are passed over.
    for (const auto& [key, value] : keys) {
        if (key == "capturefile") {
            device.captureFile = value;
        } else if (key == "total probes") {
            if (!parseCount(value, device.totalProbes) || device.totalProbes < 1
                || device.totalProbes > 8 * maxUnitSize)
                return invalid(key, QStringLiteral("keine Zahl von 1 bis %1").arg(8 * maxUnitSize));
        } else if (key == "unitsize") {
            if (!parseCount(value, device.unitSize) || device.unitSize < 1 || device.unitSize > maxUnitSize)
                return invalid(key, QStringLiteral("keine Zahl von 1 bis %1").arg(maxUnitSize));
        } else if (key == "total analog") {
            if (!parseCount(value, device.totalAnalog))
                return invalid(key, QStringLiteral("keine Zahl"));
        } else if (key == "samplerate") {
            device.sampleRateHz = sampleRateFromText(value.toStdString());
            if (!device.sampleRateHz)
                return invalid(key, QStringLiteral("keine Samplerate wie „1 MHz“"));
            if (*device.sampleRateHz <= 0)
                return invalid(key, QStringLiteral("Eine Samplerate von 0 Hz gibt es nicht."));
            if (*device.sampleRateHz > maxSampleRateHz)
                return invalid(key, QStringLiteral("Die Samplerate ist höher als 10 GHz."));
        } else if (key == "comment") {
            device.comment = QString::fromUtf8(value);
        }
    }
    if (device.captureFile.isEmpty())
        return missing("capturefile");
    // The name of ZIP entries: a NUL would cut it short.
    if (device.captureFile.contains('\0') || device.captureFile.size() > 200)
        return invalid("capturefile", QStringLiteral("kein Name eines Eintrags"));
    if (device.totalProbes == 0)
        return missing("total probes");
    // Rounds up to whole bytes: 8 probes need (8 + 7) / 8 = 1 byte, 9 probes need 16 / 8 = 2.
    const int64_t neededUnitSize = (device.totalProbes + 7) / 8;
    if (device.unitSize == 0)
        device.unitSize = neededUnitSize;
    // A unit larger than needed is accepted; its extra bytes hold no probe and are skipped when
    // samples are mapped.
    if (device.unitSize < neededUnitSize)
        return invalid("unitsize", QStringLiteral("zu klein für %1 Probes").arg(device.totalProbes));
    // A second pass, because "probe1" sorts before "total probes" and its number can be checked
    // only once that total is known.
    for (const auto& [key, value] : keys) {
        if (!key.startsWith("probe"))
            continue;
        // What follows "probe" has to be a number: "probe3" gives 3, while a key with other text
        // there is refused.
        int64_t number = 0;
        if (!parseCount(key.mid(5), number) || number < 1 || number > device.totalProbes)
            return invalid(
                key, QStringLiteral("Die Probe liegt außerhalb von „total probes“ (%1).").arg(device.totalProbes));
        device.probes[number] = QString::fromUtf8(value);
    }
    return device;
}

/// The samples of the chosen probes of one sample of `unitSize` bytes, by
/// tables for the bytes that hold chosen probes.
class ProbeMapper {
public:
    // Bit chosenBits[n] of a unit becomes bit n of the sample, so there may be at most eight. With
    // {9, 0}, bit 9 is bit 1 of byte 1 and goes to bit 0, and bit 0 of byte 0 goes to bit 1: the
    // unit 01 02 (hex) gives 2 | 1 = 3.
    ProbeMapper(const std::vector<int64_t>& chosenBits, int64_t unitSize)
    {
        std::map<int64_t, std::array<uint8_t, 256>> tables;
        for (size_t n = 0; n < chosenBits.size(); ++n) {
            // try_emplace starts a new table with zeros and leaves an existing one alone, so
            // probes that share a byte add their bits to the same table.
            std::array<uint8_t, 256>& table = tables.try_emplace(chosenBits[n] / 8).first->second;
            for (int value = 0; value < 256; ++value) {
                if ((value >> (chosenBits[n] % 8) & 1) != 0)
                    table[static_cast<size_t>(value)] |= static_cast<uint8_t>(1u << n);
            }
        }
        for (const auto& [byte, table] : tables) {
            // Keeps sample() from reading past the end of a unit.
            if (byte < unitSize) {
                bytes.push_back(byte);
                byteTables.push_back(table);
            }
        }
    }

    /// Whether a unit is one byte that is the sample as it is (every channel
    /// of the file chosen, in its order): then the bytes are copied whole.
    bool keepsBytes() const
    {
        if (bytes.size() != 1 || bytes[0] != 0)
            return false;
        // The table is the identity only if all eight bits stay in place. With seven channels the
        // value 128 maps to 0, so the bytes take the table route, which clears the unused bit.
        for (size_t value = 0; value < 256; ++value) {
            if (byteTables[0][value] != value)
                return false;
        }
        return true;
    }

    // `unit` must point to a whole unit. One lookup for each byte with chosen probes suffices,
    // however many of its bits are wanted.
    uint8_t sample(const uint8_t* unit) const
    {
        uint8_t sample = 0;
        for (size_t k = 0; k < bytes.size(); ++k)
            sample |= byteTables[k][unit[bytes[k]]];
        return sample;
    }

private:
    std::vector<int64_t> bytes;
    std::vector<std::array<uint8_t, 256>> byteTables;
};

// `index` is the entry's place in the archive; `size` stays 0 until captureChunks has measured the
// entry.
struct Chunk {
    QString name;
    zip_int64_t index;
    zip_uint64_t size;
};

/// The chunks of the capture file in their order, or (in `error`) what is wrong.
std::optional<std::vector<Chunk>> captureChunks(zip_t* archive, const SessionDevice& device, QString& error)
{
    std::vector<Chunk> chunks;
    // No more chunks than entries, whatever their names.
    const zip_int64_t entries = zip_get_num_entries(archive, 0);
    // Counts up from 1 and stops at the first number missing: with -1, -2 and -4 present, two
    // chunks are taken.
    for (int64_t k = 1; k <= entries; ++k) {
        const QByteArray name = device.captureFile + '-' + QByteArray::number(static_cast<qlonglong>(k));
        const zip_int64_t index = zip_name_locate(archive, name.constData(), 0);
        if (index < 0)
            break;
        chunks.push_back({QString::fromUtf8(name), index, 0});
    }
    if (chunks.empty()) {
        // Sessions of early versions hold the samples in one entry of that name.
        const zip_int64_t index = zip_name_locate(archive, device.captureFile.constData(), 0);
        if (index < 0) {
            error = entryMessage(QString::fromUtf8(device.captureFile + "-1"),
                                 QStringLiteral("Er fehlt; die Sitzung enthält keine Samples."));
            return std::nullopt;
        }
        chunks.push_back({QString::fromUtf8(device.captureFile), index, 0});
    }
    for (Chunk& chunk : chunks) {
        const std::optional<zip_uint64_t> size = entrySize(archive, chunk.index);
        if (!size) {
            error = entryMessage(chunk.name, QStringLiteral("Seine Größe ist unbekannt."));
            return std::nullopt;
        }
        // Checked for each chunk and not for the sum, so no sample straddles two chunks;
        // readSamples relies on this.
        if (*size % static_cast<zip_uint64_t>(device.unitSize) != 0) {
            error
                = entryMessage(chunk.name, QStringLiteral("%1 Bytes sind keine ganzen Samples zu %2 Bytes (unitsize).")
                                               .arg(germanCount(static_cast<int64_t>(*size)))
                                               .arg(device.unitSize));
            return std::nullopt;
        }
        chunk.size = *size;
    }
    return chunks;
}

/// Unpacks the window's samples from the chunks.
bool readSamples(zip_t* archive, const std::vector<Chunk>& chunks, int64_t unitSize, const ProbeMapper& mapper,
                 const SampleWindow& window, std::vector<uint8_t>& samples, QString& error)
{
    // A read holds whole units, so that no sample is split between two reads: at 3 bytes a unit,
    // 262144 / 3 gives 87381 units or 262143 bytes.
    const int64_t unitsPerRead = std::max<int64_t>(1, (256 * 1024) / unitSize);
    std::vector<char> buffer(static_cast<size_t>(unitsPerRead * unitSize));
    int64_t sample = 0;  // index in the file of the next sample read
    const bool copyWhole = unitSize == 1 && mapper.keepsBytes();
    // Exclusive, and counted in the file's samples like `sample`.
    const int64_t windowEnd = window.first + window.count;
    for (const Chunk& chunk : chunks) {
        if (sample >= windowEnd)
            break;
        const EntryFile file(zip_fopen_index(archive, static_cast<zip_uint64_t>(chunk.index), 0));
        if (!file) {
            error = entryMessage(
                chunk.name,
                QStringLiteral("Er kann nicht gelesen werden (%1).").arg(QString::fromUtf8(zip_strerror(archive))));
            return false;
        }
        zip_uint64_t left = chunk.size;
        while (left > 0 && sample < windowEnd) {
            const zip_uint64_t wanted = std::min<zip_uint64_t>(left, buffer.size());
            if (readFully(file.get(), buffer.data(), wanted) != static_cast<zip_int64_t>(wanted)) {
                error = damagedMessage(chunk.name, file.get());
                return false;
            }
            left -= wanted;
            const int64_t units = static_cast<int64_t>(wanted) / unitSize;
            // The part of this read inside the window, in units from the start of the buffer. Take
            // one-byte units, a large chunk and a window of 10 samples from 300000: the first read
            // of 262144 units gives begin 300000 and end 262144, so nothing is stored. The second
            // gives 37856 to 37866 and fills samples 0 to 9.
            const int64_t begin = std::max<int64_t>(0, window.first - sample);
            const int64_t end = std::min<int64_t>(units, windowEnd - sample);
            const auto* unitBytes = reinterpret_cast<const uint8_t*>(buffer.data());
            // Before the window begins, `end - begin` can be negative and would turn into a huge
            // size for memcpy, hence the second condition.
            if (copyWhole && begin < end) {
                std::memcpy(&samples[static_cast<size_t>(sample + begin - window.first)], unitBytes + begin,
                            static_cast<size_t>(end - begin));
            } else {
                for (int64_t u = begin; u < end; ++u)
                    samples[static_cast<size_t>(sample + u - window.first)] = mapper.sample(unitBytes + u * unitSize);
            }
            // Advances by everything read, inside the window or not, since `sample` is a position
            // in the file.
            sample += units;
        }
        // Only a chunk read to its end can be checked. If the window ends inside the chunk, data
        // is left over, and one more read would return a byte instead of the end.
        if (left == 0 && !endsIntact(file.get())) {
            error = damagedMessage(chunk.name, file.get());
            return false;
        }
    }
    return true;
}

/// The session's metadata after checking its version.
std::optional<SessionDevice> readSession(zip_t* archive, QString& error)
{
    // Read first, so that the metadata of another version is never parsed by these rules.
    const std::optional<QByteArray> version = smallEntry(archive, "version", maxVersionSize, error);
    if (!version)
        return std::nullopt;
    if (version->trimmed() != "2") {
        error = entryMessage(QStringLiteral("version"),
                             QStringLiteral("Die Version „%1“ wird nicht gelesen, nur Version 2.")
                                 .arg(excerpt(version->trimmed().toStdString())));
        return std::nullopt;
    }
    const std::optional<QByteArray> metadata = smallEntry(archive, "metadata", maxMetadataSize, error);
    if (!metadata)
        return std::nullopt;
    return sessionDevice(*metadata, error);
}

/// The probes present, in their order, with their bits.
void sessionChannels(const SessionDevice& device, QStringList& names, std::vector<int64_t>& bits)
{
    // Names and bits grow together, so index i means the same probe in both. It is not the bit
    // number: with only probe 1 and probe 3 present, channels 0 and 1 have bits 0 and 2.
    for (const auto& [number, name] : device.probes) {
        names.append(name);
        bits.push_back(number - 1);
    }
}

// Settles everything that metadata and directory can tell before any sample is unpacked, so a
// wrong choice of channels or window fails early.
ImportResult importArchive(zip_t* archive, const ImportOptions& options)
{
    ImportResult result;
    const std::optional<SessionDevice> device = readSession(archive, result.error);
    if (!device)
        return result;
    QStringList names;
    std::vector<int64_t> bits;
    sessionChannels(*device, names, bits);
    const std::optional<ChannelChoice> choice = chooseChannels(options, static_cast<int>(names.size()), result.error);
    if (!choice)
        return result;
    const std::optional<std::vector<Chunk>> chunks = captureChunks(archive, *device, result.error);
    if (!chunks)
        return result;

    int64_t total = 0;
    for (const Chunk& chunk : *chunks) {
        // Saturates instead of overflowing. Once the total has reached INT64_MAX / 2 nothing is
        // left to add, and each further chunk that is not empty ends up here again.
        if (chunk.size > static_cast<zip_uint64_t>(INT64_MAX / 2 - total))
            total = INT64_MAX / 2;
        else
            total += static_cast<int64_t>(chunk.size);
    }
    total /= device->unitSize;
    // Chunks may exist and still be empty, since a size of 0 passes the check for whole samples.
    if (total == 0) {
        result.error = entryMessage(chunks->front().name, QStringLiteral("Die Sitzung enthält keine Samples."));
        return result;
    }
    QStringList notes;
    // In femtoseconds: 1 MHz gives 1e15 / 1e6 = 1e9. 0 stands for an unknown period.
    const double periodFs = device->sampleRateHz ? 1e15 / *device->sampleRateHz : 0.0;
    const std::optional<SampleWindow> window = sampleWindow(options, total, periodFs, result.error, notes);
    if (!window)
        return result;

    // Two steps lead from a program channel to its bit: the choice names the file channel, and
    // `bits` its place in the unit. With probes 1 and 3 and the choice 1, 0 this gives the bits 2
    // and 0.
    std::vector<int64_t> chosenBits;
    for (int n = 0; n < choice->count; ++n)
        chosenBits.push_back(bits[static_cast<size_t>(choice->fileChannel[static_cast<size_t>(n)])]);
    // Sized for the window and not for the file; readSamples stores at positions relative to the
    // window's first sample.
    std::vector<uint8_t> samples(static_cast<size_t>(window->count));
    if (!readSamples(archive, *chunks, device->unitSize, ProbeMapper(chosenBits, device->unitSize), *window, samples,
                     result.error))
        return result;

    if (!device->sampleRateHz)
        notes.append(QStringLiteral("Die Sitzung nennt keine Samplerate; die Samplezeit ist unbekannt."));
    if (device->totalAnalog > 0)
        notes.append(QStringLiteral("%1 analoge Kanäle sind nicht importiert.").arg(device->totalAnalog));
    if (device->furtherDevices)
        notes.append(QStringLiteral("Importiert ist nur das erste Gerät der Sitzung."));
    // Built after the last note is appended, as it takes a copy of `notes`. The period goes from
    // fs to ns here: 1e9 fs / 1e6 = 1000 ns. The trigger is looked for in the device's comment.
    ImportedSamples made{std::move(samples), *window, periodFs / 1e6, triggerSampleIn(device->comment), 0, {}, notes};
    result.imported = importedCapture(std::move(made), names, *choice, options, QStringLiteral("sigrok-Import"));
    return result;
}

/// The archive of a session file, or (in `error`) why it cannot be opened.
Archive openArchive(const QString& path, QString& error)
{
    const QFileInfo info(path);
    // A missing or empty file gets its own plain message before libzip is asked.
    if (!info.isFile()) {
        error = QStringLiteral("Die Datei gibt es nicht.");
        return nullptr;
    }
    if (info.size() == 0) {
        error = QStringLiteral("Die Datei ist leer.");
        return nullptr;
    }
    int code = 0;
    // ZIP_CHECKCONS has libzip run stricter consistency checks on the archive, which can end in
    // ZIP_ER_INCONS.
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (archive == nullptr) {
        QFile file(path);
        // Four bytes are enough for openMessage to look for the local header's signature. If the
        // file cannot be opened, the empty array counts as having none.
        error = openMessage(code, file.open(QIODevice::ReadOnly) ? file.read(4) : QByteArray());
    }
    return Archive(archive);
}

// The archive reads straight from `bytes`, which is not copied, so the array must outlive the
// returned handle and stay unchanged until then.
Archive openArchive(const QByteArray& bytes, QString& error)
{
    if (bytes.isEmpty()) {
        error = QStringLiteral("Die Datei ist leer.");
        return nullptr;
    }
    zip_error_t zipError;
    zip_error_init(&zipError);
    zip_source_t* source
        = zip_source_buffer_create(bytes.constData(), static_cast<zip_uint64_t>(bytes.size()), 0, &zipError);
    zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &zipError) : nullptr;
    if (archive == nullptr) {
        error = openMessage(zip_error_code_zip(&zipError), bytes.left(4));
        // An archive takes over its source only when it opens; after a failure the source still
        // has to be freed here.
        zip_source_free(source);
    }
    zip_error_fini(&zipError);
    return Archive(archive);
}

}  // namespace

// `result` serves only to carry the message of a failed opening; otherwise importArchive makes its
// own.
ImportResult importSigrokSession(const QString& path, const ImportOptions& options)
{
    ImportResult result;
    const Archive archive = openArchive(path, result.error);
    return archive ? importArchive(archive.get(), options) : result;
}

ImportResult importSigrokSessionBytes(const QByteArray& bytes, const ImportOptions& options)
{
    ImportResult result;
    const Archive archive = openArchive(bytes, result.error);
    return archive ? importArchive(archive.get(), options) : result;
}

ImportChannels sigrokSessionChannels(const QString& path)
{
    ImportChannels channels;
    const Archive archive = openArchive(path, channels.error);
    if (!archive)
        return channels;
    // Lists the names through the same two functions as the import, so an index chosen from this
    // list means the same probe there. The chunks are not looked at, so a session without samples
    // still lists its channels.
    if (const std::optional<SessionDevice> device = readSession(archive.get(), channels.error)) {
        std::vector<int64_t> bits;
        sessionChannels(*device, channels.names, bits);
    }
    return channels;
}
