// The measurements of a 32000-sample capture as the "Messungen" window and
// `quennix-cli measure` ask for them: all eight channels at once, one
// histogram, the glitch search over all channels. Each runs on the virtual
// module's signals and on random bytes, where every channel changes at half
// the samples (the most edges a capture can hold but for a toggling one).
// scripts/bench-ratios.py reads them against their goals.

#include "analysis/ChannelMeasurement.h"
#include "analysis/Glitches.h"
#include "analysis/PulseHistogram.h"
#include "core/Capture.h"

#include <CaptureBuilder.h>

#include <benchmark/benchmark.h>

#include <random>

namespace {

constexpr int SampleCount = 32000;
const std::vector<int> AllChannels{0, 1, 2, 3, 4, 5, 6, 7};

enum class Source { Module, Random };

/// A 32000-sample capture at 12,5 ns per sample.
Capture capture(Source source)
{
    Capture capture;
    capture.Sample_Anzahl = SampleCount;
    capture.Takt_Zeit = 12.5;
    if (source == Source::Module) {
        const int trigger = vmodule::triggerIndex(SampleCount, 4);
        capture.Sample_Daten = vmodule::captureSamples(uint64_t(trigger) + 1000, trigger, SampleCount);
    } else {
        std::mt19937 random(1);
        capture.Sample_Daten.resize(SampleCount);
        for (uint8_t& sample : capture.Sample_Daten)
            sample = uint8_t(random());
    }
    return capture;
}

void MeasureChannels(benchmark::State& run, Source source)
{
    const Capture measured = capture(source);
    for (auto _ : run) {
        const std::vector<MeasuredChannel> rows = measureChannels(measured, AllChannels, SampleRange::whole(measured));
        benchmark::DoNotOptimize(rows.data());
    }
}

/// The high pulses of the channel with the most of them: the module's clock
/// on channel 4 (8000), or channel 0 of the random bytes.
void Histogram(benchmark::State& run, Source source)
{
    const Capture measured = capture(source);
    const int channel = source == Source::Module ? 4 : 0;
    int bins = 0;
    for (auto _ : run) {
        const PulseHistogram histogram
            = pulseHistogram(measured, channel, PulseKind::High, SampleRange::whole(measured));
        bins = int(histogram.bins.size());
        benchmark::DoNotOptimize(histogram.bins.data());
    }
    run.counters["bins"] = bins;
}

void Glitches(benchmark::State& run, Source source)
{
    const Capture measured = capture(source);
    int glitches = 0;
    for (auto _ : run) {
        const GlitchList found = findGlitches(measured, AllChannels);
        glitches = found.count();
        benchmark::DoNotOptimize(found.glitches.data());
    }
    run.counters["glitches"] = glitches;
}

}  // namespace

BENCHMARK_CAPTURE(MeasureChannels, Module, Source::Module)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(MeasureChannels, Random, Source::Random)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Histogram, Module, Source::Module)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Histogram, Random, Source::Random)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Glitches, Module, Source::Module)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Glitches, Random, Source::Random)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
