#pragma once

#include <QList>
#include <QString>

/// The tables of a history file, schema version 1.
///
/// `meta` holds the file's kind ("format"), its schema version, the size
/// limit and the reference capture. `captures` holds one row per capture with
/// everything but the samples, so that listing ten thousand of them reads
/// little; `capture_samples` holds the samples as a zlib stream beside the
/// number of bytes it unpacks to. Values computed from a capture later
/// (measurements, decoded words) belong in tables of their own keyed by the
/// capture's number, which a newer program adds without changing these.
/// AUTOINCREMENT keeps the numbers of removed captures from being given again.
namespace HistorySchema {

/// The value of meta's "format" that marks a Quennix history.
inline constexpr char Format[] = "quennix-history";

/// A table of the schema: its name and the statement that makes it, which
/// SQLite keeps word for word in the file.
struct Table {
    QString name;
    QString sql;
};

/// The tables of a new history, in the order they are made.
inline QList<Table> tables()
{
    return {
        {QStringLiteral("meta"),
         QStringLiteral("CREATE TABLE meta (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID")},
        {QStringLiteral("captures"),
         QStringLiteral("CREATE TABLE captures ("
                        "number INTEGER PRIMARY KEY AUTOINCREMENT,"
                        "arrived_ms INTEGER,"  // ms since 1970-01-01 UTC; NULL without a time
                        "utc_offset_s INTEGER NOT NULL,"
                        "hw_version TEXT NOT NULL,"
                        "sw_version TEXT NOT NULL,"
                        "memory_text TEXT NOT NULL,"
                        "trigger_pattern INTEGER NOT NULL,"
                        "trigger_mask INTEGER NOT NULL,"
                        "sampletime_code INTEGER NOT NULL,"
                        "pretrigger_code INTEGER NOT NULL,"
                        "sample_period_ns REAL NOT NULL,"
                        "sample_count INTEGER NOT NULL,"
                        "buffer_size INTEGER NOT NULL,"
                        "data_offset INTEGER NOT NULL,"
                        "trigger_pos INTEGER NOT NULL,"
                        "aligned INTEGER NOT NULL,"
                        "pinned INTEGER NOT NULL DEFAULT 0,"
                        "flagged INTEGER NOT NULL DEFAULT 0,"
                        "label TEXT NOT NULL DEFAULT '',"
                        "reason TEXT NOT NULL DEFAULT '')")},
        {QStringLiteral("capture_samples"),
         QStringLiteral("CREATE TABLE capture_samples ("
                        "number INTEGER PRIMARY KEY REFERENCES captures (number) ON DELETE CASCADE,"
                        "byte_count INTEGER NOT NULL,"
                        "zlib BLOB NOT NULL)")},
    };
}

}  // namespace HistorySchema
