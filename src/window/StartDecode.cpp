// The "Analyse" menu: the SPI decoder dialog and the protocol list.
#include "window/Start.h"

#include "view/PositionRounding.h"

#include "history/HistoryBrowser.h"
#include "window/DecodeSpi.h"
#include "window/ProtocolList.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>

namespace {

/// Which channels are shown and their captions, as the decoders offer them.
struct ShownChannels {
    std::array<bool, 8> shown{};
    std::array<QString, 8> names;
};

ShownChannels shownChannels(const std::array<QCheckBox*, 8>& kanal, const std::array<QLabel*, 8>& kanaltext)
{
    ShownChannels channels;
    for (int n = 0; n < 8; ++n) {
        channels.shown[n] = kanal[n]->isChecked();
        channels.names[n] = kanaltext[n]->text();
    }
    return channels;
}

}  // namespace

void Start::LA_SPI_Click()
{
    if (!decodeSpi) {
        decodeSpi = std::make_unique<Decode_SPI>(traceView, dialogs);
        connect(decodeSpi.get(), &Decode_SPI::closed, this, [this] { setEnabled(true); });
    }
    const ShownChannels channels = shownChannels(Kanal, Kanaltext);
    // The main window stays disabled until "Ende", so nothing changes under the decoder.
    setEnabled(false);
    decodeSpi->openWith(channels.shown, channels.names);
}

void Start::LA_Protokoll_Liste_Click()
{
    if (!protocolList) {
        protocolList = std::make_unique<ProtocolList>(traceView, dialogs);
        // A double click centres the view on the word, as the position boxes centre it on their mark.
        connect(protocolList.get(), &ProtocolList::wordChosen, this, [this](int firstSample) {
            view().Anzeige_Pos = clampPosition(capture(), firstSample);
            Update_View();
        });
        connect(&session, &CaptureSession::captureReady, this, &Start::newCaptureForProtocolList);
        // A capture found in the window's own history is shown from it.
        connect(protocolList.get(), &ProtocolList::historyCaptureChosen, this,
                [this](const QString& path, qint64 number) {
                    if (history->isOpen() && QFileInfo(path) == QFileInfo(history->path()))
                        showFromHistory(number);
                });
        connectAnnotations();
    }
    const ShownChannels channels = shownChannels(Kanal, Kanaltext);
    protocolList->openWith(channels.shown, channels.names);
}

void Start::newCaptureForProtocolList()
{
    if (protocolList)
        protocolList->captureReplaced();
}
