/*
 * Decodes the trace view's capture as SPI, UART or I²C into a table, searches the words and
 * supplies them as annotations for the traces. decode() fixes the options, the capture and the
 * words together; search() derives the hits from those words and ends with annotationsChanged(),
 * after which annotationsFor() gives the current state. The same query can also be run over a
 * history file, whose matching captures are listed below the table. Choosing a word, a hit or a
 * history capture is only announced by a signal.
 */
#include "window/ProtocolList.h"

#include "core/Capture.h"
#include "files/CaptureExport.h"
#include "files/CheckedSave.h"
#include "history/HistorySearch.h"
#include "history/HistoryStore.h"
#include "view/TraceView.h"
#include "window/ToolTips.h"
#include "window/UserDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelection>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Without a parent here, the widget gets one from the layout or stack that it is added to.
template <typename T> T* named(const QString& name, QWidget* parent = nullptr)
{
    auto* widget = new T(parent);
    widget->setObjectName(name);
    return widget;
}

// Each entry carries its index as data. Several callers use the current index itself as a value,
// so the order of `entries` matters.
QComboBox* listOf(const QString& name, const QStringList& entries)
{
    auto* list = named<QComboBox>(name);
    for (int i = 0; i < entries.size(); ++i)
        list->addItem(entries[i], i);
    return list;
}

/// The channel chosen in a channel list; −1 for "-".
int channelOf(const QComboBox* list)
{
    // A list that was never filled has no current entry, and its empty data would convert to 0,
    // which is a real channel; hence the test.
    return list->currentIndex() < 0 ? -1 : list->currentData().toInt();
}

}  // namespace

// Both references are kept for later calls, so the trace view and the dialogs must outlive the
// window.
ProtocolList::ProtocolList(const TraceView& traceView, UserDialogs& dialogs, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_traceView(traceView)
    , m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("Protokoll_Liste"));
    setWindowTitle(QStringLiteral("Protokoll-Liste"));
    buildControls();
    applyToolTips(*this);
}

