#pragma once

#include "decode/BusDecoding.h"
#include "decode/DecodeTable.h"

#include <QWidget>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QSpinBox;
class QStackedWidget;
class QTableView;
class UserDialogs;
class TraceView;

/// The window "Protokoll-Liste": decodes the whole capture as SPI, UART or I²C
/// and lists the words in a table. A double click on a row asks for the view
/// to be centred on the word, "Export" writes the table as CSV. It is not
/// modal: the main window stays usable beside it.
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

signals:
    /// A row was double-clicked: the word begins at this sample index.
    void wordChosen(int firstSample);

private:
    void buildControls();
    void decode();
    void exportTable();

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
    QTableView* m_view;
    QLabel* m_note;
};
