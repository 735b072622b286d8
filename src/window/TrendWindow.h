#pragma once

#include "history/HistoryStore.h"

#include <QWidget>

class QComboBox;
class QLabel;
class TrendView;

/// The window "Trend": one metric of one channel across the captures of a
/// history, each measured over its whole length, against the time it
/// arrived. The history is read only, so the window that appends to it may
/// go on meanwhile. A click on a dot asks for that capture to be shown.
class TrendWindow : public QWidget {
    Q_OBJECT
public:
    explicit TrendWindow(QWidget* parent = nullptr);

    /// Opens the history at `path` for reading, draws its trend and shows the window.
    void showHistory(const QString& path);
    /// The history shown; empty before any.
    QString historyPath() const { return m_store.path(); }

signals:
    /// The dot of this capture was clicked.
    void captureChosen(qint64 number);

private:
    void redraw();

    HistoryStore m_store;
    QComboBox* m_channel;
    QComboBox* m_metric;
    TrendView* m_view;
    QLabel* m_note;
};
