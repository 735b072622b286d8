/*
 * Runs the SPI decoder dialog: it collects the user's settings into a request and shows each text
 * the decoder returns as a message. The constructor builds the widgets and fills the lists whose
 * entries never change. The lists that depend on shown channels and placed markers are filled by
 * openWith, so it has to run before each use. Entries carry their meaning as item data, which the
 * decode click reads back instead of the list position.
 */
#include "window/DecodeSpi.h"

#include "decode/SpiDecoder.h"
#include "view/TraceView.h"
#include "window/ToolTips.h"
#include "window/UserDialogs.h"
#include "window/Widgets.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

using widgets::make;

namespace {

/// A drop-down list at `top` (twips) in the right column of F_SPI, with its
/// label in the left column.
QComboBox* labelledList(QWidget* frame, const QString& listName, const QString& labelName, const QString& caption,
                        int labelLeft, int labelWidth, int top, QLabel*& label)
{
    // The list is returned and its label handed back through the reference, so one call sets both
    // members of the dialog.
    auto* list = make<QComboBox>(frame, listName, 2160, top, 1095, 315);
    label = make<QLabel>(frame, labelName, labelLeft, top, labelWidth, 255, caption);
    label->setFont(widgets::font(9.75, true));
    label->setBuddy(list);
    return list;
}

QPushButton* boldButton(QWidget* frame, const QString& name, const QString& caption, int left)
{
    auto* button = make<QPushButton>(frame, name, left, 360, 1095, 375, caption);
    button->setFont(widgets::font(9.75, true));
    // Qt makes push buttons in a dialog auto-default, so Enter could press one; this turns that
    // off.
    button->setAutoDefault(false);
    return button;
}

void fill(QComboBox* list, const QStringList& entries)
{
    // Each entry's data is its own index. The mode list therefore yields 0 to 3, and the order of
    // the Darstellung entries must match the values of SpiNumberFormat.
    for (int i = 0; i < entries.size(); ++i)
        list->addItem(entries[i], i);
}

/// The mask of the line chosen in `list`: entry 0 is "-", no channel.
uint8_t chosenMask(const QComboBox* list)
{
    // An empty list has index -1 and also gives mask 0.
    return list->currentIndex() <= 0 ? 0 : spiChannelMask(list->currentData().toInt());
}

}  // namespace

