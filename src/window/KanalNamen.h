#pragma once

#include <QDialog>

#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

/// The channel-name dialog "Profil". Its text boxes are where the program
/// keeps the profile name and the eight channel names, also while the dialog
/// is hidden; the profile and capture files are written from them and read
/// into them. It knows nothing of the main window: the window opens it with
/// the captions of its channel labels and reacts to `accepted` and `cancelled`.
class Kanal_Namen : public QDialog {
    Q_OBJECT
public:
    explicit Kanal_Namen(QWidget* parent = nullptr);

    /// Copies the captions of the eight channel labels into the name boxes and
    /// shows the dialog. The profile name is left as it is.
    void openWith(const std::array<QString, 8>& kanaltextCaptions);

    QString projektName() const;
    void setProjektName(const QString& name);
    /// The eight channel names as typed, channel 0 first.
    std::array<QString, 8> kanalnamen() const;
    void setKanalnamen(const std::array<QString, 8>& names);

signals:
    /// "Cancel", Esc or a close request of the window system: the dialog is
    /// hidden and nothing is taken over. (QDialog's `accepted` stands for "OK":
    /// the dialog is hidden and the names are to be taken into the labels.)
    void cancelled();

private:
    void resetKanalnamen();

    // Controls, named as the program knows them; Kanalnamen(n) is the object "Kanalnamen(n)".
    QGroupBox* Projektname;
    QLabel* Label9;
    QLineEdit* Projekt_Name;
    QGroupBox* Frame1;
    std::array<QLineEdit*, 8> Kanalnamen;
    std::array<QLabel*, 8> kanalLabels;  ///< the label of channel n: Label8 (channel 0) … Label1 (channel 7)
    QPushButton* K_Namen_Clear;
    QPushButton* K_Namen_Cancel;
    QPushButton* K_Namen_OK;
};
