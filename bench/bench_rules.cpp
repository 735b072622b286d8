// The rules as auto mode judges every capture with them: five rules, one of
// each kind (differs, pulse, stuck, decoded, count), on a 32000-sample capture
// of the virtual module's signals at 1 µs a sample, the facts of the
// comparison and the pulses made for it as the monitor and the window make
// them. scripts/bench-ratios.py reads it against its goal of 1 ms.

#include "analysis/RuleEvaluator.h"
#include "analysis/RuleFile.h"
#include "core/Capture.h"
#include "history/CaptureFacts.h"

#include <CaptureBuilder.h>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

constexpr int SampleCount = 32000;

Capture moduleCapture()
{
    Capture capture;
    capture.Sample_Anzahl = SampleCount;
    capture.Takt_Zeit = 1000;
    capture.Trigger_Pos = vmodule::triggerIndex(SampleCount, 4);
    capture.Sample_Daten
        = vmodule::captureSamples(uint64_t(capture.Trigger_Pos) + 1000, capture.Trigger_Pos, SampleCount);
    capture.Flag_Daten = true;
    return capture;
}

/// The serial line on channel 3 has 96 samples a bit: 10417 baud at 1 µs.
const char* const FiveRules = R"({"version": 1, "rules": [
    {"name": "Anders", "when": {"differs": {"channels": [0, 7]}}, "then": ["flag"]},
    {"name": "Glitch", "when": {"pulse": {"channel": 4, "level": "any", "shorter": "1500ns"}}, "then": ["flag"]},
    {"name": "Hängt", "when": {"stuck": {"channel": 2}}, "then": ["flag"]},
    {"name": "Antwort", "when": {"decoded": {"decode": "uart:rx=3,baud=10417", "contains": "51 75"}}, "then": ["flag"]},
    {"name": "Bytes", "when": {"count": {"decode": "spi:sck=2,mosi=1,miso=0", "min": 1, "max": 10000}}, "then": ["flag"]}
]})";

void FiveRulesOnACapture(benchmark::State& run)
{
    const Capture capture = moduleCapture();
    Capture reference = capture;
    reference.Sample_Daten[size_t(capture.Trigger_Pos) + 100] ^= 0x80;
    const auto rules = parseRuleFile(QByteArray(FiveRules));
    if (!rules) {
        run.SkipWithError("the rules do not read");
        return;
    }
    const RuleEvaluator evaluator(*rules.value);
    size_t hits = 0;
    for (auto _ : run) {
        const CaptureFacts facts = captureFacts(capture, &reference);
        const std::vector<RuleResult> results = evaluator.evaluate(capture, facts.facts);
        hits = size_t(std::count_if(results.begin(), results.end(), [](const RuleResult& r) { return r.hit; }));
        benchmark::DoNotOptimize(results.data());
    }
    run.counters["hits"] = double(hits);
}

}  // namespace

BENCHMARK(FiveRulesOnACapture)->Name("Rules/Five32k")->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