void ProtocolList::buildControls()
{
    // The positions are relied on elsewhere: 0 SPI, 1 UART, 2 I²C. The option pages, the switch in
    // chosenOptions() and the test for ASCII use the same numbers.
    m_protocol
        = listOf(QStringLiteral("B_Protokoll"), {QStringLiteral("SPI"), QStringLiteral("UART"), QStringLiteral("I²C")});
    m_pages = named<QStackedWidget>(QStringLiteral("Optionen"));

    // Adds an empty page to the stack, which then owns it. The order of the calls sets the page
    // numbers and must match the protocol list.
    const auto page = [this] {
        auto* widget = new QWidget;
        m_pages->addWidget(widget);
        return new QFormLayout(widget);
    };
    QFormLayout* spi = page();
    spi->addRow(QStringLiteral("SCK"), m_sck = named<QComboBox>(QStringLiteral("B_SCK")));
    spi->addRow(QStringLiteral("MOSI"), m_mosi = named<QComboBox>(QStringLiteral("B_MOSI")));
    spi->addRow(QStringLiteral("MISO"), m_miso = named<QComboBox>(QStringLiteral("B_MISO")));
    spi->addRow(QStringLiteral("CS"), m_cs = named<QComboBox>(QStringLiteral("B_CS")));
    spi->addRow(QStringLiteral("Mode"), m_spiMode = listOf(QStringLiteral("B_Mode"), {"0", "1", "2", "3"}));
    spi->addRow(m_lsbFirst = named<QCheckBox>(QStringLiteral("B_LSB_First")));
    m_lsbFirst->setText(QStringLiteral("LSB zuerst"));

    // The fields start with the defaults of the options type, so the values are not written down
    // twice.
    const UartOptions uartDefaults;
    QFormLayout* uart = page();
    uart->addRow(QStringLiteral("RX"), m_rx = named<QComboBox>(QStringLiteral("B_RX")));
    uart->addRow(QStringLiteral("Baud"), m_baud = named<QSpinBox>(QStringLiteral("B_Baud")));
    m_baud->setRange(1, 100'000'000);
    m_baud->setValue(uartDefaults.baud);
    uart->addRow(QStringLiteral("Datenbits"), m_dataBits = named<QSpinBox>(QStringLiteral("B_Bits")));
    m_dataBits->setRange(5, 9);
    m_dataBits->setValue(uartDefaults.dataBits);
    // The position is cast to UartParity in chosenOptions(), so these entries must keep the order
    // of that type.
    uart->addRow(QStringLiteral("Parität"),
                 m_parity = listOf(QStringLiteral("B_Parity"),
                                   {QStringLiteral("keine"), QStringLiteral("gerade"), QStringLiteral("ungerade")}));
    // Position 0 means one stop bit and position 1 means two; chosenOptions() adds the 1.
    uart->addRow(QStringLiteral("Stoppbits"), m_stopBits = listOf(QStringLiteral("B_Stop"), {"1", "2"}));
    uart->addRow(m_inverted = named<QCheckBox>(QStringLiteral("B_Inverted")));
    m_inverted->setText(QStringLiteral("invertiert"));

    QFormLayout* i2c = page();
    i2c->addRow(QStringLiteral("SCL"), m_scl = named<QComboBox>(QStringLiteral("B_SCL")));
    i2c->addRow(QStringLiteral("SDA"), m_sda = named<QComboBox>(QStringLiteral("B_SDA")));
    connect(m_protocol, &QComboBox::currentIndexChanged, m_pages, &QStackedWidget::setCurrentIndex);

    // In the order of WordRadix, because annotationsFor() casts the position to it.
    m_radix = listOf(QStringLiteral("B_Darstellung"), {QStringLiteral("Hex"), QStringLiteral("Dezimal"),
                                                       QStringLiteral("Binär"), QStringLiteral("ASCII")});
    // Characters are what a serial line carries; the other buses show numbers.
    const auto offerAscii = [this](int protocol) {
        // The cast holds because a QComboBox comes with a QStandardItemModel; it would break if
        // the list were given a model of another type.
        auto* entries = static_cast<QStandardItemModel*>(m_radix->model());
        entries->item(static_cast<int>(WordRadix::Ascii))->setEnabled(protocol == 1);
        // Disabling an entry does not deselect it, so a chosen ASCII is replaced by Hex when
        // another bus is selected.
        if (protocol != 1 && m_radix->currentIndex() == static_cast<int>(WordRadix::Ascii))
            m_radix->setCurrentIndex(static_cast<int>(WordRadix::Hex));
    };
    // The signal reports only later changes; this call sets the entry for the protocol selected at
    // the start.
    offerAscii(m_protocol->currentIndex());
    connect(m_protocol, &QComboBox::currentIndexChanged, this, offerAscii);
    // Another radix needs no decoding: listeners ask for the annotations again and get the same
    // words with the new radix.
    connect(m_radix, &QComboBox::currentIndexChanged, this, &ProtocolList::annotationsChanged);

    auto* decodeButton = named<QPushButton>(QStringLiteral("B_Decode"));
    decodeButton->setText(QStringLiteral("Dekodieren"));
    auto* exportButton = named<QPushButton>(QStringLiteral("B_Export"));
    exportButton->setText(QStringLiteral("Exportieren"));
    connect(decodeButton, &QPushButton::clicked, this, &ProtocolList::decode);
    connect(exportButton, &QPushButton::clicked, this, &ProtocolList::exportTable);

    m_view = named<QTableView>(QStringLiteral("Tabelle"));
    m_view->setModel(&m_table);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->verticalHeader()->hide();
    // Rows as high as a line of text, not the style's roomy default.
    m_view->verticalHeader()->setDefaultSectionSize(m_view->fontMetrics().height() + 4);
    m_view->horizontalHeader()->setStretchLastSection(true);
    // The row is translated into the word's first sample, the position that the receiver can show.
    connect(m_view, &QTableView::doubleClicked, this,
            [this](const QModelIndex& index) { emit wordChosen(m_table.firstSample(index.row())); });
    m_note = named<QLabel>(QStringLiteral("L_Hinweis"));

    auto* choices = new QFormLayout;
    choices->addRow(QStringLiteral("Protokoll"), m_protocol);
    choices->addRow(QStringLiteral("Darstellung"), m_radix);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(decodeButton);
    buttons->addWidget(exportButton);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(choices);
    layout->addWidget(m_pages);
    layout->addLayout(buttons);
    layout->addLayout(buildSearchRow());
    layout->addWidget(m_view, 1);
    layout->addWidget(m_note);
    // Must come before the next line, because buildHistoryRow() also creates the hit list that is
    // added there.
    layout->addLayout(buildHistoryRow());
    layout->addWidget(m_historyHits);
    resize(560, 600);
}

