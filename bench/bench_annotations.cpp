// The decoded words drawn on the trace area (geometry, boxes and labels), on
// the real drawing surface at the trace area's size (769 × 401 pixels):
//
//   WordBoxes/<bus>/<zoom>   4000 words of a 32000-sample capture, boxes and labels
//   Traces/<zoom>            the traces of the same capture, as Update_View draws them
//
// <bus> is "uart" (one strip) or "spi" (MOSI and MISO, 8000 boxes); <zoom> 1,
// 16 or 512 (the largest). The goal is 1 ms a redraw for the boxes; main()
// prints each median against it and against the traces.
#include "TestCaptures.h"

#include "view/TraceColumns.h"
#include "view/TraceMapping.h"
#include "view/TracePixels.h"
#include "view/ViewWindow.h"
#include "window/AnnotationDrawing.h"
#include "window/DrawSurface.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr int WordCount = 4000;
constexpr ChannelSelection AllChannels{true, true, true, true, true, true, true, true};

/// 4000 words, one every 8 samples, a parity error every 50th word and hits
/// of two words every 40th.
struct Words {
    std::vector<DecodedWord> words;
    std::vector<WordHit> hits;
};

Words wordsOfTheCapture()
{
    Words w;
    for (int i = 0; i < WordCount; ++i) {
        DecodedWord word;
        word.first = 8 * i;
        word.last = 8 * i + 6;
        word.value = uint16_t(i & 0xFF);
        word.misoValue = uint16_t(~i & 0xFF);
        word.bits = 8;
        if (i % 50 == 7)
            word.errors = WordError::Parity;
        w.words.push_back(word);
        if (i % 40 == 0)
            w.hits.push_back({i, 2, word.first});
    }
    return w;
}

ViewedCapture viewedAt(int zoom)
{
    ViewedCapture c = testCapture(TestSignal::RandomBytes, 32000);
    c.view.Zoom = int16_t(zoom);
    return c;
}

void wordBoxes(benchmark::State& run, DrawSurface* surface, const Words* words, BusOptions options, int zoom)
{
    ViewedCapture c = viewedAt(zoom);
    const DrawRange window = updateViewWindow(c.capture, c.view);
    surface->clear();
    surface->scale(TraceMapping::of(c.capture, c.view).width(), TraceMapping::Height);
    const AnnotationSource source{words->words, options, words->hits, WordRadix::Hex};
    for (auto _ : run) {
        drawWordBoxes(*surface, source, c.capture, c.view, window.X_Anfang, window.X_Ende);
        benchmark::DoNotOptimize(surface->picture().constBits());
    }
}

void traces(benchmark::State& run, DrawSurface* surface, int zoom)
{
    ViewedCapture c = viewedAt(zoom);
    const DrawRange window = updateViewWindow(c.capture, c.view);
    for (auto _ : run) {
        surface->clear();
        surface->scale(TraceMapping::of(c.capture, c.view).width(), TraceMapping::Height);
        const SurfaceScale scale = surface->pixelScale();
        surface->writePixels(tracePixels(traceColumns(c.capture, c.view, window.X_Anfang, window.X_Ende, scale),
                                         AllChannels, scale, surface->blankPixel()));
        benchmark::DoNotOptimize(surface->picture().constBits());
    }
}

/// Prints each box benchmark's median against the 1 ms goal and the traces at its zoom.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.aggregate_name != "median" && r.run_type == Run::RT_Aggregate)
                continue;
            medians[r.run_name.str()] = r.GetAdjustedCPUTime() / multiplier(r.time_unit) * 1e3;
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\nWord boxes, CPU time against the goal of 1 ms and against the traces at the same zoom:\n");
        for (const auto& [name, ms] : medians) {
            if (name.rfind("WordBoxes/", 0) != 0)
                continue;
            const std::string zoom = name.substr(name.rfind('/') + 1);
            const auto traces = medians.find("Traces/" + zoom);
            std::printf("  %-24s %8.3f ms  %6.1f %% of 1 ms  %6.2f × the traces\n", name.c_str(), ms, 100 * ms,
                        traces != medians.end() ? ms / traces->second : 0.0);
        }
    }

private:
    static double multiplier(benchmark::TimeUnit unit) { return benchmark::GetTimeUnitMultiplier(unit); }
    std::map<std::string, double> medians;  ///< in ms
};

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    QApplication app(argc, argv);
    DrawSurface surface;
    surface.resize(769, 401);
    surface.setBackground(Qt::black);
    const Words words = wordsOfTheCapture();
    const UartOptions uart;
    const SpiBusOptions spi;
    for (int zoom : {1, 16, 512}) {
        const std::string z = std::to_string(zoom);
        benchmark::RegisterBenchmark(("WordBoxes/uart/" + z).c_str(), wordBoxes, &surface, &words, BusOptions(uart),
                                     zoom)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("WordBoxes/spi/" + z).c_str(), wordBoxes, &surface, &words, BusOptions(spi), zoom)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("Traces/" + z).c_str(), traces, &surface, zoom)->Unit(benchmark::kMicrosecond);
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
