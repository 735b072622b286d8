// The trace drawing and the paths around it, on the real drawing surface and
// the real window (offscreen, on the fake serial port):
//
//   FullRedraw/Literal/<capture>/<zoom>  clear, then a line per sample and channel
//   FullRedraw/Window/<capture>/<zoom>   clear, then the column summary the window draws
//   FullRedraw/Clear                     clearing the trace area alone
//   FullRedraw/Window/long<N>M/<zoom>    an import of N million random bytes (10 and 50:
//                                        at every zoom "+" reaches and at the one "||"
//                                        ends on; 1: at zoom 1),
//                                        drawn from its edge summary
//   FullRedraw/OnePass/long<N>M/1        the same at zoom 1, reading every sample in one pass
//   EdgeSummary/Build/<N>M               making the edge summary of that import, and
//                                        its bytes per sample
//   CaptureToPicture/<4k|8k|16k|32k>     a whole transfer handed to the receive
//                                        handler, to the painted trace area and readouts
//   MarkerClick                          a click in the trace area, to the repainted
//                                        marker and readouts
//   ZoomIn                               "+" at zoom 1, to the repainted view
//   MarkerClick/long50M, ZoomIn/long50M  the same on an import of 50 million random
//                                        bytes, taken in through "Importieren …"
//
// All on 32000-sample captures but CaptureToPicture and the long ones. `make bench` runs them
// with five repetitions and prints the ratios of their medians
// (scripts/bench-ratios.py).
#include "CaptureWindow.h"
#include "TestCaptures.h"
#include "TraceDrawing.h"

#include "files/CaptureExport.h"
#include "files/ProfileFile.h"
#include "view/EdgeSummary.h"
#include "view/TraceMapping.h"
#include "view/ViewWindow.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>

