// The "Analyse" menu: the SPI decoder dialog.
#include "window/Start.h"

#include "window/DecodeSpi.h"

#include <QCheckBox>
#include <QLabel>

void Start::LA_SPI_Click()
{
    if (!decodeSpi) {
        decodeSpi = std::make_unique<Decode_SPI>(st, dialogs);
        connect(decodeSpi.get(), &Decode_SPI::closed, this, [this] { setEnabled(true); });
    }
    std::array<bool, 8> shown{};
    std::array<QString, 8> names;
    for (int n = 0; n < 8; ++n) {
        shown[n] = Kanal[n]->isChecked();
        names[n] = Kanaltext[n]->text();
    }
    // The main window stays disabled until "Ende", so nothing changes under the decoder.
    setEnabled(false);
    decodeSpi->openWith(shown, names);
}
