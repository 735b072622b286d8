#pragma once

#include "history/HistoryEntry.h"

#include <QString>

class QSqlError;

/// SQLite's primary result codes that the history tells apart.
namespace SqliteResult {
inline constexpr int Error = 1;  ///< among others: no such table
inline constexpr int Busy = 5;
inline constexpr int Locked = 6;
inline constexpr int ReadOnly = 8;
inline constexpr int IoError = 10;
inline constexpr int Corrupt = 11;
inline constexpr int Full = 13;
inline constexpr int CantOpen = 14;
inline constexpr int NotADatabase = 26;

/// The primary result code of a failed statement (an extended code keeps
/// it in its low byte); 0 when the error names none.
int of(const QSqlError& error);
}  // namespace SqliteResult

/// The German texts of the history's failures, each naming the file.
namespace HistoryMessages {

QString missing(const QString& path);
QString exists(const QString& path);
QString busy(const QString& path);
QString readOnly(const QString& path);
QString cannotCreate(const QString& path);
QString notHistory(const QString& path);
QString newerSchema(const QString& path, qint64 version, int newestKnown);
QString damaged(const QString& path);
QString damagedCapture(const QString& path, CaptureNumber number);
QString noCapture(const QString& path, CaptureNumber number);
QString openedForReading(const QString& path);
QString notOpen();
QString tooLarge(qint64 bytes, qint64 limit);
/// What a failed statement means for the user: a full disk, a damaged file,
/// a file that is no database, another program's lock, or SQLite's own text.
QString ofSqlError(const QString& path, const QSqlError& error);

}  // namespace HistoryMessages
