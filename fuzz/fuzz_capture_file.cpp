// Capture files as "Datei" -> "Laden" reads them, and what the loaded capture
// reaches: the view, the exports and the protocol list.
//
// Input: byte 0 picks the identified module (IdentifiedModule.h), bytes 1 to
// 32 choose the user's steps in the view, the rest is the file.
#include "FuzzCheck.h"
#include "IdentifiedModule.h"
#include "ViewWalk.h"
#include "decode/BusDecoding.h"
#include "files/CaptureFile.h"
#include "files/CsvFile.h"
#include "files/ExportCapture.h"
#include "files/SigrokSessionFile.h"
#include "files/VcdFile.h"
#include "core/Protocol.h"
#include "view/ViewWindow.h"

#include <QBuffer>
#include <QDateTime>
#include <QLocale>

#include <algorithm>

namespace {

constexpr size_t choiceBytes = 32;

int channel(FuzzedDataProvider& choices)
{
    return choices.ConsumeIntegralInRange(0, 7);
}

/// A decoder of the protocol list with options as its window offers them.
BusOptions chosenBusOptions(FuzzedDataProvider& choices)
{
    switch (choices.ConsumeIntegralInRange(0, 2)) {
    case 0:
        return SpiBusOptions{channel(choices), channel(choices), channel(choices), choices.ConsumeIntegralInRange(-1, 7),
                             choices.ConsumeIntegralInRange(0, 3), choices.ConsumeBool()};
    case 1:
        return UartOptions{channel(choices), choices.PickValueInArray({300, 9600, 115200, 1000000, 40000000}),
                           choices.ConsumeIntegralInRange(5, 9), UartParity(choices.ConsumeIntegralInRange(0, 2)),
                           choices.ConsumeIntegralInRange(1, 2), choices.ConsumeBool()};
    default:
        return I2cOptions{channel(choices), channel(choices)};
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 + choiceBytes)
        return 0;
    IdentifiedModule module = identifiedModule(data[0]);
    ViewedCapture& state = module.state;
    FuzzedDataProvider choices(data + 1, choiceBytes);

    QBuffer file;
    file.setData(reinterpret_cast<const char*>(data + 1 + choiceBytes), qsizetype(size - 1 - choiceBytes));
    file.open(QIODevice::ReadOnly);
    state.capture.Flag_Daten = false;
    const ProfileRead read = readCapture(file, module.sizes, ProfileData::atStartup(), state.capture, state.view);
    capZoom(state.capture, state.view);

    fuzzCheck(read.itemsRead >= 0 && read.itemsRead <= profileItemCount, "a profile has 27 items at most");
    fuzzCheck(state.view.Zoom >= 1, "a loaded zoom is at least 1");
    const size_t expectedBuffer =
        state.Flag_32k ? Protocol::TwoHalvesLength : size_t(std::max<int>(0, state.capture.Puffer_Groesse)) + 1;
    fuzzCheck(state.capture.Sample_Daten.size() == expectedBuffer, "a loaded buffer has the cleared buffer's size");

    ChannelSelection shown{};
    for (int n = 0; n < 8; ++n)
        shown[n] = read.data.kanalShown[n] != 0;
    state.view.Flag_Anzeige = true;
    state.capture.Flag_Daten = true;
    walkView(state.capture, state.view, shown, choices);

    if (std::optional<ExportCapture> capture = makeExportCapture(state.capture, read.data)) {
        // The writers treat every sample alike; a few hundred of them keep the
        // target fast while the file's names, rates and trigger vary freely.
        capture->samples.resize(std::min<size_t>(capture->samples.size(), 300));
        vcdFile(*capture, QDateTime());
        csvFile(*capture);
        // The session file zips these two; the zipping is libzip's.
        sigrokMetadata(*capture);
        sigrokLogicBytes(*capture);
    }
    DecodeTableModel table;
    decodeIntoTable(table, state.capture, chosenBusOptions(choices), QLocale::c());
    return 0;
}
