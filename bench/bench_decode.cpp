// Decoding a whole 32000-sample capture of the virtual module (with its I²C
// bus) per protocol, and turning the SPI words into table rows. The first
// benchmark, taking the aligned capture out of the capture state, is the
// yardstick the others are read against.

#include "core/CaptureState.h"
#include "decode/BusDecoding.h"

#include <CaptureBuilder.h>

#include <benchmark/benchmark.h>

namespace {

constexpr int SampleCount = 32000;

/// A capture of the virtual module's signals, one sample per µs.
CaptureState moduleCapture()
{
    CaptureState state;
    state.Sample_Anzahl = SampleCount;
    state.Sample_Daten = vmodule::captureSamples(SampleCount / 2, SampleCount / 2, SampleCount, true);
    state.Trigger_Pos = SampleCount / 2;
    state.Takt_Zeit[0] = 1000;
    return state;
}

void AlignedCaptureOfTheState(benchmark::State& run)
{
    const CaptureState state = moduleCapture();
    for (auto _ : run) {
        const AlignedCapture capture = alignedCapture(state);
        benchmark::DoNotOptimize(capture.samples.data());
    }
}

/// Decodes the capture with `options`, counting the words.
void decodeCapture(benchmark::State& run, const BusOptions& options)
{
    const AlignedCapture capture = alignedCapture(moduleCapture());
    size_t words = 0;
    for (auto _ : run) {
        const std::vector<DecodedWord> decoded = decodeBus(capture.view(), options);
        words = decoded.size();
        benchmark::DoNotOptimize(decoded.data());
    }
    run.counters["words"] = double(words);
}

void SpiTableRows(benchmark::State& run)
{
    const AlignedCapture aligned = alignedCapture(moduleCapture());
    const DecodeCapture capture = aligned.view();
    const std::vector<DecodedWord> words = decodeSpiBus(capture, SpiBusOptions{});
    const QLocale locale(QLocale::German, QLocale::Germany);
    for (auto _ : run) {
        DecodeTableModel model;
        model.setWords(DecodeProtocol::Spi, words, capture, locale);
        benchmark::DoNotOptimize(model.rowCount());
    }
    run.counters["rows"] = double(words.size());
}

}  // namespace

BENCHMARK(AlignedCaptureOfTheState)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(decodeCapture, Spi, SpiBusOptions{})->Unit(benchmark::kMillisecond);
// The module's serial line: 96 samples per bit at one sample per µs.
BENCHMARK_CAPTURE(decodeCapture, Uart, UartOptions{3, 10'417})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(decodeCapture, I2c, I2cOptions{4, 5})->Unit(benchmark::kMillisecond);
BENCHMARK(SpiTableRows)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
