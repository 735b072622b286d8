// Decoding a whole 32000-sample capture of the virtual module (with its I²C
// bus) per protocol, and turning the SPI words into table rows. The first
// benchmark, taking the aligned samples out of the capture, is the
// yardstick the others are read against.

#include "ViewedCapture.h"
#include "decode/BusDecoding.h"

#include <CaptureBuilder.h>

#include <benchmark/benchmark.h>

namespace {

constexpr int SampleCount = 32000;

/// A capture of the virtual module's signals, one sample per µs.
ViewedCapture moduleCapture()
{
    ViewedCapture state;
    state.capture.Sample_Anzahl = SampleCount;
    state.capture.Sample_Daten = vmodule::captureSamples(SampleCount / 2, SampleCount / 2, SampleCount, true);
    state.capture.Trigger_Pos = SampleCount / 2;
    state.capture.Takt_Zeit = 1000;
    return state;
}

void AlignedSamplesOfTheCapture(benchmark::State& run)
{
    const ViewedCapture state = moduleCapture();
    for (auto _ : run) {
        const std::vector<uint8_t> samples = state.capture.alignedSamples();
        benchmark::DoNotOptimize(samples.data());
    }
}

/// Decodes the capture with `options`, counting the words.
void decodeCapture(benchmark::State& run, const BusOptions& options)
{
    const ViewedCapture state = moduleCapture();
    const std::vector<uint8_t> samples = state.capture.alignedSamples();
    const DecodeCapture capture = decodeView(state.capture, samples);
    size_t words = 0;
    for (auto _ : run) {
        const std::vector<DecodedWord> decoded = decodeBus(capture, options);
        words = decoded.size();
        benchmark::DoNotOptimize(decoded.data());
    }
    run.counters["words"] = double(words);
}

void SpiTableRows(benchmark::State& run)
{
    const ViewedCapture state = moduleCapture();
    const std::vector<uint8_t> samples = state.capture.alignedSamples();
    const DecodeCapture capture = decodeView(state.capture, samples);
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

BENCHMARK(AlignedSamplesOfTheCapture)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(decodeCapture, Spi, SpiBusOptions{})->Unit(benchmark::kMillisecond);
// The module's serial line: 96 samples per bit at one sample per µs.
BENCHMARK_CAPTURE(decodeCapture, Uart, UartOptions{3, 10'417})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(decodeCapture, I2c, I2cOptions{4, 5})->Unit(benchmark::kMillisecond);
BENCHMARK(SpiTableRows)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
