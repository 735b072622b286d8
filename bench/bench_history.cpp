// The capture history on disk, with captures of the virtual module's signals
// as an 80 MHz module with 32000 samples sends them: an append as auto mode
// makes one every 250 ms, stepping to a neighbouring capture and jumping to
// any capture of a history of 10,000, opening and listing that history, the
// trend of one metric across the 10,000, and the comparison of two captures.
// The bytes a capture takes on disk are the counter bytes_per_capture of the
// opening benchmark.

#include "history/CaptureDiff.h"
#include "history/HistoryStore.h"
#include "history/HistoryTrend.h"
#include "view/TraceColumns.h"
#include "view/TraceMapping.h"
#include "view/TracePixels.h"
#include "view/ViewState.h"
#include "view/ViewWindow.h"

#include "HistoryCaptures.h"

#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int HistoryCaptures = 10'000;
/// Different captures that the appends take turns with, as auto mode's
/// captures differ in where their trigger met the signals.
constexpr uint64_t Variants = 64;

std::vector<Capture> captureVariants()
{
    std::vector<Capture> captures;
    for (uint64_t seed = 0; seed < Variants; ++seed)
        captures.push_back(moduleCapture(32000, ModuleClock::MHz80, static_cast<uint8_t>(seed % 16), seed));
    return captures;
}

/// A closed history of 10,000 such captures in a folder on disk, made once.
struct TenThousand {
    QTemporaryDir dir{QStringLiteral("bench_history-XXXXXX")};
    QString path = dir.filePath(QStringLiteral("verlauf.sqlite"));
    qint64 bytes = 0;  ///< of the file once closed

    TenThousand()
    {
        const std::vector<Capture> captures = captureVariants();
        HistoryStore store;
        if (!store.create(path).isEmpty())
            return;
        for (int i = 0; i < HistoryCaptures; ++i)
            store.append(captures[static_cast<size_t>(i) % captures.size()]);
        store.close();
        bytes = QFileInfo(path).size();
    }
};

const TenThousand& tenThousand()
{
    static const TenThousand history;
    return history;
}

void appendCapture(benchmark::State& run)
{
    const std::vector<Capture> captures = captureVariants();
    QTemporaryDir dir(QStringLiteral("bench_history-XXXXXX"));
    HistoryStore store;
    if (!store.create(dir.filePath(QStringLiteral("verlauf.sqlite"))).isEmpty()) {
        run.SkipWithError("no history");
        return;
    }
    size_t next = 0;
    for (auto _ : run) {
        if (!store.append(captures[next++ % captures.size()]).stored())
            run.SkipWithError("not stored");
    }
}

/// Reads capture after capture of the 10,000, the next one or any one, and
/// hands each to `use`; stops the run with an error when one is not read.
template <typename Use> void readCaptures(benchmark::State& run, bool neighbour, Use use)
{
    HistoryStore store;
    if (!store.open(tenThousand().path, HistoryStore::Access::ReadOnly).isEmpty()) {
        run.SkipWithError("no history");
        return;
    }
    QRandomGenerator random(7);
    CaptureNumber number = HistoryCaptures / 2;
    for (auto _ : run) {
        number = neighbour ? store.next(number).value_or(1) : random.bounded(1, HistoryCaptures + 1);
        const std::optional<Capture> capture = store.read(number);
        if (!capture) {
            run.SkipWithError("not read");
            return;
        }
        use(*capture);
    }
}

void readCapture(benchmark::State& run, bool neighbour)
{
    readCaptures(run, neighbour, [](const Capture& capture) { benchmark::DoNotOptimize(capture.Sample_Daten.data()); });
}

/// A step of the window to another capture of the history: reading it and
/// working out the picture of its traces, as the trace area draws it after
/// the step (zoom 1, all channels, a surface of the trace area's size).
void stepAndDraw(benchmark::State& run, bool neighbour)
{
    ChannelSelection shown;
    shown.fill(true);
    readCaptures(run, neighbour, [&shown](const Capture& capture) {
        ViewState view;
        view.resetForStart();
        const DrawRange window = updateViewWindow(capture, view);
        const SurfaceScale scale{double(TraceMapping::of(capture, view).width()), double(TraceMapping::Height), 769,
                                 401};
        const PixelRuns pixels = tracePixels(traceColumns(capture, view, window.X_Anfang, window.X_Ende, scale), shown,
                                             scale, 0xFF000000u);
        benchmark::DoNotOptimize(pixels);
    });
}

/// Opening as the window does after a start: to write, then the list.
void openHistory(benchmark::State& run)
{
    const TenThousand& history = tenThousand();
    for (auto _ : run) {
        HistoryStore store;
        if (!store.open(history.path, HistoryStore::Access::Write).isEmpty()
            || store.entries().size() != HistoryCaptures)
            run.SkipWithError("not opened");
    }
    run.counters["bytes_per_capture"] = double(history.bytes) / HistoryCaptures;
}

/// The trend of one channel's duty cycle across the 10,000 captures: each
/// read from the read-only history and measured.
void trendOfTenThousand(benchmark::State& run)
{
    HistoryStore store;
    if (!store.open(tenThousand().path, HistoryStore::Access::ReadOnly).isEmpty()) {
        run.SkipWithError("no history");
        return;
    }
    for (auto _ : run) {
        if (historyTrend(store, 3, Metric::Duty).size() != HistoryCaptures)
            run.SkipWithError("captures missing");
    }
}

/// Two captures with differences all over (other trigger moments of the
/// signals), or three short glitches in the same signals.
void diffCaptures(benchmark::State& run, bool everywhere)
{
    const Capture reference = moduleCapture(32000, ModuleClock::MHz80, 0, 2);
    Capture shown = everywhere ? moduleCapture(32000, ModuleClock::MHz80, 0, 1) : reference;
    if (!everywhere) {
        for (const int sample : {100, 16000, 31990})
            shown.Sample_Daten[static_cast<size_t>(shown.Daten_Offset + sample)] ^= 0b0001'0000;
    }
    qsizetype ranges = 0;
    for (auto _ : run) {
        const CaptureDiff diff(shown, reference);
        ranges = diff.rangeCount();
        benchmark::DoNotOptimize(ranges);
    }
    run.counters["ranges"] = double(ranges);
}

}  // namespace

BENCHMARK(appendCapture)->Name("History/Append32k")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(readCapture, neighbour, true)->Name("History/ReadNeighbour")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(readCapture, random, false)->Name("History/ReadRandom")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(stepAndDraw, neighbour, true)->Name("History/StepAndDraw/Neighbour")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(stepAndDraw, random, false)->Name("History/StepAndDraw/Random")->Unit(benchmark::kMillisecond);
BENCHMARK(openHistory)->Name("History/Open10k")->Unit(benchmark::kMillisecond);
BENCHMARK(trendOfTenThousand)->Name("History/Trend10k")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(diffCaptures, everywhere, true)->Name("History/Diff32k/Everywhere")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(diffCaptures, glitches, false)->Name("History/Diff32k/Glitches")->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
