#pragma once

#include <QAbstractTableModel>
#include <QLocale>

class HistoryBrowser;

/// The list of the "Verlauf" window: one row per capture of the history, in
/// arrival order, with its number, time, sample time, trigger, and the user's
/// flag, pin, reference and label. It reads the browser's entries on demand
/// and is told of every change through `refresh`.
class HistoryTable : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Number, Time, SampleTime, Trigger, Flagged, Pinned, Reference, Label, ColumnCount };

    /// `browser` must outlive the table.
    explicit HistoryTable(const HistoryBrowser& browser, QObject* parent = nullptr);

    /// The browser's entries changed (appended, removed, marked): rows anew.
    void refresh();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const HistoryBrowser& m_browser;
    QLocale m_locale;
};

