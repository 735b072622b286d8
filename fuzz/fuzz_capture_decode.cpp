// A loaded capture file decoded: by the protocol list's decoders and by the
// SPI dialog from the file's trigger or markers.
//
// Input: byte 0 picks the identified module (IdentifiedModule.h), bytes 1 to
// 16 choose the decoders' options, the rest is the file.
#include "LoadedFile.h"
#include "decode/BusDecoding.h"
#include "decode/SpiDecoder.h"

#include <QLocale>

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>

namespace {

constexpr size_t choiceBytes = 16;

int channel(FuzzedDataProvider& choices)
{
    return choices.ConsumeIntegralInRange(0, 7);
}

/// A decoder of the protocol list with options as its window offers them.
BusOptions chosenBusOptions(FuzzedDataProvider& choices)
{
    switch (choices.ConsumeIntegralInRange(0, 2)) {
    case 0:
        return SpiBusOptions{channel(choices),
                             channel(choices),
                             channel(choices),
                             choices.ConsumeIntegralInRange(-1, 7),
                             choices.ConsumeIntegralInRange(0, 3),
                             choices.ConsumeBool()};
    case 1:
        return UartOptions{channel(choices),
                           choices.PickValueInArray({300, 9600, 115200, 1000000, 40000000}),
                           choices.ConsumeIntegralInRange(5, 9),
                           UartParity(choices.ConsumeIntegralInRange(0, 2)),
                           choices.ConsumeIntegralInRange(1, 2),
                           choices.ConsumeBool()};
    default:
        return I2cOptions{channel(choices), channel(choices)};
    }
}

/// What the SPI dialog asks for: a start mark, a mode, the three lines (or
/// none) and a number format.
SpiRequest chosenSpiRequest(FuzzedDataProvider& choices)
{
    SpiRequest request;
    request.start = choices.PickValueInArray({SpiStartMark::Trigger, SpiStartMark::Marker1, SpiStartMark::Marker2});
    request.mode = choices.ConsumeIntegralInRange(0, 3);
    // -1 is "no channel".
    request.masks.sck = spiChannelMask(choices.ConsumeIntegralInRange(-1, 7));
    request.masks.mosi = spiChannelMask(choices.ConsumeIntegralInRange(-1, 7));
    request.masks.miso = spiChannelMask(choices.ConsumeIntegralInRange(-1, 7));
    request.format
        = choices.PickValueInArray({SpiNumberFormat::Binary, SpiNumberFormat::Hex, SpiNumberFormat::Decimal});
    return request;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::optional<LoadedFile> loaded = loadInputFile(data, size, choiceBytes);
    if (!loaded)
        return 0;
    FuzzedDataProvider choices(data + 1, choiceBytes);
    // The decoders treat every sample alike: a few hundred of them keep the
    // target fast while the file's samples, rate, trigger and markers and the
    // decoders' options vary freely.
    Capture& capture = loaded->capture;
    capture.Sample_Anzahl = std::min<int32_t>(capture.Sample_Anzahl, 256);
    DecodeTableModel table;
    decodeIntoTable(table, capture, chosenBusOptions(choices), QLocale::c());
    decodeSpi(capture, {loaded->view.Marker1_Pos, loaded->view.Marker2_Pos}, chosenSpiRequest(choices));
    return 0;
}
