// A search over every capture of a history (HistorySearch.h), as "im ganzen
// Verlauf" and `quennix-cli search HISTORY.sqlite` run it, on 500 captures of
// the virtual module's signals as a 32000-sample module at 80 MHz sends them:
//
//   HistorySearch/ReadOnly        reading each capture (the floor of any search on demand)
//   HistorySearch/<bus>           reading, decoding and searching each capture
//
// Twenty times each time is that of a history of 10,000 captures (the goal is 1 s).
#include "history/HistorySearch.h"
#include "history/HistoryStore.h"

#include "HistoryCaptures.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int Captures = 500;

struct History {
    QTemporaryDir dir{QStringLiteral("bench_historysearch-XXXXXX")};
    QString path = dir.filePath(QStringLiteral("verlauf.sqlite"));

    History()
    {
        HistoryStore store;
        if (!store.create(path).isEmpty())
            return;
        for (int i = 0; i < Captures; ++i)
            store.append(moduleCapture(32000, ModuleClock::MHz80, uint8_t(i % 16), uint64_t(i)));
    }
};

const History& history()
{
    static const History made;
    return made;
}

void readOnly(benchmark::State& run)
{
    HistoryStore store;
    if (!store.open(history().path, HistoryStore::Access::ReadOnly).isEmpty()) {
        run.SkipWithError("no history");
        return;
    }
    for (auto _ : run) {
        for (const HistoryEntry& entry : store.entries())
            benchmark::DoNotOptimize(store.read(entry.number));
    }
}

void search(benchmark::State& run, BusOptions options, const char* text)
{
    HistoryStore store;
    if (!store.open(history().path, HistoryStore::Access::ReadOnly).isEmpty()) {
        run.SkipWithError("no history");
        return;
    }
    const Parsed<WordQuery> query = WordQuery::parse(QString::fromUtf8(text), protocolOf(options));
    if (!query) {
        run.SkipWithError("no query");
        return;
    }
    for (auto _ : run) {
        QString error;
        benchmark::DoNotOptimize(capturesWithHits(store, options, *query.value, error));
    }
}

}  // namespace

BENCHMARK(readOnly)->Name("HistorySearch/ReadOnly")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(search, spi, BusOptions(SpiBusOptions{}), "47 ?? 09")
    ->Name("HistorySearch/spi")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(search, uart, BusOptions(UartOptions{}), "\"AT\"")
    ->Name("HistorySearch/uart")
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
