// A loaded capture file in the view: the redraws and the user's steps of
// ViewWalk.h on whatever view numbers the file brings, after the edge search
// a received capture goes through or without it; then the measurements of
// "Messungen" over the range the markers leave, which must agree with the
// edges they are made of.
//
// Input: byte 0 picks the identified module (IdentifiedModule.h), bytes 1 to
// 32 choose the edge search and the user's steps, the rest is the file.
#include "FuzzCheck.h"
#include "LoadedFile.h"
#include "ViewWalk.h"
#include "acquisition/EdgeSearch.h"
#include "analysis/ChannelMeasurement.h"
#include "analysis/Glitches.h"
#include "analysis/MeasuredRange.h"
#include "analysis/PulseHistogram.h"
#include "core/Rounding.h"
#include "view/TraceView.h"

namespace {

constexpr size_t choiceBytes = 32;

void measure(const Capture& capture, const ViewState& view, FuzzedDataProvider& choices)
{
    const SampleRange range = measuredRange(capture, view).samples;
    const int glitchWidth = choices.ConsumeIntegralInRange(0, 300);
    const std::vector<int> channels{0, 1, 2, 3, 4, 5, 6, 7, -1, 8};
    const std::vector<MeasuredChannel> rows = measureChannels(capture, channels, range, glitchWidth);
    const std::vector<ChannelEdges> edges = findEdges(capture, channels, range);
    int glitches = 0;
    for (size_t k = 0; k < channels.size(); ++k) {
        const std::optional<ChannelMeasurement>& measured = rows[k].measurement;
        fuzzCheck(measured.has_value() == !edges[k].edges.empty(), "a channel measures when it has edges");
        if (!measured)
            continue;
        fuzzCheck(measured->rising == edges[k].risingCount() && measured->falling == edges[k].fallingCount(),
                  "the measurement counts the edges found");
        fuzzCheck(!measured->high || measured->high->min >= 1, "a pulse lasts a sample at least");
        glitches += measured->glitches;
    }
    if (range == SampleRange::whole(capture))
        fuzzCheck(findGlitches(capture, channels, glitchWidth).count() == glitches,
                  "the glitch search finds the glitches the measurements count");
    const int channel = choices.ConsumeIntegralInRange(0, 7);
    const auto kind = PulseKind(choices.ConsumeIntegralInRange(0, 2));
    const PulseHistogram histogram = pulseHistogram(capture, channel, kind, SampleRange::whole(capture));
    for (const HistogramBin& bin : histogram.bins) {
        for (const PulseSpan& pulse : bin.pulses)
            fuzzCheck(pulse.width() >= bin.lowest && pulse.width() <= bin.highest, "a pulse lies in its bin");
    }
}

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
    measure(view.capture(), view.viewState(), choices);
    return 0;
}
