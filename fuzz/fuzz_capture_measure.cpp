// A loaded capture file measured as "Messungen" measures it: over the range
// the markers leave (the file's, or placed where the input says, also beyond
// the capture), the measurements must agree with the edges they are made of,
// the glitch search with the glitches they count, and each pulse of the
// histogram with its bin.
//
// Input: byte 0 picks the identified module (IdentifiedModule.h), bytes 1 to
// 32 choose the markers, the glitch width and the histogram (laid out as
// fuzz_capture_view's, whose seeds it shares), the rest is the file.
#include "FuzzCheck.h"
#include "LoadedFile.h"
#include "analysis/ChannelMeasurement.h"
#include "analysis/Glitches.h"
#include "analysis/MeasuredRange.h"
#include "analysis/PulseHistogram.h"

#include <fuzzer/FuzzedDataProvider.h>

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
    ViewState view = loaded->view;
    if (choices.ConsumeBool()) {
        const int32_t count = loaded->capture.Sample_Anzahl;
        view.Marker1_Pos = choices.ConsumeIntegralInRange<int32_t>(-1, count + 1);
        view.Marker2_Pos = choices.ConsumeIntegralInRange<int32_t>(-1, count + 1);
    }
    measure(loaded->capture, view, choices);
    return 0;
}
