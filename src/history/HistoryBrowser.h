#pragma once

#include "core/Capture.h"
#include "history/HistoryEntry.h"
#include "history/HistoryStore.h"

#include <QList>
#include <QString>

#include <map>
#include <optional>

/// The history as the window walks through it: the store it appends every
/// capture to, the list of its captures, which of them is shown and a small
/// cache of captures read back, so that memory stays flat however long the
/// history grows.
///
/// The window shows either the live capture (the session's, the newest one
/// appended while it stays unchanged) or a capture held from the history. It
/// "follows" while it shows the live one: each new capture replaces it.
class HistoryBrowser {
public:
    /// Opens `path` for writing, or creates it when there is no such file.
    /// Returns an empty text, or the store's reason why not (then no history is open).
    QString openOrCreate(const QString& path);
    /// Opens an existing history for writing.
    QString open(const QString& path);
    /// Makes a new history at `path`; refused when the file exists.
    QString create(const QString& path);
    void close();
    bool isOpen() const { return m_store.isOpen(); }
    QString path() const { return m_store.path(); }
    QString lastError() const { return m_store.lastError(); }
    /// The size limit in bytes that appends keep, kept in the file; 0 for none.
    qint64 sizeLimit() const { return m_store.sizeLimit(); }
    bool setSizeLimit(qint64 bytes) { return m_store.setSizeLimit(bytes); }

    /// Appends the live capture; it becomes the live capture's number. The
    /// entries the size limit removed leave the list (and the cache).
    HistoryAppend append(const Capture& live);
    /// The live capture changed without being appended (a cleared buffer, a
    /// capture replaced by a profile): it has no number any more.
    void liveReplaced() { m_live.reset(); }

    /// The captures in arrival order (ascending numbers), without samples.
    const QList<HistoryEntry>& entries() const { return m_entries; }
    /// The index in entries() of `number`, or -1.
    qsizetype indexOf(CaptureNumber number) const;

    /// The number of the capture shown: the held one, else the live one when
    /// it is in the history.
    std::optional<CaptureNumber> shown() const { return m_held ? m_held : m_live; }
    bool following() const { return !m_held; }
    /// Captures newer than the held one; 0 while following.
    qsizetype newerCount() const;

    /// The captures a step from the shown one leads to; nothing where the
    /// history ends. Without a shown number, "previous" is the newest.
    std::optional<CaptureNumber> previous() const;
    std::optional<CaptureNumber> next() const;
    std::optional<CaptureNumber> first() const;
    std::optional<CaptureNumber> last() const;

    /// The number the live capture got when it was appended; nothing before.
    std::optional<CaptureNumber> live() const { return m_live; }
    /// Whether `number` is the live capture's: showing it is following.
    bool isLive(CaptureNumber number) const { return m_live == number; }
    /// Holds capture `number`, read from the store unless cached; null (see
    /// lastError) when it cannot be read. Valid until the next call.
    const Capture* hold(CaptureNumber number);
    /// Shows the live capture again.
    void follow() { m_held.reset(); }

    bool setPinned(CaptureNumber number, bool pinned);
    /// Flags the capture with the reason a rule or the user gave, or clears both.
    bool setFlagged(CaptureNumber number, bool flagged, const QString& reason = {});
    bool setLabel(CaptureNumber number, const QString& label);
    bool setReference(CaptureNumber number);
    std::optional<CaptureNumber> reference() const { return m_referenceNumber; }
    /// The reference capture, read once; nothing without one.
    const Capture* referenceCapture();

private:
    QString opened(const QString& error);
    HistoryEntry* entry(CaptureNumber number);
    std::optional<CaptureNumber> neighbour(CaptureNumber number, int step) const;
    /// Drops cached captures that are no longer a neighbour of `centre`.
    void trimCache(CaptureNumber centre);

    HistoryStore m_store;
    QList<HistoryEntry> m_entries;
    std::optional<CaptureNumber> m_live;
    std::optional<CaptureNumber> m_held;
    std::map<CaptureNumber, Capture> m_cache;  ///< the held capture and its neighbours
    std::optional<CaptureNumber> m_referenceNumber;
    std::optional<Capture> m_reference;
};
