#pragma once

#include "analysis/WordSearch.h"
#include "core/Capture.h"
#include "decode/BusDecoding.h"
#include "decode/DecodeTable.h"
#include "view/AnnotationBoxes.h"

#include <QWidget>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QSpinBox;
class QStackedWidget;
class QTableView;
class UserDialogs;
class TraceView;

/// The window "Protokoll-Liste": decodes the whole capture as SPI, UART or I²C
/// and lists the words in a table. A double click on a row asks for the view
/// to be centred on the word, "Exportieren" writes the table as CSV. The field
/// "Suche" (Ctrl+F) searches the words (WordQuery), selects the hits in the
/// table, and F3 / Shift+F3 go to the next or previous hit. It is not modal:
/// the main window stays usable beside it. Its last set-up stays when it is
/// closed, for the words drawn on the traces. "Im ganzen Verlauf" runs the
/// query over every capture of a history file and lists those with hits.
class ProtocolList : public QWidget {
    Q_OBJECT
public:
    /// `traceView` and `dialogs` must outlive the window.
    ProtocolList(const TraceView& traceView, UserDialogs& dialogs, QWidget* parent = nullptr);

    /// Fills the channel lists with "-" and the shown channels under their
    /// names, in ascending order (a choice still offered stays), and shows the
    /// window.
    void openWith(const std::array<bool, 8>& kanalShown, const std::array<QString, 8>& kanaltext);

    /// A new capture replaced the one the table came from: the table is emptied
    /// and the window says so.
    void captureReplaced();

    /// The decoder and its options as the controls show them.
    BusOptions chosenOptions() const;

    /// The words to draw on the traces of `capture`: decoded with the set-up
    /// of the last "Dekodieren" (nothing before the first), with the search
    /// hits when they are the table's words, in the chosen radix. The words
    /// stay valid until the next call or the next decode.
    std::optional<AnnotationSource> annotationsFor(const Capture& capture);

    /// Goes to the next (or previous) search hit, round the ends: selects it
    /// in the table and asks for the view to be centred on it.
    void goToHit(bool forward);

signals:
    /// A row was double-clicked or a hit chosen: the word begins at this sample index.
    void wordChosen(int firstSample);
    /// What annotationsFor gives has changed: the words, the hits or the radix.
    void annotationsChanged();
    /// A capture of the history search's list was clicked: the history searched and the capture's number in it.
    void historyCaptureChosen(const QString& historyPath, qint64 number);

private:
    void buildControls();
    QLayout* buildSearchRow();
    QLayout* buildHistoryRow();
    void decode();
    void exportTable();
    /// The query of the search field for words of `protocol`, with "nur Fehler".
    Parsed<WordQuery> typedQuery(DecodeProtocol protocol) const;
    void search();
    void showHits();
    /// "Im ganzen Verlauf": the query over every capture of the history file.
    void searchHistoryFile();

    const TraceView& m_traceView;
    UserDialogs& m_dialogs;
    DecodeTableModel m_table;

    QComboBox* m_protocol;
    QStackedWidget* m_pages;
    QComboBox* m_sck;
    QComboBox* m_mosi;
    QComboBox* m_miso;
    QComboBox* m_cs;
    QComboBox* m_spiMode;
    QCheckBox* m_lsbFirst;
    QComboBox* m_rx;
    QSpinBox* m_baud;
    QSpinBox* m_dataBits;
    QComboBox* m_parity;
    QComboBox* m_stopBits;
    QCheckBox* m_inverted;
    QComboBox* m_scl;
    QComboBox* m_sda;
    QComboBox* m_radix;
    QLineEdit* m_search;
    QCheckBox* m_onlyErrors;
    QLabel* m_searchNote;
    QLineEdit* m_historyPath;
    QString m_searchedHistory;  ///< the file the list of captures with hits comes from
    QListWidget* m_historyHits;
    QTableView* m_view;
    QLabel* m_note;

    std::optional<BusOptions> m_setUp;      ///< the set-up of the last decode
    Capture m_tableCapture;                 ///< what the table was decoded from
    std::vector<DecodedWord> m_words;       ///< the table's words
    std::vector<WordHit> m_hits;            ///< the search hits in m_words
    int m_currentHit = -1;                  ///< index in m_hits of the hit last gone to
    std::optional<Capture> m_otherCapture;  ///< another capture whose words are drawn
    std::vector<DecodedWord> m_otherWords;
};
