// A search over every capture of a history (HistorySearch.h), as "im ganzen
// Verlauf" and `quennix-cli search HISTORY.sqlite` run it, on a history of
// 10,000 captures of the virtual module's signals as a 32000-sample module at
// 80 MHz sends them, at every sample time (the goal is 1 s):
//
//   HistorySearch/ReadOnly[/i2c]  reading each capture in one pass (the floor of any search on demand)
//   HistorySearch/<bus>           reading, decoding and searching each capture
//
// SPI and UART search the module's usual signals; I²C those of its option
// --i2c, which puts the bus on channels 4 and 5. Each history is written once
// per run, into a temporary folder, when the first benchmark that reads it starts.
#include "history/HistorySearch.h"
#include "history/HistoryStore.h"

#include "HistoryCaptures.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int Captures = 10'000;

enum class Signals { Usual, I2cBus };

struct History {
    QTemporaryDir dir{QStringLiteral("bench_historysearch-XXXXXX")};
    QString path = dir.filePath(QStringLiteral("verlauf.sqlite"));

    explicit History(Signals kind)
    {
        HistoryStore store;
        if (!store.create(path).isEmpty())
            return;
        for (int i = 0; i < Captures; ++i)
            store.append(
                moduleCapture(32000, ModuleClock::MHz80, uint8_t(i % 16), uint64_t(i), kind == Signals::I2cBus));
    }
};

const History& history(Signals kind)
{
    if (kind == Signals::I2cBus) {
        static const History withI2c(Signals::I2cBus);
        return withI2c;
    }
    static const History usual(Signals::Usual);
    return usual;
}

/// Opens the history of `kind`; false (and the run skipped) when it cannot.
bool openHistory(HistoryStore& store, Signals kind, benchmark::State& run)
{
    if (store.open(history(kind).path, HistoryStore::Access::ReadOnly).isEmpty() && store.count() == Captures)
        return true;
    run.SkipWithError("no history");
    return false;
}

void readOnly(benchmark::State& run, Signals kind)
{
    HistoryStore store;
    if (!openHistory(store, kind, run))
        return;
    for (auto _ : run) {
        if (!store.readEach([](const HistoryEntry&, const Capture& capture) { benchmark::DoNotOptimize(capture); }))
            run.SkipWithError("read failed");
    }
}

void search(benchmark::State& run, Signals kind, BusOptions options, const char* text)
{
    HistoryStore store;
    if (!openHistory(store, kind, run))
        return;
    const Parsed<WordQuery> query = WordQuery::parse(QString::fromUtf8(text), protocolOf(options));
    if (!query) {
        run.SkipWithError("no query");
        return;
    }
    size_t found = 0;
    for (auto _ : run) {
        QString error;
        found = capturesWithHits(store, options, *query.value, error).size();
        if (!error.isEmpty())
            run.SkipWithError("search failed");
    }
    run.counters["captures_with_hits"] = static_cast<double>(found);
}

}  // namespace

BENCHMARK_CAPTURE(readOnly, usual, Signals::Usual)->Name("HistorySearch/ReadOnly")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(readOnly, i2c, Signals::I2cBus)->Name("HistorySearch/ReadOnly/i2c")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(search, spi, Signals::Usual, BusOptions(SpiBusOptions{}), "47 ?? 09")
    ->Name("HistorySearch/spi")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(search, uart, Signals::Usual, BusOptions(UartOptions{}), "\"AT\"")
    ->Name("HistorySearch/uart")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(search, i2c, Signals::I2cBus, BusOptions(I2cOptions{}), "@50:R 42 43")
    ->Name("HistorySearch/i2c")
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
