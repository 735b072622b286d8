#pragma once

#include "history/HistoryEntry.h"

#include <QWidget>

class HistoryBrowser;
class HistoryTable;
class QLabel;
class QLineEdit;
class QSpinBox;
class QPushButton;
class QTableView;
class UserDialogs;

/// The window "Verlauf": the list of the history's captures beside the main
/// window. Choosing a row asks for that capture to be shown; "Anheften",
/// "Markieren", "Bezeichnung" and "Als Referenz" act on the capture shown.
/// A note says how many newer captures wait while an auto run goes on behind
/// a capture the user stepped back to; another tells how the shown capture
/// differs from the reference. Not modal.
class HistoryWindow : public QWidget {
    Q_OBJECT
public:
    /// `browser` and `dialogs` must outlive the window.
    HistoryWindow(HistoryBrowser& browser, UserDialogs& dialogs, QWidget* parent = nullptr);

    /// The list, the title, the notes and the controls anew from the browser:
    /// after an append, a step, a mark or another file.
    void refresh();
    /// The readout of the comparison with the reference (empty: none).
    void showComparison(const QString& text);

signals:
    /// The user chose the row of this capture.
    void captureChosen(CaptureNumber number);
    /// The reference capture changed.
    void referenceChanged();

private:
    void buildControls();
    void rowChosen();
    void togglePinned();
    void toggleFlagged();
    void labelEdited();
    void makeReference();
    void limitEdited();
    /// Reports a failed change with the store's text.
    void reportFailure(bool succeeded);

    HistoryBrowser& m_browser;
    UserDialogs& m_dialogs;
    HistoryTable* m_table;
    QTableView* m_view;
    QLabel* m_file;
    QLabel* m_waiting;
    QLabel* m_comparison;
    QPushButton* m_pin;
    QPushButton* m_flag;
    QLineEdit* m_label;
    QPushButton* m_reference;
    QSpinBox* m_limit;          ///< the size limit in MB, 0 for none
    bool m_refreshing = false;  ///< the list's selection is being set, not chosen
};

/// "3 neuere Aufzeichnungen warten"; empty for none.
QString waitingText(qsizetype newer);
