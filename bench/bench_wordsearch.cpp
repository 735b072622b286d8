// Searches over 100,000 decoded words, as a search over thousands of captures
// runs them one capture after another. The first benchmark, reading the value
// of every word once, is the yardstick the others are read against.

#include "analysis/WordSearch.h"

#include <QRandomGenerator>

#include <benchmark/benchmark.h>

namespace {

constexpr int WordCount = 100'000;

/// Lines of a modem dialogue ("AT+CSQ\r\n", "OK\r\n", …) as UART words.
std::vector<DecodedWord> uartDialogue()
{
    const QByteArray lines[] = {"AT+CSQ\r\n", "+CSQ: 17,99\r\n", "OK\r\n", "AT+CREG?\r\n", "+CREG: 0,1\r\n"};
    std::vector<DecodedWord> words;
    // The fixed seed gives the same dialogue in every run, so hit counts and times stay
    // comparable.
    QRandomGenerator random(1);
    while (words.size() < WordCount) {
        for (const char c : lines[random.bounded(5)]) {
            DecodedWord word;
            // Words start 1000 apart and end 950 after their start, so they never overlap: word 2
            // spans 2000 to 2950. The largest start, about 100 million, still fits an int.
            word.first = int(words.size()) * 1000;
            word.last = word.first + 950;
            word.value = uint8_t(c);
            word.bits = 8;
            words.push_back(word);
        }
    }
    // The loop tests the size only between lines, so the last line may run past WordCount; this
    // cuts it, possibly in mid-line.
    words.resize(WordCount);
    return words;
}

/// Write transfers of four data bytes to one of four addresses.
std::vector<DecodedWord> i2cTraffic()
{
    std::vector<DecodedWord> words;
    QRandomGenerator random(2);
    const auto add = [&](I2cEvent event, uint16_t value = 0) {
        DecodedWord word;
        // The size before the push is the word's own index, so events sit 100 apart and have no
        // length.
        word.first = word.last = int(words.size()) * 100;
        word.event = event;
        word.value = value;
        word.bits = 8;
        words.push_back(word);
    };
    // Each round adds 12 words. After 8333 rounds there are 99,996, so one more runs, and the
    // resize leaves only its Start, Address, Ack and first Data.
    while (words.size() < WordCount) {
        add(I2cEvent::Start);
        add(I2cEvent::Address, uint16_t(0x50 + random.bounded(4)));
        add(I2cEvent::Ack);
        for (int i = 0; i < 4; ++i) {
            add(I2cEvent::Data, uint16_t(random.bounded(256)));
            add(I2cEvent::Ack);
        }
        add(I2cEvent::Stop);
    }
    words.resize(WordCount);
    return words;
}

void ReadEveryValue(benchmark::State& run)
{
    const std::vector<DecodedWord> words = uartDialogue();
    for (auto _ : run) {
        unsigned sum = 0;
        for (const DecodedWord& word : words)
            sum += word.value;
        // Without this use of the sum the compiler could drop the whole loop.
        benchmark::DoNotOptimize(sum);
    }
}

void search(benchmark::State& run, const std::vector<DecodedWord>& words, DecodeProtocol protocol, const char* query)
{
    // Parsed once, before the timed loop, so that only find() is measured.
    const Parsed<WordQuery> parsed = WordQuery::parse(QString::fromUtf8(query), protocol);
    if (!parsed) {
        run.SkipWithError(qPrintable(parsed.error));
        return;
    }
    size_t hits = 0;
    for (auto _ : run) {
        const WordSearchResult result = parsed.value->find(words);
        hits = result.hits.size();
        benchmark::DoNotOptimize(result.hits.data());
    }
    run.counters["hits"] = double(hits);
}

void UartBytes(benchmark::State& run, const char* query)
{
    // The words are made before search() enters its timed loop, so making them is not measured.
    search(run, uartDialogue(), DecodeProtocol::Uart, query);
}

void I2cTransfers(benchmark::State& run, const char* query)
{
    search(run, i2cTraffic(), DecodeProtocol::I2c, query);
}

}  // namespace

BENCHMARK(ReadEveryValue)->Unit(benchmark::kMicrosecond);
// The dialogue is plain ASCII, so the byte A5 never occurs in it.
BENCHMARK_CAPTURE(UartBytes, NoHit, "A5 ?? 3C")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(UartBytes, LineEnds, "0D 0A")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(UartBytes, Text, "\"OK\\r\\n\"")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(UartBytes, OnlyErrors, "fehler:")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(UartBytes, Expression, "/AT\\+C.*/")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(I2cTransfers, Address, "@52:W")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(I2cTransfers, AddressAndData, "@52:W 01 ??")->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
