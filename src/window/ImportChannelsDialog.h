#pragma once

#include <QDialog>
#include <QStringList>

#include <vector>

class QCheckBox;
class QLabel;
class QPushButton;

/// "Kanäle wählen" (objectName "Kanalwahl"): which eight of a file's
/// channels an import takes, one check box per file channel
/// ("Kanalwahl_Kanal(i)" for file channel i). The first eight are checked when
/// it opens; "OK" takes one to eight of them. It knows nothing of the main
/// window, which opens it and reacts to `accepted` and `rejected`.
class ImportChannelsDialog : public QDialog {
    Q_OBJECT
public:
    explicit ImportChannelsDialog(QWidget* parent = nullptr);

    /// Shows the dialog for a file with `fileChannels`, the first eight checked.
    void openWith(const QString& fileName, const QStringList& fileChannels);
    /// The checked file channels (indexes from 0), in the file's order: they
    /// become channels 0, 1, … of the import.
    std::vector<int> chosenChannels() const;

private:
    void showCount();

    QLabel* fileText;
    QLabel* countText;
    QWidget* boxes;
    std::vector<QCheckBox*> channelBoxes;
    QPushButton* okButton;
};
