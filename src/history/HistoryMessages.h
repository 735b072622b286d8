#pragma once

#include "history/HistoryEntry.h"

#include <QString>

class QSqlError;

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