QLayout* ProtocolList::buildSearchRow()
{
    m_search = named<QLineEdit>(QStringLiteral("Suche"));
    m_search->setPlaceholderText(QStringLiteral("Suche: 47 ?? 09, dez:71, \"AT\", /regex/, @50:R"));
    m_search->setClearButtonEnabled(true);
    m_onlyErrors = named<QCheckBox>(QStringLiteral("B_Nur_Fehler"));
    m_onlyErrors->setText(QStringLiteral("nur Fehler"));
    m_searchNote = named<QLabel>(QStringLiteral("L_Suche"));
    // Both controls search at once on every change, without a button. Only the history file waits
    // for its own button.
    connect(m_search, &QLineEdit::textChanged, this, &ProtocolList::search);
    connect(m_onlyErrors, &QCheckBox::toggled, this, &ProtocolList::search);

    // The shortcut belongs to this window, so the keys work wherever the focus is inside it.
    const auto key = [this](const QKeySequence& sequence, auto handler) {
        connect(new QShortcut(sequence, this), &QShortcut::activated, this, handler);
    };
    key(QKeySequence::Find, [this] {
        m_search->setFocus(Qt::ShortcutFocusReason);
        m_search->selectAll();
    });
    key(QKeySequence(Qt::Key_F3), [this] { goToHit(true); });
    key(QKeySequence(Qt::SHIFT | Qt::Key_F3), [this] { goToHit(false); });

    auto* row = new QHBoxLayout;
    row->addWidget(m_search, 1);
    row->addWidget(m_onlyErrors);
    row->addWidget(m_searchNote);
    return row;
}

QLayout* ProtocolList::buildHistoryRow()
{
    auto* button = named<QPushButton>(QStringLiteral("B_Verlauf"));
    button->setText(QStringLiteral("Im ganzen Verlauf"));
    m_historyPath = named<QLineEdit>(QStringLiteral("Suche_Verlauf_Datei"));
    // More than a hint: searchHistoryFile() uses this text as the path while the field is empty.
    m_historyPath->setPlaceholderText(QStringLiteral("Quennix-Verlauf.sqlite"));
    m_historyHits = named<QListWidget>(QStringLiteral("Verlaufstreffer"));
    m_historyHits->setMaximumHeight(120);
    connect(button, &QPushButton::clicked, this, &ProtocolList::searchHistoryFile);
    // Sends the path of the search that produced the list, since the field may have been edited in
    // the meantime. The capture's number was stored with the item.
    connect(m_historyHits, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        emit historyCaptureChosen(m_searchedHistory, item->data(Qt::UserRole).toLongLong());
    });
    auto* row = new QHBoxLayout;
    row->addWidget(button);
    row->addWidget(m_historyPath, 1);
    return row;
}

// Offers the currently shown channels under their captions in all seven channel lists, keeps the
// earlier choices where possible and brings the window to the front.
void ProtocolList::openWith(const std::array<bool, 8>& kanalShown, const std::array<QString, 8>& kanaltext)
{
    const SpiBusOptions spi;
    const UartOptions uart;
    const I2cOptions i2c;
    const std::pair<QComboBox*, int> lists[]
        = {{m_sck, spi.sck}, {m_mosi, spi.mosi}, {m_miso, spi.miso}, {m_cs, spi.cs},
           {m_rx, uart.rx},  {m_scl, i2c.scl},   {m_sda, i2c.sda}};
    for (const auto& [list, fallback] : lists) {
        // The choice stays while its channel is offered; at first the usual wiring.
        const int chosen = list->count() > 0 ? channelOf(list) : fallback;
        list->clear();
        // Stands at index 0 in every list and means "not connected", with -1 as its channel.
        list->addItem(QStringLiteral("-"), -1);
        for (int n = 0; n < 8; ++n) {
            if (kanalShown[n])
                list->addItem(kanaltext[n], n);
        }
        // If channel 3 was chosen and is now hidden, findData() gives -1 and index 0, the "-"
        // entry, is selected.
        list->setCurrentIndex(std::max(0, list->findData(chosen)));
    }
    show();
    raise();
    activateWindow();
}

