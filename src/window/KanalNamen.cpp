#include "window/KanalNamen.h"

#include "files/ProfileFile.h"
#include "window/ToolTips.h"
#include "window/Widgets.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using widgets::make;

namespace {

/// Top of the row of channel n inside Frame1, in twips: channel 7 is the top
/// row and channel 0 the bottom one, as in the trace area.
int rowTop(int n)
{
    return 360 + 360 * (7 - n);
}

QLabel* boldLabel(QWidget* parent, const QString& name, const QString& caption, int left, int top, int width,
                  int height, QWidget* buddy)
{
    auto* label = make<QLabel>(parent, name, left, top, width, height, caption);
    label->setFont(widgets::font(9.75, true));
    label->setBuddy(buddy);
    return label;
}

QPushButton* boldButton(QWidget* parent, const QString& name, const QString& caption, int left)
{
    auto* button = make<QPushButton>(parent, name, left, 4200, 975, 375, caption);
    button->setFont(widgets::font(8.25, true));
    // Enter in a name box must not press a button (least of all "Reset").
    button->setAutoDefault(false);
    return button;
}

}  // namespace

Kanal_Namen::Kanal_Namen(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Kanal_Namen"));
    setWindowTitle(QStringLiteral("Profil"));
    // Fixed single border with a title only: no window menu, no close, minimise or maximise button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    setFont(widgets::font(8.25, false));
    setFixedSize(px(3570), px(4800));

    Projektname
        = make<QGroupBox>(this, QStringLiteral("Projektname"), 120, 120, 3375, 615, QStringLiteral("Profilname"));
    Projekt_Name = make<QLineEdit>(Projektname, QStringLiteral("Projekt_Name"), 1320, 240, 1935, 285);
    Projekt_Name->setText(QStringLiteral("Profil"));
    Label9 = boldLabel(Projektname, QStringLiteral("Label9"), QStringLiteral("Name"), 360, 240, 855, 375, Projekt_Name);

    Frame1 = make<QGroupBox>(this, QStringLiteral("Frame1"), 120, 840, 3375, 3855, QStringLiteral("Kanalnamen"));
    for (int n = 7; n >= 0; --n) {
        Kanalnamen[n] = make<QLineEdit>(Frame1, QStringLiteral("Kanalnamen(%1)").arg(n), 1320, rowTop(n), 1935, 285);
        kanalLabels[n] = boldLabel(Frame1, QStringLiteral("Label%1").arg(8 - n), defaultKanalName(n), 240, rowTop(n),
                                   975, 375, Kanalnamen[n]);
    }
    resetKanalnamen();

    // Created after Frame1, so the buttons lie in front of its lower part.
    K_Namen_Clear = boldButton(this, QStringLiteral("K_Namen_Clear"), QStringLiteral("Reset"), 240);
    K_Namen_Cancel = boldButton(this, QStringLiteral("K_Namen_Cancel"), QStringLiteral("Cancel"), 1320);
    K_Namen_OK = boldButton(this, QStringLiteral("K_Namen_OK"), QStringLiteral("OK"), 2400);

    connect(K_Namen_Clear, &QPushButton::clicked, this, &Kanal_Namen::resetKanalnamen);
    connect(K_Namen_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(K_Namen_OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(this, &QDialog::rejected, this, &Kanal_Namen::cancelled);
    applyToolTips(*this);
}

void Kanal_Namen::openWith(const std::array<QString, 8>& kanaltextCaptions)
{
    setKanalnamen(kanaltextCaptions);
    show();
}

QString Kanal_Namen::projektName() const
{
    return Projekt_Name->text();
}

void Kanal_Namen::setProjektName(const QString& name)
{
    Projekt_Name->setText(name);
}

std::array<QString, 8> Kanal_Namen::kanalnamen() const
{
    std::array<QString, 8> names;
    for (int n = 0; n < 8; ++n)
        names[n] = Kanalnamen[n]->text();
    return names;
}

void Kanal_Namen::setKanalnamen(const std::array<QString, 8>& names)
{
    for (int n = 0; n < 8; ++n)
        Kanalnamen[n]->setText(names[n]);
}

void Kanal_Namen::resetKanalnamen()
{
    for (int n = 0; n < 8; ++n)
        Kanalnamen[n]->setText(defaultKanalName(n));
}
