// Export of a 32000-sample capture of the virtual module's signals, all eight
// channels shown, at 12,5 ns (the densest file of every format): the whole
// call the menu makes, from the capture to the file on disk through the
// checked save. The program's own capture file is the yardstick.

#include "ViewedCapture.h"
#include "acquisition/TimeBase.h"
#include "files/CaptureExport.h"
#include "files/ProfileFile.h"

#include "SyntheticSignals.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

/// A 32000-sample capture as a 32k module of 80 MHz delivers it.
ViewedCapture moduleCapture32k()
{
    ViewedCapture state;
    state.capture.Takt_Zeit = timeTable(ModuleClock::MHz80).Takt_Zeit[0];
    state.capture.Sample_Anzahl = 32000;
    state.capture.Puffer_Groesse = 16600;
    state.capture.Daten_Offset = 20;
    state.capture.Trigger_Pos = 4000;
    state.capture.HW_Version = QStringLiteral("1.2");
    state.capture.SW_Version = QStringLiteral("2.0");
    state.capture.Speicher_Text = QStringLiteral("32000 Sample");
    state.capture.Sample_Daten.resize(32768);
    for (size_t i = 0; i < state.capture.Sample_Daten.size(); ++i)
        state.capture.Sample_Daten[i] = vmodule::syntheticSample(i);
    return state;
}

void exportCapture(benchmark::State& run, CaptureFileFormat format)
{
    const ViewedCapture state = moduleCapture32k();
    const ProfileData profile = ProfileData::atStartup();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("capture") + fileExtension(format));
    for (auto _ : run) {
        if (saveCaptureAs(path, format, profile, state.capture, state.view) != CaptureSaveResult::Saved)
            run.SkipWithError("the file was not saved");
    }
    run.counters["bytes"] = double(QFileInfo(path).size());
}

}  // namespace

BENCHMARK_CAPTURE(exportCapture, qnd, CaptureFileFormat::Quennix)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(exportCapture, vcd, CaptureFileFormat::Vcd)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(exportCapture, sr, CaptureFileFormat::SigrokSession)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(exportCapture, csv, CaptureFileFormat::Csv)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
