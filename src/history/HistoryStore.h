#pragma once

#include "core/Capture.h"
#include "history/HistoryEntry.h"
#include "history/WriterLock.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <functional>
#include <limits>
#include <memory>
#include <optional>

class QSqlError;

/// What an append did: the new capture's number, the old captures that made
/// room for it under the size limit, or why it was not stored.
struct HistoryAppend {
    CaptureNumber number = 0;      ///< 0 when the capture was not stored
    QList<CaptureNumber> removed;  ///< removed to keep the size limit, oldest first
    QString error;                 ///< why it was not stored (German); empty when stored

    bool stored() const { return number != 0; }
};

/// The capture history: an SQLite file (Qt SQL's QSQLITE driver) that keeps
/// every capture that reached the view, with the user's pins, flags, labels
/// and the reference capture.
///
/// One program writes a history at a time (`Access::Write` takes a lock on
/// the file, which the system releases when that program ends); any number of
/// readers (`Access::ReadOnly`, no lock) may read it meanwhile. Each append is
/// one transaction in write-ahead-log mode, so a program killed while it
/// appends loses at most that capture. The samples are stored compressed with
/// zlib. Several stores may be open in one program; each has a connection of
/// its own. Every failure has a German text fit to show the user: `open` and
/// `create` return it, the other calls report it through `lastError()`.
class HistoryStore {
public:
    enum class Access { ReadOnly, Write };

    /// The size limit of a new history: 1 GB of the file.
    static constexpr qint64 DefaultSizeLimit = 1'000'000'000;
    /// The schema this program writes and the newest it reads.
    static constexpr int SchemaVersion = 1;

    HistoryStore();
    ~HistoryStore();
    HistoryStore(const HistoryStore&) = delete;
    HistoryStore& operator=(const HistoryStore&) = delete;

    /// Makes a new, empty history at `path` and opens it for writing; refused
    /// when the file exists. Returns an empty text, or why it failed.
    QString create(const QString& path);
    /// Opens an existing history. A file that is not a history of this or an
    /// older schema is refused unchanged. Returns an empty text, or why it failed.
    QString open(const QString& path, Access access);
    /// Closes the file (and gives up the writer's lock); nothing when none is open.
    void close();

    bool isOpen() const;
    bool isWritable() const;
    QString path() const;
    /// Why the last call failed (German); empty after a call that succeeded.
    QString lastError() const;

    /// The captures in arrival order, without their samples.
    QList<HistoryEntry> entries() const;
    qint64 count() const;
    std::optional<CaptureNumber> first() const;
    std::optional<CaptureNumber> last() const;
    /// The nearest capture before `number` that the history still holds.
    std::optional<CaptureNumber> previous(CaptureNumber number) const;
    /// The nearest capture after `number` that the history still holds.
    std::optional<CaptureNumber> next(CaptureNumber number) const;

    /// Stores the capture under the next number, then removes the oldest
    /// captures that are neither pinned, flagged nor the reference while the
    /// history exceeds its size limit. The new capture itself is never removed.
    HistoryAppend append(const Capture& capture);
    /// The capture as it was appended; nothing when the history does not hold
    /// it or its record is damaged (`lastError()` tells which).
    std::optional<Capture> read(CaptureNumber number) const;
    /// Hands every capture, oldest first, with its entry to `visit`, all read
    /// from one state of the file in one pass (far quicker than `read` for
    /// each). False, with `lastError()`, when a record cannot be read: the
    /// captures before it have been handed over.
    bool readEach(const std::function<void(const HistoryEntry& entry, const Capture& capture)>& visit) const;
    bool remove(CaptureNumber number);

    bool setPinned(CaptureNumber number, bool pinned);
    /// Flags the capture with the reason a rule or the user gave, or clears
    /// the flag and its reason.
    bool setFlagged(CaptureNumber number, bool flagged, const QString& reason = {});
    bool setLabel(CaptureNumber number, const QString& label);
    /// The capture others are compared with; nothing clears it.
    bool setReference(std::optional<CaptureNumber> number);
    std::optional<CaptureNumber> reference() const;

    /// The limit in bytes of the file that `append` keeps; 0 for none. Kept in
    /// the file, so that every program appending to it keeps the same limit.
    qint64 sizeLimit() const;
    bool setSizeLimit(qint64 bytes);
    /// The bytes of the file that hold data (its free pages not counted: they
    /// take the next captures); the limit is kept on this number. Nothing when
    /// it cannot be read.
    std::optional<qint64> storedBytes() const;

private:
    struct Statements;

    /// Yes: the file is opened as one no program changes while it is open.
    enum class Unchanging { No, Yes };
    QString openConnection(const QString& path, Access access, Unchanging unchanging = Unchanging::No);
    void closeConnection();
    QString checkHistory(const QString& path);
    QString makeTables();
    QString prepareStatements();

    /// Runs one statement; false with its error when it fails.
    bool run(const QString& sql);
    /// Ends a failed transaction, keeping lastError.
    void rollBack();
    /// Clears lastError; false (with its text) when no history is open.
    bool ready() const;
    /// As ready(), and false when the history is open for reading only.
    bool readyToWrite() const;
    bool fail(const QString& text) const;
    bool failWith(const QSqlError& error) const;

    /// The first column of the first row of a statement with `values` bound.
    std::optional<QVariant> valueOf(const QString& sql, const QVariantList& values = {}) const;
    /// A capture number that a statement answers, which must lie between
    /// `above` and `below` (both excluded).
    std::optional<CaptureNumber> numberOf(const QString& sql, const QVariantList& values = {}, CaptureNumber above = 0,
                                          CaptureNumber below = std::numeric_limits<CaptureNumber>::max()) const;
    bool holds(CaptureNumber number) const;
    /// Sets the columns of `assignments` ("pinned = ?") to `values`.
    bool updateCapture(CaptureNumber number, const QString& assignments, const QVariantList& values);
    bool deleteCapture(CaptureNumber number);
    bool writeMeta(const QString& key, const QVariant& value);
    bool pruneToLimit(CaptureNumber kept, QList<CaptureNumber>& removed);

    QString m_connection;  ///< unique name of this store's Qt SQL connection
    QSqlDatabase m_database;
    std::unique_ptr<Statements> m_statements;  ///< present while a history is open
    WriterLock m_lock;
    QString m_path;
    bool m_writable = false;
    mutable qint64 m_pageSize = 0;  ///< bytes of one page of the file; 0 until asked
    qint64 m_sizeLimit = 0;         ///< bytes; 0 for none
    mutable QString m_lastError;
};
