// A loaded capture file in the view: the redraws and the user's steps of
// ViewWalk.h on whatever view numbers the file brings, after the edge search
// a received capture goes through or without it.
//
// Input: byte 0 picks the identified module (IdentifiedModule.h), bytes 1 to
// 32 choose the edge search and the user's steps, the rest is the file.
#include "LoadedFile.h"
#include "ViewWalk.h"
#include "acquisition/EdgeSearch.h"
#include "core/Rounding.h"
#include "view/TraceView.h"

namespace {

constexpr size_t choiceBytes = 32;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::optional<LoadedFile> loaded = loadInputFile(data, size, choiceBytes);
    if (!loaded)
        return 0;
    FuzzedDataProvider choices(data + 1, choiceBytes);
    if (choices.ConsumeBool()) {
        Capture& capture = loaded->capture;
        capture.Trigger_Pos = Find_Edge(capture, clampToInt16(capture.Trigger_Pos), choices.ConsumeIntegral<uint8_t>(),
                                        choices.ConsumeIntegralInRange<uint8_t>(0, 1));
    }
    TraceView view(loaded->capture);
    view.viewState() = loaded->view;
    walkView(view, loaded->shownChannels(), choices);
    return 0;
}
