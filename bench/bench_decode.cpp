// Decoding a whole 32000-sample capture of the virtual module (with its I²C
// bus) per protocol, and turning the SPI words into table rows. The first
// benchmark, taking the aligned samples out of the capture state, is the
// yardstick the others are read against.

#include "core/CaptureState.h"
#include "decode/DecodeTable.h"
#include "decode/I2cDecoder.h"
#include "decode/SpiBusDecoder.h"
#include "decode/UartDecoder.h"

#include <CaptureBuilder.h>

#include <benchmark/benchmark.h>

namespace {

constexpr int SampleCount = 32000;
constexpr double PeriodNs = 1000;

CaptureState moduleCapture()
{
    CaptureState state;
    state.Sample_Anzahl = SampleCount;
    state.Sample_Daten = vmodule::captureSamples(SampleCount / 2, SampleCount / 2, SampleCount, true);
    state.Trigger_Pos = SampleCount / 2;
    return state;
}

void AlignedSamples(benchmark::State& run)
{
    const CaptureState state = moduleCapture();
    for (auto _ : run) {
        const std::vector<uint8_t> samples = alignedSamples(state);
        benchmark::DoNotOptimize(samples.data());
    }
}

/// Decodes the capture with `decode` and `options`, counting the words.
template <typename Options>
void decodeCapture(benchmark::State& run, std::vector<DecodedWord> (*decode)(const DecodeCapture&, const Options&),
                   Options options)
{
    const std::vector<uint8_t> samples = alignedSamples(moduleCapture());
    const DecodeCapture capture{samples, PeriodNs, SampleCount / 2};
    size_t words = 0;
    for (auto _ : run) {
        const std::vector<DecodedWord> decoded = decode(capture, options);
        words = decoded.size();
        benchmark::DoNotOptimize(decoded.data());
    }
    run.counters["words"] = double(words);
}

void SpiTableRows(benchmark::State& run)
{
    const std::vector<uint8_t> samples = alignedSamples(moduleCapture());
    const DecodeCapture capture{samples, PeriodNs, SampleCount / 2};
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

BENCHMARK(AlignedSamples)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(decodeCapture, Spi, decodeSpiBus, SpiBusOptions{})->Unit(benchmark::kMillisecond);
// The module's serial line: 96 samples per bit at one sample per µs.
BENCHMARK_CAPTURE(decodeCapture, Uart, decodeUart, UartOptions{3, 10'417})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(decodeCapture, I2c, decodeI2c, I2cOptions{4, 5})->Unit(benchmark::kMillisecond);
BENCHMARK(SpiTableRows)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
