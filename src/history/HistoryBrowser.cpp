/*
 * Keeps a list of entries in memory in step with the store, so that stepping through the history
 * reads the store only for samples. Opening or creating first closes what was open, then loads the
 * list; append adds at its end, which keeps the numbers ascending as the binary searches need.
 * Changes to an entry go to the store first and reach the list only when it accepts them. A held
 * number takes precedence over the live one as the point from which steps start.
 */
#include "history/HistoryBrowser.h"

#include <QFileInfo>

#include <algorithm>

QString HistoryBrowser::openOrCreate(const QString& path)
{
    return QFileInfo::exists(path) ? open(path) : create(path);
}

QString HistoryBrowser::open(const QString& path)
{
    close();
    return opened(m_store.open(path, HistoryStore::Access::Write));
}

QString HistoryBrowser::create(const QString& path)
{
    close();
    return opened(m_store.create(path));
}

QString HistoryBrowser::opened(const QString& error)
{
    // After an error the state stays as close() left it, with no entries and no reference.
    if (!error.isEmpty())
        return error;
    m_entries = m_store.entries();
    m_referenceNumber = m_store.reference();
    return {};
}

void HistoryBrowser::close()
{
    m_store.close();
    m_entries.clear();
    m_live.reset();
    m_held.reset();
    m_cache.clear();
    m_referenceNumber.reset();
    m_reference.reset();
}

HistoryAppend HistoryBrowser::append(const Capture& live)
{
    HistoryAppend result = m_store.append(live);
    // Reset before the check: when storing failed, the new live capture has no number and must not
    // keep its predecessor's.
    m_live.reset();
    if (!result.stored())
        return result;
    m_live = result.number;
    HistoryEntry added;
    added.number = result.number;
    added.arrivedAt = live.arrivedAt;
    added.triggerPattern = live.triggerPattern;
    added.triggerMask = live.triggerMask;
    added.sampleTimeCode = live.sampleTimeCode;
    added.pretriggerCode = live.pretriggerCode;
    added.Takt_Zeit = live.Takt_Zeit;
    added.Sample_Anzahl = live.Sample_Anzahl;
    added.Trigger_Pos = live.Trigger_Pos;
    m_entries.append(added);
    for (CaptureNumber removed : result.removed) {
        const qsizetype index = indexOf(removed);
        if (index >= 0)
            m_entries.removeAt(index);
        m_cache.erase(removed);
    }
    return result;
}

qsizetype HistoryBrowser::indexOf(CaptureNumber number) const
{
    // The search stops at the first number not below the one sought, hence the equality test: in
    // 3, 5, 8 a search for 6 stops at 8 and gives -1.
    const auto at = std::lower_bound(m_entries.cbegin(), m_entries.cend(), number,
                                     [](const HistoryEntry& e, CaptureNumber n) { return e.number < n; });
    return at != m_entries.cend() && at->number == number ? at - m_entries.cbegin() : -1;
}

HistoryEntry* HistoryBrowser::entry(CaptureNumber number)
{
    const qsizetype index = indexOf(number);
    return index < 0 ? nullptr : &m_entries[index];
}

qsizetype HistoryBrowser::newerCount() const
{
    if (!m_held)
        return 0;
    // Counts by number, so the held capture itself need not be in the list: holding 5 with 3, 5,
    // 8, 9 gives 2.
    const auto after = std::upper_bound(m_entries.cbegin(), m_entries.cend(), *m_held,
                                        [](CaptureNumber n, const HistoryEntry& e) { return n < e.number; });
    return m_entries.cend() - after;
}

std::optional<CaptureNumber> HistoryBrowser::neighbour(CaptureNumber number, int step) const
{
    // The shown capture may have left the list (removed for the size limit):
    // its neighbours are the nearest numbers either side all the same.
    const auto at = std::lower_bound(m_entries.cbegin(), m_entries.cend(), number,
                                     [](const HistoryEntry& e, CaptureNumber n) { return e.number < n; });
    // With 3, 5, 8 and number 6, `at` is 8: back gives 5, forward gives 8 itself. For number 5,
    // `at` is its own entry, which forward must skip to reach 8.
    if (step < 0)
        return at == m_entries.cbegin() ? std::nullopt : std::optional((at - 1)->number);
    const auto after = at != m_entries.cend() && at->number == number ? at + 1 : at;
    return after == m_entries.cend() ? std::nullopt : std::optional(after->number);
}

std::optional<CaptureNumber> HistoryBrowser::previous() const
{
    const std::optional<CaptureNumber> from = shown();
    return from ? neighbour(*from, -1) : last();
}

std::optional<CaptureNumber> HistoryBrowser::next() const
{
    const std::optional<CaptureNumber> from = shown();
    return from ? neighbour(*from, +1) : std::nullopt;
}

std::optional<CaptureNumber> HistoryBrowser::first() const
{
    return m_entries.isEmpty() ? std::nullopt : std::optional(m_entries.first().number);
}

std::optional<CaptureNumber> HistoryBrowser::last() const
{
    return m_entries.isEmpty() ? std::nullopt : std::optional(m_entries.last().number);
}

const Capture* HistoryBrowser::hold(CaptureNumber number)
{
    auto cached = m_cache.find(number);
    if (cached == m_cache.end()) {
        std::optional<Capture> read = m_store.read(number);
        // A failed read returns before `m_held` changes, so shown() keeps its answer.
        if (!read)
            return nullptr;
        cached = m_cache.emplace(number, std::move(*read)).first;
    }
    m_held = number;
    // Trimming spares `number`, and erasing other nodes of a map leaves `cached` valid for the
    // return.
    trimCache(number);
    return &cached->second;
}

void HistoryBrowser::trimCache(CaptureNumber centre)
{
    const std::optional<CaptureNumber> before = neighbour(centre, -1);
    const std::optional<CaptureNumber> after = neighbour(centre, +1);
    // A missing neighbour is an empty optional, which equals no number, so at either end of the
    // list fewer than three captures stay.
    std::erase_if(
        m_cache, [&](const auto& item) { return item.first != centre && item.first != before && item.first != after; });
}

bool HistoryBrowser::setPinned(CaptureNumber number, bool pinned)
{
    HistoryEntry* e = entry(number);
    if (!e || !m_store.setPinned(number, pinned))
        return false;
    e->pinned = pinned;
    return true;
}

bool HistoryBrowser::setFlagged(CaptureNumber number, bool flagged, const QString& reason)
{
    HistoryEntry* e = entry(number);
    if (!e || !m_store.setFlagged(number, flagged, reason))
        return false;
    e->flagged = flagged;
    e->reason = flagged ? reason : QString();
    return true;
}

bool HistoryBrowser::setLabel(CaptureNumber number, const QString& label)
{
    HistoryEntry* e = entry(number);
    if (!e || !m_store.setLabel(number, label))
        return false;
    e->label = label;
    return true;
}

bool HistoryBrowser::setReference(CaptureNumber number)
{
    if (!entry(number) || !m_store.setReference(number))
        return false;
    // The loop also takes the mark from the previous reference, so that one entry at most carries
    // it.
    for (HistoryEntry& e : m_entries)
        e.reference = e.number == number;
    m_referenceNumber = number;
    // Drops the former reference's samples; referenceCapture() reads the new ones when asked.
    m_reference.reset();
    return true;
}

const Capture* HistoryBrowser::referenceCapture()
{
    if (!m_referenceNumber)
        return nullptr;
    // A failed read leaves `m_reference` empty, so the next call tries again.
    if (!m_reference)
        m_reference = m_store.read(*m_referenceNumber);
    return m_reference ? &*m_reference : nullptr;
}
