#pragma once

#include <QDialog>

#include <array>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class UserDialogs;
class TraceView;

/// The SPI decoder dialog "SPI": the user picks the channels of SCK, MOSI and
/// MISO, the mark to start from and the SPI mode; "Decode" shows the masks and
/// the first byte after the mark in message boxes. It reads the capture and
/// the marks and changes neither.
class Decode_SPI : public QDialog {
    Q_OBJECT
public:
    /// `view` and `dialogs` must outlive the dialog.
    Decode_SPI(const TraceView& view, UserDialogs& dialogs, QWidget* parent = nullptr);

    /// Fills the lists anew and shows the dialog: the channel lists offer "-"
    /// and every shown channel under its name, the start-mark list "T" and the
    /// markers that are placed; mode "0" and "Binär" are selected.
    void openWith(const std::array<bool, 8>& kanalShown, const std::array<QString, 8>& kanaltext);

signals:
    /// "Ende", Esc or a close request of the window system: the dialog is hidden.
    void closed();

private:
    void B_SPI_Decode_Click();

    // Controls, named as the program knows them.
    QGroupBox* F_SPI;
    QLabel* T_SPI_Mode;
    QComboBox* B_SPI_Mode;
    QLabel* T_SPI_SCK;
    QComboBox* B_SPI_SCK;
    QLabel* T_SPI_MOSI;
    QComboBox* B_SPI_MOSI;
    QLabel* T_SPI_MISO;
    QComboBox* B_SPI_MISO;
    QLabel* T_SPI_Startmarker;
    QComboBox* B_Startmarker;
    QLabel* T_SPI_Darstellung;
    QComboBox* B_SPI_Darstellung;
    QGroupBox* F_SPI_Aktion;
    QPushButton* B_SPI_Decode;
    QPushButton* B_SPI_Stop;

    const TraceView& m_view;
    UserDialogs& m_dialogs;
};