namespace {

constexpr ChannelSelection AllChannels{true, true, true, true, true, true, true, true};

/// The capture every window and full-redraw benchmark shows, at one zoom.
struct RedrawCase {
    ViewedCapture state;
    DrawRange window;
};

RedrawCase redrawCase(TestSignal signal, int zoom)
{
    RedrawCase c{testCapture(signal, 32000), {}};
    c.state.view.Zoom = int16_t(zoom);
    c.window = updateViewWindow(c.state.capture, c.state.view);
    return c;
}

/// The window's drawing of a module's capture, which has no summary.
void drawWithoutSummary(DrawSurface& surface, const ViewedCapture& state, const ChannelSelection& shown,
                        DrawRange range)
{
    drawFromColumns(surface, state, shown, range);
}

template <auto draw> void fullRedraw(benchmark::State& run, DrawSurface* surface, const RedrawCase& c)
{
    for (auto _ : run) {
        surface->clear();
        surface->scale(TraceMapping::of(c.state.capture, c.state.view).width(), TraceMapping::Height);
        draw(*surface, c.state, AllChannels, c.window);
        benchmark::DoNotOptimize(surface->picture().constBits());
    }
}

/// An import of `samples` random bytes, centred, with its edge summary.
struct LongCase {
    ViewedCapture state;
    std::unique_ptr<EdgeSummary> summary;
};

LongCase longCase(int samples)
{
    LongCase c;
    Capture& capture = c.state.capture;
    capture.Sample_Daten = signalBytes(TestSignal::RandomBytes, static_cast<size_t>(samples));
    capture.Sample_Anzahl = samples;
    capture.Puffer_Groesse = samples;
    capture.Flag_Daten = true;
    c.state.view.Anzeige_Pos = samples / 2;
    c.summary = std::make_unique<EdgeSummary>(capture);
    return c;
}

/// The long import of `c` at `zoom`, drawn from its summary or (`withSummary`
/// false) read sample by sample. `c` by pointer: a copy of its capture would
/// not be the capture its summary belongs to.
void longRedraw(benchmark::State& run, DrawSurface* surface, const LongCase* c, int zoom, bool withSummary)
{
    ViewState view = c->state.view;
    view.Zoom = zoom;
    const DrawRange window = updateViewWindow(c->state.capture, view);
    const EdgeSummary* summary = withSummary ? c->summary.get() : nullptr;
    for (auto _ : run) {
        surface->clear();
        surface->scale(TraceMapping::of(c->state.capture, view).width(), TraceMapping::Height);
        drawFromColumns(*surface, c->state.capture, view, AllChannels, window, summary);
        benchmark::DoNotOptimize(surface->picture().constBits());
    }
}

void buildSummary(benchmark::State& run, const Capture* capture)
{
    size_t bytes = 0;
    for (auto _ : run) {
        EdgeSummary summary(*capture);
        bytes = summary.byteCount();
        benchmark::DoNotOptimize(&summary);
    }
    run.counters["summaryBytesPerSample"] = static_cast<double>(bytes) / capture->Sample_Anzahl;
}

void clearOnly(benchmark::State& run, DrawSurface* surface)
{
    for (auto _ : run) {
        surface->clear();
        benchmark::DoNotOptimize(surface->picture().constBits());
    }
}

void captureToPicture(benchmark::State& run, CaptureWindow* w, const QList<QByteArray>& transfers)
{
    for (auto _ : run) {
        run.PauseTiming();
        w->startCapture();
        const int paints = w->paints->count;
        run.ResumeTiming();
        w->deliver(transfers);
        if (!w->waitForPaint(paints))
            run.SkipWithError("the capture was not painted");
    }
}

void markerClick(benchmark::State& run, CaptureWindow* w)
{
    // Two places in turn, so that every click moves marker 1.
    int next = 0;
    for (auto _ : run) {
        const int paints = w->paints->count;
        QTest::mouseClick(w->traceArea, Qt::LeftButton, {}, QPoint(next ? 500 : 300, 100));
        next = 1 - next;
        if (!w->waitForPaint(paints))
            run.SkipWithError("the click was not painted");
    }
}

void zoomInClick(benchmark::State& run, CaptureWindow* w)
{
    for (auto _ : run) {
        run.PauseTiming();
        w->ui.click(QStringLiteral("B_Zoom0"));  // back to zoom 1 (nothing happens there)
        w->settle();
        const int paints = w->paints->count;
        run.ResumeTiming();
        w->ui.click(QStringLiteral("B_Zoom1"));
        if (!w->waitForPaint(paints))
            run.SkipWithError("the zoom was not painted");
    }
}

/// A window of a 32000-sample module that has imported the long capture of
/// `c` through "Datei" → "Importieren …", from a sigrok session in `folder`.
std::unique_ptr<CaptureWindow> windowWithImport(const LongCase& c, const QString& folder)
{
    auto w = std::make_unique<CaptureWindow>(32000);
    if (!w->identified)
        return nullptr;
    Capture exported = c.state.capture;
    exported.Takt_Zeit = 20;
    const QString path = folder + QStringLiteral("/long.sr");
    if (saveCaptureAs(path, CaptureFileFormat::SigrokSession, ProfileData::atStartup(), exported, c.state.view)
        != CaptureSaveResult::Saved)
        return nullptr;
    w->dialogs.fileAnswers << path;
    w->ui.trigger(QStringLiteral("LA_Import"));
    w->settle();
    if (w->capture().Sample_Anzahl != c.state.capture.Sample_Anzahl)
        return nullptr;
    return w;
}

/// A window of the given size that has shown a capture of random bytes.
std::unique_ptr<CaptureWindow> windowWithCapture(int samples)
{
    auto w = std::make_unique<CaptureWindow>(samples);
    if (!w->identified)
        return nullptr;
    w->startCapture();
    w->deliver(transfersOf(TestSignal::RandomBytes, samples));
    w->settle();
    return w;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    QApplication app(argc, argv);

    std::map<int, std::unique_ptr<CaptureWindow>> windows;
    for (int samples : {4000, 8000, 16000, 32000}) {
        windows[samples] = windowWithCapture(samples);
        if (!windows[samples]) {
            fprintf(stderr, "the window was not identified as a %d-sample module\n", samples);
            return 1;
        }
    }
    CaptureWindow* largest = windows[32000].get();
    DrawSurface* traceArea = largest->traceArea;

    std::vector<RedrawCase> cases;
    cases.reserve(AllTestSignals.size() * 10);
    for (TestSignal signal : AllTestSignals) {
        for (int zoom : viewZooms(testCapture(signal, 32000))) {
            cases.push_back(redrawCase(signal, zoom));
            const RedrawCase* c = &cases.back();
            const std::string suffix = nameOf(signal).toStdString() + "/" + std::to_string(zoom);
            benchmark::RegisterBenchmark(("FullRedraw/Literal/" + suffix).c_str(), fullRedraw<drawLiterally>, traceArea,
                                         *c)
                ->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark(("FullRedraw/Window/" + suffix).c_str(), fullRedraw<drawWithoutSummary>,
                                         traceArea, *c)
                ->Unit(benchmark::kMicrosecond);
        }
    }
    benchmark::RegisterBenchmark("FullRedraw/Clear", clearOnly, traceArea)->Unit(benchmark::kMicrosecond);

    // The long imports at every zoom of the view; a short one of a million
    // samples at zoom 1, where its columns are widest.
    std::vector<LongCase> longCases;
    longCases.reserve(3);
    for (int millions : {1, 10, 50}) {
        longCases.push_back(longCase(millions * 1'000'000));
        const LongCase& c = longCases.back();
        const std::string name = "long" + std::to_string(millions) + "M/";
        const QList<int> zooms = millions == 1 ? QList<int>{1} : viewZooms(c.state);
        for (int zoom : zooms)
            benchmark::RegisterBenchmark(("FullRedraw/Window/" + name + std::to_string(zoom)).c_str(), longRedraw,
                                         traceArea, &c, zoom, true)
                ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("FullRedraw/OnePass/" + name + "1").c_str(), longRedraw, traceArea, &c, 1, false)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("EdgeSummary/Build/" + std::to_string(millions) + "M").c_str(), buildSummary,
                                     &c.state.capture)
            ->Unit(benchmark::kMillisecond);
    }

    for (const auto& [samples, window] : windows)
        benchmark::RegisterBenchmark(("CaptureToPicture/" + std::to_string(samples / 1000) + "k").c_str(),
                                     captureToPicture, window.get(), transfersOf(TestSignal::RandomBytes, samples))
            ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("MarkerClick", markerClick, largest)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ZoomIn", zoomInClick, largest)->Unit(benchmark::kMillisecond);

    const QTemporaryDir folder;
    const std::unique_ptr<CaptureWindow> imported = windowWithImport(longCases.back(), folder.path());
    if (!imported) {
        fprintf(stderr, "the long capture was not imported\n");
        return 1;
    }
    benchmark::RegisterBenchmark("MarkerClick/long50M", markerClick, imported.get())->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ZoomIn/long50M", zoomInClick, imported.get())->Unit(benchmark::kMillisecond);

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
