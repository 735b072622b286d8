#pragma once

#include "core/Capture.h"
#include "history/HistoryEntry.h"

#include <QString>

#include <optional>

class QSqlQuery;

/// How a capture's values lie in the rows of a history file, both ways. What
/// is read is checked: a value out of its range (a damaged or foreign file)
/// makes the record unreadable instead of a capture that no one could show.
namespace HistoryRecords {

/// The INSERT of a capture's row; `bindCapture` fills its values.
QString insertCaptureSql();
void bindCapture(QSqlQuery& insert, const Capture& capture);

/// The SELECT of one capture by number (its one value), joined with its samples.
QString selectCaptureSql();
/// The capture on the current row of `selectCaptureSql()`.
std::optional<Capture> captureOf(const QSqlQuery& row);

/// The SELECT of every entry in arrival order.
QString selectEntriesSql();
/// The entry on the current row of `selectEntriesSql()`; `reference` is the
/// history's reference capture.
std::optional<HistoryEntry> entryOf(const QSqlQuery& row, std::optional<CaptureNumber> reference);

/// The SELECT of every capture in arrival order with its samples, a row being
/// both a row of `selectCaptureSql()` and an entry (`eachEntryOf`). A capture
/// whose samples are missing has NULL for them, which `captureOf` refuses.
QString selectEachCaptureSql();
/// The entry on the current row of `selectEachCaptureSql()`.
std::optional<HistoryEntry> eachEntryOf(const QSqlQuery& row, std::optional<CaptureNumber> reference);

}  // namespace HistoryRecords
