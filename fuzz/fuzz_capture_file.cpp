// Capture files as "Datei" -> "Laden" reads them, and what the loaded capture
// reaches in the view.
//
// Input: byte 0 picks the identified module (IdentifiedModule.h), bytes 1 to
// 32 choose the user's steps in the view, the rest is the file.
#include "FuzzCheck.h"
#include "IdentifiedModule.h"
#include "ViewWalk.h"
#include "files/CaptureFile.h"
#include "link/Protocol.h"
#include "view/ViewWindow.h"

#include <QBuffer>

#include <algorithm>

namespace {
constexpr size_t choiceBytes = 32;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 + choiceBytes)
        return 0;
    IdentifiedModule module = identifiedModule(data[0]);
    CaptureState& state = module.state;
    FuzzedDataProvider choices(data + 1, choiceBytes);

    QBuffer file;
    file.setData(reinterpret_cast<const char*>(data + 1 + choiceBytes), qsizetype(size - 1 - choiceBytes));
    file.open(QIODevice::ReadOnly);
    state.Flag_Daten = false;
    const ProfileRead read = readCapture(file, module.sizes, ProfileData::atStartup(), state);
    capZoom(state);

    fuzzCheck(read.itemsRead >= 0 && read.itemsRead <= profileItemCount, "a profile has 27 items at most");
    fuzzCheck(state.Zoom >= 1, "a loaded zoom is at least 1");
    const size_t expectedBuffer =
        state.Flag_32k ? Protocol::TwoHalvesLength : size_t(std::max<int>(0, state.Puffer_Groesse)) + 1;
    fuzzCheck(state.Sample_Daten.size() == expectedBuffer, "a loaded buffer has the cleared buffer's size");

    ChannelSelection shown{};
    for (int n = 0; n < 8; ++n)
        shown[n] = read.data.kanalShown[n] != 0;
    state.Flag_Anzeige = true;
    state.Flag_Daten = true;
    walkView(state, shown, choices);
    return 0;
}
