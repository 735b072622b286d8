// A 32000-sample capture from the receive handler to the painted picture, in
// two windows side by side in one run (offscreen, on the fake serial port):
// one with "Messungen" closed, one with it open, its table and histogram
// refreshed and painted as well. The capture is the virtual module's signals
// or random bytes, the most edges a capture can hold but for a toggling one;
// two captures of it take turns, so that each shows other samples.
//
//   CaptureToPicture/Messungen/<Module|Random>/<closed|open>
//
// scripts/bench-ratios.py prints what the open window adds as a share of the
// capture's wire time.
#include "CaptureWindow.h"

#include "window/HistogramView.h"

#include <QApplication>
#include <QSet>
#include <QTableWidget>

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <memory>

namespace {

constexpr int SampleCount = 32000;

QSet<QWidget*> measurementWindows()
{
    QSet<QWidget*> found;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == QStringLiteral("Messungen"))
            found.insert(window);
    }
    return found;
}

/// A main window that has shown a capture of `signal`, with "Messungen" open
/// and its histogram showing bars when asked; then the paints of its table
/// are counted.
struct MeasuredWindow {
    std::unique_ptr<CaptureWindow> window;
    PaintCounter* tablePaints = nullptr;
};

MeasuredWindow measuredWindow(TestSignal signal, bool measurementsOpen)
{
    MeasuredWindow w{std::make_unique<CaptureWindow>(SampleCount)};
    if (!w.window->identified)
        return {};
    w.window->startCapture();
    w.window->deliver(transfersOf(signal, SampleCount));
    w.window->settle();
    if (measurementsOpen) {
        // Another window of the run may have its own "Messungen" open already.
        const QSet<QWidget*> before = measurementWindows();
        w.window->ui.trigger(QStringLiteral("LA_Messungen"));
        const QSet<QWidget*> opened = measurementWindows() - before;
        if (opened.size() != 1 || !QTest::qWaitForWindowExposed(*opened.begin()))
            return {};
        QWidget* measurements = *opened.begin();
        const auto* histogram = measurements->findChild<HistogramView*>(QStringLiteral("Histogramm"));
        const auto* table = measurements->findChild<QTableWidget*>(QStringLiteral("Messtabelle"));
        if (!histogram || histogram->histogram().bins.empty() || !table)
            return {};
        w.tablePaints = new PaintCounter(table->viewport());
    }
    w.window->settle();
    return w;
}

/// Two captures of `signal`, the second 997 samples later, so that every
/// capture of a run shows other samples than the one before and the window
/// has something new to measure.
std::array<QList<QByteArray>, 2> twoCaptures(TestSignal signal)
{
    const std::vector<uint8_t> bytes = signalBytes(signal, 2 * SampleCount);
    std::array<QList<QByteArray>, 2> captures;
    for (size_t k = 0; k < captures.size(); ++k) {
        const size_t shift = 997 * k;
        captures[k] = transfersOf([&bytes, shift](size_t n) { return bytes[n + shift]; }, SampleCount);
    }
    return captures;
}

/// The counter "table_repainted" is the share of the captures after which
/// the open window's table was painted anew within the time measured.
void captureToPicture(benchmark::State& run, const MeasuredWindow* w, const std::array<QList<QByteArray>, 2>& captures)
{
    CaptureWindow& window = *w->window;
    size_t next = 0;
    int tableRepaints = 0;
    for (auto _ : run) {
        run.PauseTiming();
        window.startCapture();
        const int paints = window.paints->count;
        const int tablePaints = w->tablePaints ? w->tablePaints->count : 0;
        run.ResumeTiming();
        window.deliver(captures[next]);
        next = 1 - next;
        if (!window.waitForPaint(paints))
            run.SkipWithError("the capture was not painted");
        // What the trace area's paint left for the other windows to paint.
        QCoreApplication::processEvents();
        tableRepaints += w->tablePaints && w->tablePaints->count > tablePaints ? 1 : 0;
    }
    run.counters["table_repainted"] = benchmark::Counter(tableRepaints, benchmark::Counter::kAvgIterations);
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    QApplication app(argc, argv);

    std::vector<MeasuredWindow> windows;
    windows.reserve(4);
    for (const TestSignal signal : {TestSignal::ModuleSignals, TestSignal::RandomBytes}) {
        for (const bool open : {false, true}) {
            windows.push_back(measuredWindow(signal, open));
            if (!windows.back().window) {
                fprintf(stderr, "the window with \"Messungen\" %s could not be made\n", open ? "open" : "closed");
                return 1;
            }
            const std::string name = "CaptureToPicture/Messungen/"
                                     + std::string(signal == TestSignal::RandomBytes ? "Random" : "Module")
                                     + (open ? "/open" : "/closed");
            benchmark::RegisterBenchmark(name.c_str(), captureToPicture, &windows.back(), twoCaptures(signal))
                ->Unit(benchmark::kMillisecond);
        }
    }

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
