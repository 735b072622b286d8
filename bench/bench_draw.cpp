// Trace segments of a full redraw at zoom 1 of a 32000-sample capture: the
// literal per-sample lines against the merged runs.
//
// Compare the two in separate processes (--benchmark_filter=Merged and
// --benchmark_filter='^Draw_Daten_Segments$'): glibc's malloc raises its
// trim and mmap thresholds after freeing a large block, so whatever runs after
// the literal version no longer pays for page faults on its output.

#include "view/TraceSegments.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int SampleCount = 32000;

/// A 32000-sample capture whose channel k toggles every 2^k samples
/// (channel 0 every sample, channel 7 every 128), aligned at offset 0.
CaptureState countingCapture()
{
    CaptureState state;
    state.Sample_Anzahl = SampleCount;
    state.Zoom = 1;
    state.Anzeige_Pos = SampleCount / 2 - 1;
    state.Sample_Daten.resize(32768);
    for (size_t i = 0; i < state.Sample_Daten.size(); ++i)
        state.Sample_Daten[i] = static_cast<uint8_t>(i);
    return state;
}

template <auto segmentsOf>
void drawFullWindow(benchmark::State& run)
{
    const CaptureState state = countingCapture();
    ChannelSelection shown;
    shown.fill(true);
    size_t lines = 0;
    for (auto _ : run) {
        const auto segments = segmentsOf(state, shown, 0, SampleCount - 1);
        lines = segments.size();
        benchmark::DoNotOptimize(segments.data());
    }
    run.counters["lines"] = double(lines);
}

}  // namespace

BENCHMARK(drawFullWindow<Draw_Daten_Segments>)->Name("Draw_Daten_Segments")->Unit(benchmark::kMillisecond);
BENCHMARK(drawFullWindow<Draw_Daten_Merged_Segments>)
    ->Name("Draw_Daten_Merged_Segments")
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
