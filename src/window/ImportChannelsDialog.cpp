/*
 * Lets the user pick up to eight channels of a file for an import. The constructor builds the
 * fixed frame once, and openWith() replaces the check boxes for each file and shows the dialog
 * without waiting for an answer. Each toggle runs showCount(), which updates the count and enables
 * OK only for a permitted number. After acceptance the caller reads the result with
 * chosenChannels().
 */
#include "window/ImportChannelsDialog.h"

#include "window/ToolTips.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStringList>
#include <QVBoxLayout>

namespace {
constexpr int channelsOfAnImport = 8;
}

ImportChannelsDialog::ImportChannelsDialog(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Kanalwahl"));
    setWindowTitle(QStringLiteral("Kanäle wählen"));
    auto* layout = new QVBoxLayout(this);
    fileText = new QLabel(this);
    fileText->setWordWrap(true);
    layout->addWidget(fileText);

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("Kanalwahl_Liste"));
    scroll->setWidgetResizable(true);
    boxes = new QWidget(scroll);
    // The layout installs itself on the widget, which owns it; openWith() reaches it through
    // boxes->layout().
    new QVBoxLayout(boxes);
    scroll->setWidget(boxes);
    layout->addWidget(scroll, 1);

    countText = new QLabel(this);
    countText->setObjectName(QStringLiteral("Kanalwahl_Anzahl"));
    layout->addWidget(countText);

    auto* buttons = new QDialogButtonBox(this);
    okButton = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    okButton->setObjectName(QStringLiteral("Kanalwahl_OK"));
    QPushButton* cancel = buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("Kanalwahl_Abbrechen"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(320, 420);
    // The check boxes have no tooltip of their own: they show the list's.
    applyToolTips(*this);
}

void ImportChannelsDialog::openWith(const QString& fileName, const QStringList& fileChannels)
{
    // Deleting a check box also takes it out of its parent and layout. The list must be emptied
    // right after, as its pointers are no longer valid.
    qDeleteAll(channelBoxes);
    channelBoxes.clear();
    fileText->setText(QStringLiteral("„%1“ hat %2 Kanäle. Wählen Sie bis zu acht; sie werden in dieser Reihenfolge "
                                     "zu den Kanälen 0 bis 7.")
                          .arg(fileName)
                          .arg(fileChannels.size()));
    for (int i = 0; i < fileChannels.size(); ++i) {
        auto* box = new QCheckBox(fileChannels[i], boxes);
        box->setObjectName(QStringLiteral("Kanalwahl_Kanal(%1)").arg(i));
        // The first eight channels start checked. This comes before the connection, so filling the
        // list does not recount for each box; one showCount() after the loop does it.
        box->setChecked(i < channelsOfAnImport);
        boxes->layout()->addWidget(box);
        connect(box, &QCheckBox::toggled, this, &ImportChannelsDialog::showCount);
        channelBoxes.push_back(box);
    }
    showCount();
    show();
    raise();
}

// Returns positions in the file's channel list, in ascending order. With boxes 0, 3 and 5 checked
// the result is {0, 3, 5}, so file channel 3 becomes channel 1 of the import.
std::vector<int> ImportChannelsDialog::chosenChannels() const
{
    std::vector<int> chosen;
    for (size_t i = 0; i < channelBoxes.size(); ++i) {
        if (channelBoxes[i]->isChecked())
            chosen.push_back(static_cast<int>(i));
    }
    return chosen;
}

void ImportChannelsDialog::showCount()
{
    const auto count = static_cast<int>(chosenChannels().size());
    countText->setText(QStringLiteral("%1 von höchstens 8 gewählt").arg(count));
    // A ninth box can be checked, but OK stays disabled until the count is back between 1 and 8.
    okButton->setEnabled(count >= 1 && count <= channelsOfAnImport);
}
