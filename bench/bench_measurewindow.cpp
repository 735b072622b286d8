// A 32000-sample capture from the receive handler to the painted picture, in
// two windows side by side in one run (offscreen, on the fake serial port):
// one with "Messungen" closed, one with it open, its table and histogram
// refreshed and painted as well. The capture is the virtual module's signals
// or random bytes, the most edges a capture can hold but for a toggling one.
//
//   CaptureToPicture/Messungen/<Module|Random>/<closed|open>
//
// scripts/bench-ratios.py prints what the open window adds as a share of the
// capture's wire time.
#include "CaptureWindow.h"

#include "window/HistogramView.h"

#include <QApplication>
#include <QSet>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

constexpr int SampleCount = 32000;

/// A main window that has shown a capture of `signal`, with "Messungen" open
/// when asked; its histogram's paints are counted beside the trace area's.
struct MeasuredWindow {
    std::unique_ptr<CaptureWindow> window;
    PaintCounter* histogramPaints = nullptr;
};

QSet<QWidget*> measurementWindows()
{
    QSet<QWidget*> found;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == QStringLiteral("Messungen"))
            found.insert(window);
    }
    return found;
}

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
        auto* histogram = measurements->findChild<HistogramView*>(QStringLiteral("Histogramm"));
        if (!histogram)
            return {};
        w.histogramPaints = new PaintCounter(histogram);
    }
    w.window->settle();
    return w;
}

/// Runs the event loop until the histogram (when counted) has been painted after `before` paints.
bool waitForHistogram(const MeasuredWindow& w, int before)
{
    if (!w.histogramPaints)
        return true;
    for (int turn = 0; turn < 100000 && w.histogramPaints->count == before; ++turn)
        QCoreApplication::processEvents();
    return w.histogramPaints->count > before;
}

void captureToPicture(benchmark::State& run, const MeasuredWindow* w, const QList<QByteArray>& transfers)
{
    CaptureWindow& window = *w->window;
    for (auto _ : run) {
        run.PauseTiming();
        window.startCapture();
        const int paints = window.paints->count;
        const int histogramPaints = w->histogramPaints ? w->histogramPaints->count : 0;
        run.ResumeTiming();
        window.deliver(transfers);
        if (!window.waitForPaint(paints) || !waitForHistogram(*w, histogramPaints))
            run.SkipWithError("the capture was not painted");
    }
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
            benchmark::RegisterBenchmark(name.c_str(), captureToPicture, &windows.back(),
                                         transfersOf(signal, SampleCount))
                ->Unit(benchmark::kMillisecond);
        }
    }

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
