/*
 * Shows the capture history as a table with controls that mark, label or reference the capture
 * being shown. The browser holds the state: a control's slot hands the change to it, and
 * reportFailure() shows an error if there is one and calls refresh(), which fills the widgets from
 * the browser again. Choosing a row only emits captureChosen(); whoever handles it must have the
 * browser show that capture and then call refresh(). m_refreshing keeps selections made by
 * refresh() from being taken for the user's.
 */
#include "window/HistoryWindow.h"

#include "history/HistoryBrowser.h"
#include "window/HistoryTable.h"
#include "window/ToolTips.h"
#include "window/UserDialogs.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

// Picks between nothing, singular and plural: 0 gives an empty text, 1 gives "1 neuere
// Aufzeichnung wartet" and 3 gives "3 neuere Aufzeichnungen warten". refresh() relies on the empty
// text to leave the note and the title plain.
QString waitingText(qsizetype newer)
{
    if (newer <= 0)
        return {};
    return newer == 1 ? QStringLiteral("1 neuere Aufzeichnung wartet")
                      : QStringLiteral("%1 neuere Aufzeichnungen warten").arg(newer);
}

namespace {

/// The size limit's unit in the window: the default of 1 GB is 1000 MB.
constexpr qint64 BytesPerMegabyte = 1'000'000;

}  // namespace

HistoryWindow::HistoryWindow(HistoryBrowser& browser, UserDialogs& dialogs, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_browser(browser)
    , m_dialogs(dialogs)
    , m_table(new HistoryTable(browser, this))
{
    setObjectName(QStringLiteral("Verlauf"));
    // The controls must exist before tooltips are applied to them and before refresh() writes into
    // them.
    buildControls();
    applyToolTips(*this);
    refresh();
}

void HistoryWindow::buildControls()
{
    auto* layout = new QVBoxLayout(this);
    m_file = new QLabel(this);
    m_file->setObjectName(QStringLiteral("Verlauf_Datei"));
    layout->addWidget(m_file);

    m_view = new QTableView(this);
    m_view->setObjectName(QStringLiteral("Verlauf_Liste"));
    m_view->setModel(m_table);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->verticalHeader()->hide();
    m_view->horizontalHeader()->setStretchLastSection(true);
    // Widths for the columns before the last, in the order of HistoryTable::Column; the label
    // column stretches over the rest.
    const int widths[] = {60, 170, 80, 80, 70, 80, 70};
    for (int column = 0; column < int(std::size(widths)); ++column)
        m_view->setColumnWidth(column, widths[column]);
    // The view gets its selection model with setModel(), so this connection has to come after it
    // and be made again if the model is ever replaced.
    connect(m_view->selectionModel(), &QItemSelectionModel::selectionChanged, this, &HistoryWindow::rowChosen);
    layout->addWidget(m_view, 1);

    m_waiting = new QLabel(this);
    m_waiting->setObjectName(QStringLiteral("Verlauf_Wartend"));
    layout->addWidget(m_waiting);
    m_comparison = new QLabel(this);
    m_comparison->setObjectName(QStringLiteral("Verlauf_Vergleich"));
    layout->addWidget(m_comparison);

    auto* controls = new QHBoxLayout;
    const auto button = [this, controls](const char* name, const char* caption, bool checkable) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QString::fromUtf8(name));
        b->setCheckable(checkable);
        controls->addWidget(b);
        return b;
    };
    m_pin = button("Verlauf_Anheften", "Anheften", true);
    m_flag = button("Verlauf_Markieren", "Markieren", true);
    auto* caption = new QLabel(QStringLiteral("Bezeichnung"), this);
    controls->addWidget(caption);
    m_label = new QLineEdit(this);
    m_label->setObjectName(QStringLiteral("Verlauf_Bezeichnung"));
    caption->setBuddy(m_label);
    controls->addWidget(m_label, 1);
    m_reference = button("Verlauf_Referenz", "Als Referenz", false);
    layout->addLayout(controls);

    // The size limit is the file's: every program appending to it keeps it.
    auto* limitRow = new QHBoxLayout;
    auto* limitCaption = new QLabel(QStringLiteral("Größengrenze (MB, 0: keine)"), this);
    m_limit = new QSpinBox(this);
    m_limit->setObjectName(QStringLiteral("Verlauf_Grenze"));
    m_limit->setRange(0, 1'000'000);
    limitCaption->setBuddy(m_limit);
    limitRow->addWidget(limitCaption);
    limitRow->addWidget(m_limit);
    limitRow->addStretch(1);
    layout->addLayout(limitRow);
    // editingFinished comes with Return or the loss of focus, not with setValue(), so refresh()
    // can fill the field without setting off a change.
    connect(m_limit, &QSpinBox::editingFinished, this, &HistoryWindow::limitEdited);

    // clicked is sent for the user's clicks but not for setChecked(), which refresh() calls;
    // toggled would send each refresh back to the browser as a change.
    connect(m_pin, &QPushButton::clicked, this, &HistoryWindow::togglePinned);
    connect(m_flag, &QPushButton::clicked, this, &HistoryWindow::toggleFlagged);
    connect(m_label, &QLineEdit::editingFinished, this, &HistoryWindow::labelEdited);
    connect(m_reference, &QPushButton::clicked, this, &HistoryWindow::makeReference);
    resize(780, 420);
}