// Reads the fields as they are now, which may differ from the options of the last decoding in
// m_setUp.
BusOptions ProtocolList::chosenOptions() const
{
    switch (m_protocol->currentIndex()) {
    case 1: {
        UartOptions uart;
        uart.rx = channelOf(m_rx);
        uart.baud = m_baud->value();
        uart.dataBits = m_dataBits->value();
        uart.parity = static_cast<UartParity>(m_parity->currentIndex());
        uart.stopBits = m_stopBits->currentIndex() + 1;
        uart.inverted = m_inverted->isChecked();
        return uart;
    }
    case 2:
        return I2cOptions{channelOf(m_scl), channelOf(m_sda)};
    default: {
        SpiBusOptions spi;
        spi.sck = channelOf(m_sck);
        spi.mosi = channelOf(m_mosi);
        spi.miso = channelOf(m_miso);
        spi.cs = channelOf(m_cs);
        spi.mode = m_spiMode->currentIndex();
        spi.lsbFirst = m_lsbFirst->isChecked();
        return spi;
    }
    }
}

void ProtocolList::decode()
{
    if (!m_traceView.capture().Flag_Daten) {
        m_table.clear();
        m_note->setText(noCaptureMessage());
        return;
    }
    // The options are frozen here. Changes in the fields reach the table and the annotations only
    // with the next decoding.
    m_setUp = chosenOptions();
    // The words cached for another capture were decoded with the previous options and must not be
    // used again.
    m_otherCapture.reset();
    // Kept with the words so that annotationsFor() can tell whether they belong to the capture it
    // is asked about.
    m_tableCapture = m_traceView.capture();
    m_words = decodeIntoTable(m_table, m_tableCapture, *m_setUp, locale());
    m_view->resizeColumnsToContents();
    m_note->setText(QStringLiteral("%1 Einträge").arg(m_table.rowCount()));
    // The old hits point into the replaced words, so they are determined anew; this also announces
    // the new annotations.
    search();
}

// Empties the list but keeps the options in m_setUp. annotationsFor() can therefore still decode
// the new capture with them, without filling the table.
void ProtocolList::captureReplaced()
{
    m_table.clear();
    m_words.clear();
    m_note->setText(QStringLiteral("Neue Aufzeichnung: die Liste wurde geleert."));
    search();
}

// Gives nothing before the first decoding. The table's own capture gets the table's words with
// their hits; for a different capture the words are decoded on demand and remembered.
std::optional<AnnotationSource> ProtocolList::annotationsFor(const Capture& capture)
{
    if (!m_setUp)
        return std::nullopt;
    const auto radix = static_cast<WordRadix>(m_radix->currentIndex());
    if (!m_words.empty() && capture == m_tableCapture)
        return AnnotationSource{m_words, *m_setUp, m_hits, radix};
    // One other capture is remembered, so repeated requests for it decode only once. Alternating
    // between two others would decode each time.
    if (!m_otherCapture || !(capture == *m_otherCapture)) {
        m_otherCapture = capture;
        m_otherWords = decodeBus(capture, *m_setUp);
    }
    // The hits are left empty because their indexes refer to the table's words, not to these.
    return AnnotationSource{m_otherWords, *m_setUp, {}, radix};
}

// Shared by the table and history searches. A query that cannot be parsed comes back with its
// error, and the check box is applied only to a valid one.
Parsed<WordQuery> ProtocolList::typedQuery(DecodeProtocol protocol) const
{
    Parsed<WordQuery> query = WordQuery::parse(m_search->text().trimmed(), protocol);
    if (query && m_onlyErrors->isChecked())
        query.value->setOnlyErrors(true);
    return query;
}

void ProtocolList::search()
{
    // The earlier result goes first, so that an empty or invalid query leaves no old hits behind.
    // A current hit of -1 means that none was visited yet.
    m_hits.clear();
    m_currentHit = -1;
    m_searchNote->clear();
    if (m_setUp && (!m_search->text().trimmed().isEmpty() || m_onlyErrors->isChecked())) {
        // Parsed for the protocol that the words were decoded with, not for the one now selected
        // in the list.
        const Parsed<WordQuery> query = typedQuery(protocolOf(*m_setUp));
        if (query) {
            const WordSearchResult found = query.value->find(m_words);
            m_hits = found.hits;
            m_searchNote->setText(QStringLiteral("%1 Treffer%2")
                                      .arg(m_hits.size())
                                      .arg(found.complete ? QString() : QStringLiteral(" (Suche abgebrochen)")));
        } else {
            m_searchNote->setText(query.error);
        }
    }
    // Also needed without hits, to remove the old selection from the table and the old marks from
    // the traces.
    showHits();
    emit annotationsChanged();
}

