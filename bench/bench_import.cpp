// Import of a 10-million-sample capture (all eight channels, 12,5 ns) from the
// files our exports write of it: a sigrok session (goal: at most 1 s) and a
// VCD (at most 2 s), and, without a goal, the same as a time series of its
// changes in CSV. Two captures: the virtual module's signals, and random
// levels, which no ZIP packs and which change four channels a sample, the
// worst case of every format. The files are written once, into a temporary
// folder, before the first benchmark.
//
// Each benchmark also reports the import's peak of allocated memory over what
// the process held before it, per sample (goal: at most 2 bytes), counted by
// this program's own malloc, which hands every call on to the C library's.

#include "files/CaptureImport.h"
#include "files/ExportCapture.h"
#include "files/SigrokSessionFile.h"
#include "files/VcdFile.h"

#include "SyntheticSignals.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <atomic>

// --- allocation counting ------------------------------------------------------------
// The resident set cannot tell: the C library keeps freed memory for the next
// allocation. These replace malloc and its kin for the whole program (Qt and
// the ZIP library too) and keep the bytes in use and their peak.

extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void __libc_free(void*);
}

namespace {

std::atomic<long long> bytesInUse{0};
std::atomic<long long> peakBytesInUse{0};

void* counted(void* block)
{
    if (block != nullptr) {
        const long long now = bytesInUse += static_cast<long long>(malloc_usable_size(block));
        long long peak = peakBytesInUse.load();
        while (now > peak && !peakBytesInUse.compare_exchange_weak(peak, now)) { }
    }
    return block;
}

void uncounted(void* block)
{
    if (block != nullptr)
        bytesInUse -= static_cast<long long>(malloc_usable_size(block));
}

}  // namespace

extern "C" {
void* malloc(size_t size)
{
    return counted(__libc_malloc(size));
}
void* calloc(size_t count, size_t size)
{
    return counted(__libc_calloc(count, size));
}
void* realloc(void* block, size_t size)
{
    uncounted(block);
    return counted(__libc_realloc(block, size));
}
void* memalign(size_t alignment, size_t size)
{
    return counted(__libc_memalign(alignment, size));
}
void* aligned_alloc(size_t alignment, size_t size)
{
    return counted(__libc_memalign(alignment, size));
}
int posix_memalign(void** block, size_t alignment, size_t size)
{
    *block = counted(__libc_memalign(alignment, size));
    return *block != nullptr ? 0 : ENOMEM;
}
void free(void* block)
{
    uncounted(block);
    __libc_free(block);
}
}

namespace {

constexpr size_t SampleCount = 10'000'000;
constexpr int64_t PeriodPs = 12'500;

enum class Signals { Module, Random };

ExportCapture longCapture(Signals kind)
{
    ExportCapture capture;
    capture.samples.resize(SampleCount);
    uint64_t random = 0x9E3779B97F4A7C15;
    for (size_t i = 0; i < SampleCount; ++i) {
        random ^= random << 13;
        random ^= random >> 7;
        random ^= random << 17;
        capture.samples[i] = kind == Signals::Module ? vmodule::syntheticSample(i) : static_cast<uint8_t>(random);
    }
    for (int n = 0; n < 8; ++n)
        capture.channels.push_back({n, QStringLiteral("Kanal %1").arg(n)});
    capture.samplePeriodPs = PeriodPs;
    capture.triggerSample = 1000;
    capture.pretrigger = QStringLiteral("0,0%");
    capture.module = QStringLiteral("Benchmark");
    capture.program = QStringLiteral("Quennix " QUENNIX_VERSION);
    return capture;
}

/// One line per change with the time in seconds, as logic analysers' software
/// writes it, and one at the last sample.
QByteArray timeSeries(const ExportCapture& capture)
{
    QByteArray out = "Time [s]";
    for (const ExportChannel& channel : capture.channels)
        out += ',' + channel.name.toUtf8();
    out += '\n';
    for (size_t i = 0; i < capture.samples.size(); ++i) {
        if (i > 0 && i + 1 < capture.samples.size() && capture.samples[i] == capture.samples[i - 1])
            continue;
        out += exactDecimal(static_cast<int64_t>(i) * capture.samplePeriodPs, picosecondsPerSecond);
        for (const ExportChannel& channel : capture.channels)
            out += channel.levelIn(capture.samples[i]) ? ",1" : ",0";
        out += '\n';
    }
    return out;
}

/// The files of one capture, written on first use.
struct ImportFiles {
    QTemporaryDir dir;
    QString session = dir.filePath(QStringLiteral("capture.sr"));
    QString vcd = dir.filePath(QStringLiteral("capture.vcd"));
    QString csv = dir.filePath(QStringLiteral("capture.csv"));

    explicit ImportFiles(Signals kind)
    {
        const ExportCapture capture = longCapture(kind);
        write(session, sigrokSessionFile(capture));
        write(vcd, vcdFile(capture, QDateTime::currentDateTime()));
        write(csv, timeSeries(capture));
    }

    static void write(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
    }
};

const ImportFiles& importFiles(Signals kind)
{
    static const ImportFiles module(Signals::Module);
    static const ImportFiles random(Signals::Random);
    return kind == Signals::Module ? module : random;
}

void importFile(benchmark::State& run, Signals kind, QString ImportFiles::*file)
{
    const QString path = importFiles(kind).*file;
    long long peakBytes = 0;
    for (auto _ : run) {
        run.PauseTiming();
        const long long before = bytesInUse;
        peakBytesInUse = before;
        run.ResumeTiming();
        const ImportResult result = importCaptureFile(path);
        run.PauseTiming();
        peakBytes = std::max(peakBytes, peakBytesInUse - before);
        if (!result.imported || result.imported->capture.Sample_Anzahl != int32_t(SampleCount)) {
            run.SkipWithError(qPrintable(QStringLiteral("not imported: ") + result.error));
            break;
        }
        run.ResumeTiming();
    }
    run.counters["peakBytesPerSample"] = double(peakBytes) / double(SampleCount);
    run.counters["fileMB"] = double(QFileInfo(path).size()) / 1e6;
}

}  // namespace

BENCHMARK_CAPTURE(importFile, sr_module, Signals::Module, &ImportFiles::session)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(importFile, vcd_module, Signals::Module, &ImportFiles::vcd)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(importFile, csv_module, Signals::Module, &ImportFiles::csv)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(importFile, sr_random, Signals::Random, &ImportFiles::session)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(importFile, vcd_random, Signals::Random, &ImportFiles::vcd)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(importFile, csv_random, Signals::Random, &ImportFiles::csv)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
