/*
 * Puts the history's failures into German sentences for the user and sorts SQLite's errors into
 * them. Most functions only fill a path or number into a fixed text. `ofSqlError` is the way in
 * for a failed statement: it reduces the error to its primary code and picks the matching text, or
 * falls back to SQLite's own.
 */
#include "history/HistoryMessages.h"

#include <QSqlError>

int SqliteResult::of(const QSqlError& error)
{
    // SQLite puts the primary code into the low byte and the detail above it: 261 (busy during
    // recovery) is 256 + 5 and gives 5, Busy. A code text that is empty or no number converts to
    // 0.
    return error.nativeErrorCode().toInt() & 0xFF;
}

namespace HistoryMessages {

QString missing(const QString& path)
{
    return QStringLiteral("Den Verlauf %1 gibt es nicht.").arg(path);
}

QString exists(const QString& path)
{
    return QStringLiteral("Die Datei %1 gibt es schon; ein neuer Verlauf braucht einen neuen Namen.").arg(path);
}

QString busy(const QString& path)
{
    return QStringLiteral("Der Verlauf %1 wird von einem anderen Quennix-Programm benutzt.").arg(path);
}

QString readOnly(const QString& path)
{
    return QStringLiteral("Der Verlauf %1 ist schreibgeschützt.").arg(path);
}

QString cannotCreate(const QString& path)
{
    return QStringLiteral("Der Verlauf %1 kann nicht angelegt werden.").arg(path);
}

QString notHistory(const QString& path)
{
    return QStringLiteral("Die Datei %1 ist kein Quennix-Verlauf.").arg(path);
}

QString newerSchema(const QString& path, qint64 version, int newestKnown)
{
    return QStringLiteral("Der Verlauf %1 ist von einer neueren Quennix-Version (Schema %2); "
                          "diese Version liest Schema %3.")
        .arg(path)
        .arg(version)
        .arg(newestKnown);
}

QString damaged(const QString& path)
{
    return QStringLiteral("Der Verlauf %1 ist beschädigt.").arg(path);
}

QString damagedCapture(const QString& path, CaptureNumber number)
{
    // Each `arg` call fills the lowest placeholder left, so the path goes to %1 although %2 stands
    // first in the sentence.
    return QStringLiteral("Die Aufnahme %2 im Verlauf %1 ist beschädigt.").arg(path).arg(number);
}

QString noCapture(const QString& path, CaptureNumber number)
{
    return QStringLiteral("Der Verlauf %1 hat keine Aufnahme %2.").arg(path).arg(number);
}

QString openedForReading(const QString& path)
{
    return QStringLiteral("Der Verlauf %1 ist nur zum Lesen geöffnet.").arg(path);
}

QString notOpen()
{
    return QStringLiteral("Es ist kein Verlauf geöffnet.");
}

QString tooLarge(qint64 bytes, qint64 limit)
{
    return QStringLiteral("Die Aufnahme ist mit %1 Bytes zu groß für den Verlauf (höchstens %2 Bytes).")
        .arg(bytes)
        .arg(limit);
}

QString ofSqlError(const QString& path, const QSqlError& error)
{
    using namespace SqliteResult;
    // Comparing primary codes lets the extended variants of an error reach the same text without
    // being listed.
    switch (SqliteResult::of(error)) {
    case Busy:
    case Locked:
        return busy(path);
    case ReadOnly:
        return readOnly(path);
    case Full:
    case IoError:
        // A write that hits the end of the disk (or a file size limit) fails
        // with either code, depending on how far it got.
        return QStringLiteral("Der Verlauf %1 konnte nicht geschrieben werden: Das Laufwerk ist voll "
                              "oder meldet einen Fehler.")
            .arg(path);
    case Corrupt:
        return damaged(path);
    case NotADatabase:
        return notHistory(path);
    case CantOpen:
        return QStringLiteral("Der Verlauf %1 lässt sich nicht öffnen.").arg(path);
    default:
        // Both values are filled in by one call, so a "%2" within the path is not mistaken for the
        // second placeholder. An error without a code ends here too.
        return QStringLiteral("Der Verlauf %1: %2").arg(path, error.databaseText());
    }
}

}  // namespace HistoryMessages