// Works without a decoded table: protocol and options come from the fields as they stand. A query
// error is shown before the file is opened.
void ProtocolList::searchHistoryFile()
{
    m_historyHits->clear();
    const Parsed<WordQuery> query = typedQuery(protocolOf(chosenOptions()));
    if (!query) {
        m_searchNote->setText(query.error);
        return;
    }
    const QString path = m_historyPath->text().isEmpty() ? m_historyPath->placeholderText() : m_historyPath->text();
    m_searchedHistory = path;
    HistoryStore store;
    // An empty error text means success. Opened for reading only, as the search changes nothing in
    // the file.
    QString error = store.open(path, HistoryStore::Access::ReadOnly);
    setCursor(Qt::WaitCursor);
    // The file is searched only if it was opened; otherwise the list stays empty and the error is
    // shown at the end.
    const std::vector<CaptureWithHits> found = error.isEmpty()
                                                   ? capturesWithHits(store, chosenOptions(), *query.value, error)
                                                   : std::vector<CaptureWithHits>{};
    unsetCursor();
    for (const CaptureWithHits& capture : found) {
        const QString time = capture.arrivedAt.isValid() ? locale().toString(capture.arrivedAt.toLocalTime(),
                                                                             QStringLiteral("dd.MM.yyyy HH:mm:ss"))
                                                         : QStringLiteral("ohne Zeit");
        auto* item = new QListWidgetItem(
            QStringLiteral("Nr. %1   %2   %3 Treffer").arg(capture.number).arg(time).arg(capture.hitCount),
            m_historyHits);
        // The click handler from buildHistoryRow() reads this number back to name the capture.
        item->setData(Qt::UserRole, capture.number);
    }
    m_searchNote->setText(error.isEmpty() ? QStringLiteral("%1 Aufzeichnungen mit Treffern").arg(found.size()) : error);
}

void ProtocolList::showHits()
{
    QItemSelection selection;
    // A hit can cover several rows, with both ends included: index 4 and count 3 select rows 4 to
    // 6.
    for (const WordHit& hit : m_hits)
        selection.select(m_table.index(hit.index, 0),
                         m_table.index(hit.index + hit.count - 1, m_table.columnCount() - 1));
    // Replaces the former selection as a whole; an empty one simply clears it.
    m_view->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

void ProtocolList::goToHit(bool forward)
{
    if (m_hits.empty())
        return;
    const int count = static_cast<int>(m_hits.size());
    // With 5 hits, forward from 4 gives 5 % 5 = 0, and back from 0 gives (0 + 4) % 5 = 4. Adding
    // count - 1 instead of subtracting 1 avoids a negative remainder. The first step goes to hit
    // 0, or to hit 4 when going back.
    m_currentHit = m_currentHit < 0 ? (forward ? 0 : count - 1) : (m_currentHit + (forward ? 1 : count - 1)) % count;
    const WordHit& hit = m_hits[static_cast<size_t>(m_currentHit)];
    // The hit becomes the current row; the selection of every hit stays.
    m_view->selectionModel()->setCurrentIndex(m_table.index(hit.index, 0), QItemSelectionModel::NoUpdate);
    m_view->scrollTo(m_table.index(hit.index, 0));
    m_searchNote->setText(QStringLiteral("Treffer %1 von %2").arg(m_currentHit + 1).arg(count));
    emit wordChosen(hit.firstSample);
}

void ProtocolList::exportTable()
{
    const QString extension = fileExtension(CaptureFileFormat::Csv);
    const QString typed = m_dialogs.exportFileName(QStringLiteral("CSV-Dateien (*.csv)"), extension);
    // An empty name means that no file was chosen, so nothing is written and no message appears.
    if (typed.isEmpty())
        return;
    const QString path = withExtension(typed, extension);
    // The message names the completed path, which may differ from what was typed.
    if (!saveBytes(path, m_table.csv().toUtf8()))
        m_dialogs.message(notSavedMessage(path));
}
