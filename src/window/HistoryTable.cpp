/*
 * Presents the browser's history entries as a flat, read-only Qt table model. It keeps no copy of
 * the entries: rowCount() and data() look them up in the browser at each request, so a view learns
 * of a change only when refresh() is called.
 */
#include "window/HistoryTable.h"

#include "core/PeriodText.h"
#include "history/HistoryBrowser.h"
#include "history/HistoryFormat.h"

HistoryTable::HistoryTable(const HistoryBrowser& browser, QObject* parent)
    : QAbstractTableModel(parent)
    , m_browser(browser)
{
}

// A full reset also drops the selection of an attached view, so the owner has to select its row
// again afterwards.
void HistoryTable::refresh()
{
    beginResetModel();
    endResetModel();
}

int HistoryTable::rowCount(const QModelIndex& parent) const
{
    // A valid parent means a question about children of a cell; a flat table must answer 0.
    return parent.isValid() ? 0 : static_cast<int>(m_browser.entries().size());
}

int HistoryTable::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant HistoryTable::data(const QModelIndex& index, int role) const
{
    // Entries are read live, so an index from before a removal may point past the end.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const HistoryEntry& e = m_browser.entries().at(index.row());
    if (role == Qt::TextAlignmentRole)
        return index.column() == Label ? QVariant() : QVariant(Qt::AlignCenter);
    // The reason for a flag appears only as the tooltip of its column.
    if (role == Qt::ToolTipRole && index.column() == Flagged && !e.reason.isEmpty())
        return e.reason;
    if (role != Qt::DisplayRole)
        return {};
    const auto mark = [](bool on) { return on ? QStringLiteral("✓") : QString(); };
    switch (index.column()) {
    case Number:
        return QString::number(e.number);
    case Time:
        return e.arrivedAt.isValid() ? m_locale.toString(e.arrivedAt, QStringLiteral("dd.MM.yyyy HH:mm:ss.zzz"))
                                     : QString();
    case SampleTime:
        return periodText(e.Takt_Zeit, m_locale);
    case Trigger:
        return triggerText(e.triggerPattern, e.triggerMask);
    case Flagged:
        return mark(e.flagged);
    case Pinned:
        return mark(e.pinned);
    case Reference:
        return mark(e.reference);
    case Label:
        return e.label;
    default:
        return {};
    }
}

QVariant HistoryTable::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // The titles must stand in the order of the Column enum, which data() uses to choose a cell's
    // value.
    static const char* const titles[ColumnCount]
        = {"Nr.", "Zeit", "Abtastzeit", "Trigger", "Markiert", "Angeheftet", "Referenz", "Bezeichnung"};
    return section >= 0 && section < ColumnCount ? QString::fromUtf8(titles[section]) : QVariant();
}