void HistoryWindow::refresh()
{
    // Resetting the table and selecting a row can trigger rowChosen(); the flag makes it ignore
    // them.
    m_refreshing = true;
    m_table->refresh();
    const std::optional<CaptureNumber> shown = m_browser.shown();
    // Stays -1 when no capture is shown; the selection is then cleared and the capture controls
    // are disabled.
    const qsizetype row = shown ? m_browser.indexOf(*shown) : -1;
    if (row >= 0) {
        m_view->selectRow(int(row));
        m_view->scrollTo(m_table->index(int(row), 0));
    } else {
        m_view->clearSelection();
    }
    m_refreshing = false;

    m_file->setText(m_browser.isOpen() ? QStringLiteral("Verlauf: %1").arg(m_browser.path())
                                       : QStringLiteral("Kein Verlauf geöffnet"));
    const QString waiting = waitingText(m_browser.newerCount());
    m_waiting->setText(waiting.isEmpty() ? QString() : waiting + QStringLiteral(" (Strg+Ende: zur neuesten)"));
    setWindowTitle(waiting.isEmpty() ? QStringLiteral("Verlauf") : QStringLiteral("Verlauf – %1").arg(waiting));

    const HistoryEntry* entry = row >= 0 ? &m_browser.entries().at(row) : nullptr;
    for (QWidget* control : std::initializer_list<QWidget*>{m_pin, m_flag, m_label, m_reference})
        control->setEnabled(entry);
    m_pin->setChecked(entry && entry->pinned);
    m_flag->setChecked(entry && entry->flagged);
    // While the user is typing, a refresh caused by a new capture must not overwrite the text. The
    // size limit below is treated the same way.
    if (!m_label->hasFocus())
        m_label->setText(entry ? entry->label : QString());
    m_limit->setEnabled(m_browser.isOpen());
    if (!m_limit->hasFocus())
        m_limit->setValue(int(m_browser.sizeLimit() / BytesPerMegabyte));
}

void HistoryWindow::limitEdited()
{
    // Compared in whole megabytes, as the field shows them. A limit of 1,500,000 bytes shows as 1,
    // and leaving the field untouched keeps it instead of rounding it to 1,000,000.
    if (m_browser.isOpen() && m_limit->value() != m_browser.sizeLimit() / BytesPerMegabyte)
        reportFailure(m_browser.setSizeLimit(qint64(m_limit->value()) * BytesPerMegabyte));
}

void HistoryWindow::showComparison(const QString& text)
{
    m_comparison->setText(text);
}

void HistoryWindow::rowChosen()
{
    if (m_refreshing)
        return;
    const QModelIndexList rows = m_view->selectionModel()->selectedRows();
    // Clearing the selection also arrives here, with no row to choose.
    if (rows.isEmpty())
        return;
    const CaptureNumber number = m_browser.entries().at(rows.first().row()).number;
    // The capture already shown is not asked for again.
    if (number != m_browser.shown())
        emit captureChosen(number);
}

// Called after every change, successful or not. The refresh matters on failure too: a clicked
// button has already switched its state, and this sets it back to what the browser holds.
void HistoryWindow::reportFailure(bool succeeded)
{
    if (!succeeded)
        m_dialogs.message(m_browser.lastError());
    refresh();
}

void HistoryWindow::togglePinned()
{
    // By the time clicked arrives the button has switched, so isChecked() is the state the user
    // wants, not the old one.
    if (const std::optional<CaptureNumber> shown = m_browser.shown())
        reportFailure(m_browser.setPinned(*shown, m_pin->isChecked()));
}

void HistoryWindow::toggleFlagged()
{
    if (const std::optional<CaptureNumber> shown = m_browser.shown())
        reportFailure(m_browser.setFlagged(*shown, m_flag->isChecked()));
}

void HistoryWindow::labelEdited()
{
    const std::optional<CaptureNumber> shown = m_browser.shown();
    const qsizetype row = shown ? m_browser.indexOf(*shown) : -1;
    // editingFinished also comes when the field is left without a change; an equal label is not
    // stored again.
    if (row < 0 || m_browser.entries().at(row).label == m_label->text())
        return;
    reportFailure(m_browser.setLabel(*shown, m_label->text()));
}

void HistoryWindow::makeReference()
{
    const std::optional<CaptureNumber> shown = m_browser.shown();
    // With no capture shown there is nothing to make the reference, and no signal is sent.
    if (!shown)
        return;
    reportFailure(m_browser.setReference(*shown));
    emit referenceChanged();
}