// The view and the dialogs are kept by reference and must outlive this dialog.
Decode_SPI::Decode_SPI(const TraceView& view, UserDialogs& dialogs, QWidget* parent)
    : QDialog(parent)
    , m_view(view)
    , m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("Decode_SPI"));
    setWindowTitle(QStringLiteral("SPI"));
    // No window menu and no close button: "Ende" closes the dialog.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    setFont(widgets::font(8.25, false));
    setFixedSize(px(4005), px(5130));

    F_SPI = make<QGroupBox>(this, QStringLiteral("F_SPI"), 120, 240, 3735, 3735, QStringLiteral("SPI Decoder"));
    // The lists for the three lines and the start mark stay empty until openWith.
    B_SPI_Mode = labelledList(F_SPI, QStringLiteral("B_SPI_Mode"), QStringLiteral("T_SPI_Mode"),
                              QStringLiteral("SPI-Mode"), 600, 1095, 360, T_SPI_Mode);
    B_SPI_SCK = labelledList(F_SPI, QStringLiteral("B_SPI_SCK"), QStringLiteral("T_SPI_SCK"), QStringLiteral("SPI-SCK"),
                             600, 1095, 960, T_SPI_SCK);
    B_SPI_MOSI = labelledList(F_SPI, QStringLiteral("B_SPI_MOSI"), QStringLiteral("T_SPI_MOSI"),
                              QStringLiteral("SPI-MOSI"), 600, 1095, 1560, T_SPI_MOSI);
    B_SPI_MISO = labelledList(F_SPI, QStringLiteral("B_SPI_MISO"), QStringLiteral("T_SPI_MISO"),
                              QStringLiteral("SPI-MISO"), 600, 1095, 2160, T_SPI_MISO);
    B_Startmarker = labelledList(F_SPI, QStringLiteral("B_Startmarker"), QStringLiteral("T_SPI_Startmarker"),
                                 QStringLiteral("Startmarker"), 480, 1335, 2760, T_SPI_Startmarker);
    B_SPI_Darstellung = labelledList(F_SPI, QStringLiteral("B_SPI_Darstellung"), QStringLiteral("T_SPI_Darstellung"),
                                     QStringLiteral("Darstellung"), 480, 1335, 3240, T_SPI_Darstellung);
    fill(B_SPI_Mode, {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    fill(B_SPI_Darstellung, {QStringLiteral("Binär"), QStringLiteral("Hex"), QStringLiteral("Dezimal")});

    F_SPI_Aktion
        = make<QGroupBox>(this, QStringLiteral("F_SPI_Aktion"), 120, 4080, 3735, 975, QStringLiteral("Aktion"));
    B_SPI_Decode = boldButton(F_SPI_Aktion, QStringLiteral("B_SPI_Decode"), QStringLiteral("Decode"), 360);
    B_SPI_Stop = boldButton(F_SPI_Aktion, QStringLiteral("B_SPI_Stop"), QStringLiteral("Ende"), 2160);

    connect(B_SPI_Decode, &QPushButton::clicked, this, &Decode_SPI::B_SPI_Decode_Click);
    connect(B_SPI_Stop, &QPushButton::clicked, this, &QDialog::reject);
    // The end button and the Escape key both go through reject, so closed is emitted for either.
    connect(this, &QDialog::rejected, this, &Decode_SPI::closed);
    applyToolTips(*this);
}

void Decode_SPI::openWith(const std::array<bool, 8>& kanalShown, const std::array<QString, 8>& kanaltext)
{
    // Cleared first, so reopening neither doubles entries nor keeps channels that have since been
    // hidden; earlier choices fall back to "-".
    for (QComboBox* list : {B_SPI_MISO, B_SPI_MOSI, B_SPI_SCK}) {
        list->clear();
        list->addItem(QStringLiteral("-"), -1);
        for (int n = 0; n < 8; ++n) {
            // Hidden channels leave no gap, so list position and channel differ: with channels 0
            // and 3 shown, entry 2 carries channel 3.
            if (kanalShown[n])
                list->addItem(kanaltext[n], n);
        }
        list->setCurrentIndex(0);
    }

    B_Startmarker->clear();
    B_Startmarker->addItem(QStringLiteral("T"), static_cast<int>(SpiStartMark::Trigger));
    // Marker position 0 means not placed, so such a marker is not offered. With only marker 2
    // placed, entry 1 is M2, which is why the item data names the mark.
    if (m_view.viewState().Marker1_Pos != 0)
        B_Startmarker->addItem(QStringLiteral("M1"), static_cast<int>(SpiStartMark::Marker1));
    if (m_view.viewState().Marker2_Pos != 0)
        B_Startmarker->addItem(QStringLiteral("M2"), static_cast<int>(SpiStartMark::Marker2));
    B_Startmarker->setCurrentIndex(0);

    B_SPI_Mode->setCurrentIndex(0);
    B_SPI_Darstellung->setCurrentIndex(0);
    // show returns at once, so the view can change while the dialog is open; the lists keep the
    // state from this call until the next one.
    show();
}

void Decode_SPI::B_SPI_Decode_Click()
{
    SpiRequest request;
    request.start = static_cast<SpiStartMark>(B_Startmarker->currentData().toInt());
    request.mode = B_SPI_Mode->currentData().toInt();
    // The masks go in the order clock, MOSI, MISO; swapping two would still compile but decode the
    // wrong lines.
    request.masks = {chosenMask(B_SPI_SCK), chosenMask(B_SPI_MOSI), chosenMask(B_SPI_MISO)};
    request.format = static_cast<SpiNumberFormat>(B_SPI_Darstellung->currentData().toInt());
    // Capture and marker positions are read at the click, so a marker moved since opening counts
    // with its new place.
    for (const QString& text :
         decodeSpi(m_view.capture(), {m_view.viewState().Marker1_Pos, m_view.viewState().Marker2_Pos}, request))
        m_dialogs.message(text);
}
