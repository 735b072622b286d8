/*
 * Maps captures and entries to the rows of the history tables and back. The SELECT texts are built
 * from shared column lists, and the readers fetch values by position, so a list and its reader
 * have to change together. Reading goes through small checkers that give an empty optional for a
 * wrong type or range, and one failed value refuses the whole record. `setupOf` reads the ten
 * columns that entries and captures share; `entryWith` and `captureOf` add their own.
 */
#include "history/HistoryRecords.h"

#include "history/SampleCompression.h"

#include <QSqlQuery>
#include <QVariant>

#include <cmath>
#include <limits>

namespace {

/// Offsets from UTC that a time zone can have, in seconds.
constexpr qint64 LargestUtcOffsetS = 14 * 3600;
/// The longest sample period a history accepts, in ns: far beyond the
/// slowest sample time of both clocks.
constexpr double LongestPeriodNs = 1e12;

/// An integer column's value when it lies in [low, high].
std::optional<qint64> integerIn(const QVariant& value, qint64 low, qint64 high)
{
    // The type is checked before converting because SQLite keeps a text in an INTEGER column when
    // it does not look like a number, and `toLongLong` would turn such a text into 0, a value that
    // may lie in the range.
    if (value.typeId() != QMetaType::LongLong && value.typeId() != QMetaType::Int)
        return std::nullopt;
    const qint64 number = value.toLongLong();
    if (number < low || number > high)
        return std::nullopt;
    return number;
}

std::optional<uint8_t> byteOf(const QVariant& value)
{
    // The range is checked before narrowing; otherwise a stored 256 would turn into 0 and pass for
    // a real byte.
    const std::optional<qint64> number = integerIn(value, 0, 255);
    return number ? std::optional<uint8_t>(static_cast<uint8_t>(*number)) : std::nullopt;
}

std::optional<int32_t> int32Of(const QVariant& value)
{
    const std::optional<qint64> number
        = integerIn(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
    return number ? std::optional<int32_t>(static_cast<int32_t>(*number)) : std::nullopt;
}

std::optional<bool> boolOf(const QVariant& value)
{
    // Anything but 0 and 1 is refused rather than taken as true.
    const std::optional<qint64> number = integerIn(value, 0, 1);
    return number ? std::optional<bool>(*number == 1) : std::nullopt;
}

std::optional<double> periodOf(const QVariant& value)
{
    // An integer is taken as well, so a whole number of nanoseconds is read whichever numeric type
    // it arrives in.
    if (value.typeId() != QMetaType::Double && value.typeId() != QMetaType::LongLong)
        return std::nullopt;
    const double period = value.toDouble();
    // Zero and the upper bound itself are accepted. Infinity and NaN are refused explicitly, as
    // NaN would slip through both comparisons.
    if (!std::isfinite(period) || period < 0 || period > LongestPeriodNs)
        return std::nullopt;
    return period;
}

std::optional<QString> textOf(const QVariant& value)
{
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

/// The arrival time: ms since 1970 UTC shown at an offset from UTC; a NULL
/// time is the invalid time of a capture that had none.
std::optional<QDateTime> timeOf(const QVariant& msSinceEpoch, const QVariant& offset)
{
    // The offset is checked even when the time is NULL, so a row with a bad offset is refused
    // either way. An empty optional means an unreadable row, while an optional holding an invalid
    // QDateTime means a capture without a time.
    const std::optional<qint64> seconds = integerIn(offset, -LargestUtcOffsetS, LargestUtcOffsetS);
    if (!seconds)
        return std::nullopt;
    if (msSinceEpoch.isNull())
        return QDateTime();
    // Years 1 to 9999, which ISO 8601 writes with four digits.
    const std::optional<qint64> ms = integerIn(msSinceEpoch, -62135596800000LL, 253402300799999LL);
    if (!ms)
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(*ms, Qt::OffsetFromUTC, static_cast<int>(*seconds));
}

/// The columns shared by an entry and a capture, in the order both SELECTs list them.
constexpr char SetupColumns[] = "number, arrived_ms, utc_offset_s, trigger_pattern, trigger_mask, sampletime_code, "
                                "pretrigger_code, sample_period_ns, sample_count, trigger_pos";

/// The columns of a capture with its samples, from `captures c` and
/// `capture_samples s`, in the order captureOf reads them.
QString captureColumns()
{
    // The "c." before %1 qualifies the first shared column, and the replacement puts one before
    // each of the others, giving "c.number, c.arrived_ms, ...". The positions are then 0 to 9 for
    // the set-up, 10 to 15 for the rest of the capture, 16 for the byte count and 17 for the zlib
    // stream.
    return QStringLiteral("c.%1, c.hw_version, c.sw_version, c.memory_text, c.buffer_size, c.data_offset, c.aligned, "
                          "s.byte_count, s.zlib")
        .arg(QString::fromLatin1(SetupColumns).replace(QStringLiteral(", "), QStringLiteral(", c.")));
}

/// The columns an entry has beyond its set-up.
constexpr char EntryColumns[] = "pinned, flagged, label, reason";

/// The set-up part of a row (the columns of SetupColumns).
std::optional<HistoryEntry> setupOf(const QSqlQuery& row)
{
    HistoryEntry entry;
    // The positions 0 to 9 follow the order of SetupColumns. Capture numbers begin at 1, so 0 or a
    // negative number marks a damaged row.
    const std::optional<qint64> number = integerIn(row.value(0), 1, std::numeric_limits<qint64>::max());
    const std::optional<QDateTime> time = timeOf(row.value(1), row.value(2));
    const std::optional<uint8_t> pattern = byteOf(row.value(3));
    const std::optional<uint8_t> mask = byteOf(row.value(4));
    const std::optional<uint8_t> sampleTime = byteOf(row.value(5));
    const std::optional<uint8_t> pretrigger = byteOf(row.value(6));
    const std::optional<double> period = periodOf(row.value(7));
    // The same bounds that HistoryStore::append enforces before it stores a capture.
    const std::optional<qint64> samples = integerIn(row.value(8), 0, MaxStoredSampleBytes);
    const std::optional<int32_t> trigger = int32Of(row.value(9));
    // Tested before the entry is filled, so no caller gets a half-read one.
    if (!number || !time || !pattern || !mask || !sampleTime || !pretrigger || !period || !samples || !trigger)
        return std::nullopt;
    entry.number = *number;
    entry.arrivedAt = *time;
    entry.triggerPattern = *pattern;
    entry.triggerMask = *mask;
    entry.sampleTimeCode = *sampleTime;
    entry.pretriggerCode = *pretrigger;
    entry.Takt_Zeit = *period;
    entry.Sample_Anzahl = static_cast<int32_t>(*samples);
    entry.Trigger_Pos = *trigger;
    return entry;
}

/// The entry of a row whose set-up lies in the columns of SetupColumns and
/// whose EntryColumns begin at column `first`.
std::optional<HistoryEntry> entryWith(const QSqlQuery& row, std::optional<CaptureNumber> reference, int first)
{
    std::optional<HistoryEntry> entry = setupOf(row);
    const std::optional<bool> pinned = boolOf(row.value(first));
    const std::optional<bool> flagged = boolOf(row.value(first + 1));
    const std::optional<QString> label = textOf(row.value(first + 2));
    const std::optional<QString> reason = textOf(row.value(first + 3));
    if (!entry || !pinned || !flagged || !label || !reason)
        return std::nullopt;
    entry->pinned = *pinned;
    entry->flagged = *flagged;
    entry->label = *label;
    entry->reason = *reason;
    // An empty reference equals no number, so without a reference capture the flag is false for
    // each entry.
    entry->reference = reference == entry->number;
    return entry;
}

}  // namespace

namespace HistoryRecords {

QString insertCaptureSql()
{
    // The number is left out so that AUTOINCREMENT assigns it; pinned, flagged, label and reason
    // start with their column defaults. The fifteen placeholders are filled by position in
    // `bindCapture`, which has to keep this order.
    return QStringLiteral("INSERT INTO captures (arrived_ms, utc_offset_s, hw_version, sw_version, memory_text, "
                          "trigger_pattern, trigger_mask, sampletime_code, pretrigger_code, sample_period_ns, "
                          "sample_count, buffer_size, data_offset, trigger_pos, aligned) "
                          "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
}

void bindCapture(QSqlQuery& insert, const Capture& capture)
{
    const bool timed = capture.arrivedAt.isValid();
    // An invalid time goes in as a typed NULL, which `timeOf` turns back into an invalid time. Its
    // offset is stored as 0, because that column is NOT NULL.
    insert.bindValue(0,
                     timed ? QVariant(capture.arrivedAt.toMSecsSinceEpoch()) : QVariant(QMetaType::fromType<qint64>()));
    insert.bindValue(1, timed ? capture.arrivedAt.offsetFromUtc() : 0);
    // Bound as text even when empty: the columns are NOT NULL, and a null
    // QString would go in as NULL.
    insert.bindValue(2, capture.HW_Version.isNull() ? QStringLiteral("") : capture.HW_Version);
    insert.bindValue(3, capture.SW_Version.isNull() ? QStringLiteral("") : capture.SW_Version);
    insert.bindValue(4, capture.Speicher_Text.isNull() ? QStringLiteral("") : capture.Speicher_Text);
    insert.bindValue(5, capture.triggerPattern);
    insert.bindValue(6, capture.triggerMask);
    insert.bindValue(7, capture.sampleTimeCode);
    insert.bindValue(8, capture.pretriggerCode);
    insert.bindValue(9, capture.Takt_Zeit);
    insert.bindValue(10, capture.Sample_Anzahl);
    insert.bindValue(11, capture.Puffer_Groesse);
    insert.bindValue(12, capture.Daten_Offset);
    insert.bindValue(13, capture.Trigger_Pos);
    // Written as 1 or 0, the two values `boolOf` accepts on the way back.
    insert.bindValue(14, capture.Flag_Daten ? 1 : 0);
}

QString selectCaptureSql()
{
    // The inner join gives no row for a capture whose samples row is missing, so such a capture
    // looks as if it did not exist. `selectEachCaptureSql` uses a LEFT JOIN and does return it.
    return QStringLiteral("SELECT %1 FROM captures c JOIN capture_samples s USING (number) WHERE c.number = ?")
        .arg(captureColumns());
}

std::optional<Capture> captureOf(const QSqlQuery& row)
{
    const std::optional<HistoryEntry> setup = setupOf(row);
    const std::optional<QString> hw = textOf(row.value(10));
    const std::optional<QString> sw = textOf(row.value(11));
    const std::optional<QString> memory = textOf(row.value(12));
    const std::optional<int32_t> buffer = int32Of(row.value(13));
    const std::optional<int32_t> offset = int32Of(row.value(14));
    const std::optional<bool> aligned = boolOf(row.value(15));
    const std::optional<qint64> byteCount = integerIn(row.value(16), 0, MaxStoredSampleBytes);
    if (!setup || !hw || !sw || !memory || !buffer || !offset || !aligned || !byteCount
        || row.value(17).typeId() != QMetaType::QByteArray)
        return std::nullopt;
    // The stored byte count is checked against the size limit before it is passed on with the
    // stream; a stream that cannot be unpacked refuses the capture.
    std::optional<std::vector<uint8_t>> samples = uncompressSamples(row.value(17).toByteArray(), *byteCount);
    if (!samples)
        return std::nullopt;

    Capture capture;
    // Moved rather than copied, as the samples are by far the largest part of a capture.
    capture.Sample_Daten = std::move(*samples);
    capture.Daten_Offset = *offset;
    capture.Sample_Anzahl = setup->Sample_Anzahl;
    capture.Puffer_Groesse = *buffer;
    capture.Trigger_Pos = setup->Trigger_Pos;
    capture.Flag_Daten = *aligned;
    capture.triggerPattern = setup->triggerPattern;
    capture.triggerMask = setup->triggerMask;
    capture.sampleTimeCode = setup->sampleTimeCode;
    capture.pretriggerCode = setup->pretriggerCode;
    capture.Takt_Zeit = setup->Takt_Zeit;
    capture.HW_Version = *hw;
    capture.SW_Version = *sw;
    capture.Speicher_Text = *memory;
    capture.arrivedAt = setup->arrivedAt;
    return capture;
}

QString selectEntriesSql()
{
    // Numbers grow with each insert and are not given again, so ordering by number is ordering by
    // arrival.
    return QStringLiteral("SELECT %1, %2 FROM captures ORDER BY number")
        .arg(QString::fromLatin1(SetupColumns), QString::fromLatin1(EntryColumns));
}

std::optional<HistoryEntry> entryOf(const QSqlQuery& row, std::optional<CaptureNumber> reference)
{
    // Ten columns of SetupColumns stand before the entry's own.
    return entryWith(row, reference, 10);
}

QString selectEachCaptureSql()
{
    // The first eighteen columns are those of `selectCaptureSql`, so `captureOf` reads such a row
    // unchanged, and the entry's columns follow.
    return QStringLiteral("SELECT %1, c.%2 FROM captures c LEFT JOIN capture_samples s USING (number) "
                          "ORDER BY c.number")
        .arg(captureColumns(), QString::fromLatin1(EntryColumns).replace(QStringLiteral(", "), QStringLiteral(", c.")));
}

std::optional<HistoryEntry> eachEntryOf(const QSqlQuery& row, std::optional<CaptureNumber> reference)
{
    // 10 set-up columns, 6 further capture columns and 2 of the samples stand before position 18.
    return entryWith(row, reference, 18);
}

}  // namespace HistoryRecords
