// Writes a long capture of one bus as a sigrok session, for timing our
// decoders against sigrok-cli's on the same file (scripts/bench-vs-sigrok.py):
//
//   make_bus_capture uart|spi FILE.sr [SAMPLES]
//
// One sample per microsecond, SAMPLES samples (10 million unless given).
// uart: 100000 baud 8N1 (ten samples a bit) on channel 3, bytes in bursts of
// 1 to 64 with idle stretches between. spi: mode 0, most significant bit
// first, SCK on channel 2, MOSI 1, MISO 0, no chip select, four samples a
// clock, bytes in bursts the same way. The channels are named D0 … D7.
// Prints the number of words (bytes) written to standard output.
#include "files/ExportCapture.h"
#include "files/SigrokSessionFile.h"

#include <QFile>

#include <cstdio>
#include <cstring>
#include <random>

namespace {

constexpr int UartChannel = 3;
constexpr int UartSamplesPerBit = 10;
constexpr int SpiMiso = 0;
constexpr int SpiMosi = 1;
constexpr int SpiSck = 2;
constexpr int SpiHalfClock = 2;  ///< samples per half period of SCK

/// Appends `count` copies of `sample`, up to `limit` samples in all.
void append(std::vector<uint8_t>& samples, uint8_t sample, size_t count, size_t limit)
{
    samples.insert(samples.end(), std::min(count, limit - std::min(limit, samples.size())), sample);
}

/// The samples of one bus, bursts of bytes with idle stretches between;
/// `words` counts the bytes.
std::vector<uint8_t> busSamples(bool uart, size_t count, long long& words)
{
    std::mt19937 random(20270103);
    std::vector<uint8_t> samples;
    samples.reserve(count);
    const uint8_t idle = uart ? uint8_t(1u << UartChannel) : 0;
    words = 0;
    append(samples, idle, 200, count);
    // Every word whole and followed by idle samples, so that no decoder has
    // to guess about one cut off by the end.
    const size_t wordSamples = uart ? 10 * UartSamplesPerBit : 16 * SpiHalfClock;
    while (samples.size() + wordSamples + 100 <= count) {
        const int burst = 1 + static_cast<int>(random() % 64);
        for (int n = 0; n < burst && samples.size() + wordSamples + 100 <= count; ++n) {
            const auto mosi = static_cast<uint8_t>(random());
            const auto miso = static_cast<uint8_t>(random());
            if (uart) {
                // Start bit, eight data bits from the lowest, stop bit.
                append(samples, 0, UartSamplesPerBit, count);
                for (int bit = 0; bit < 8; ++bit)
                    append(samples, uint8_t(((mosi >> bit) & 1u) << UartChannel), UartSamplesPerBit, count);
                append(samples, idle, UartSamplesPerBit, count);
            } else {
                // Mode 0: data set while SCK is low, taken on its rise.
                for (int bit = 7; bit >= 0; --bit) {
                    const auto data = static_cast<uint8_t>((((mosi >> bit) & 1u) << SpiMosi)
                                                           | (((miso >> bit) & 1u) << SpiMiso));
                    append(samples, data, SpiHalfClock, count);
                    append(samples, data | uint8_t(1u << SpiSck), SpiHalfClock, count);
                }
            }
            ++words;
        }
        append(samples, idle, 50 + random() % 2000, count);
    }
    append(samples, idle, count, count);
    return samples;
}

}  // namespace

int main(int argc, char** argv)
{
    const bool known = argc >= 3 && (std::strcmp(argv[1], "uart") == 0 || std::strcmp(argv[1], "spi") == 0);
    if (!known || argc > 4) {
        std::fprintf(stderr, "usage: make_bus_capture uart|spi FILE.sr [SAMPLES]\n");
        return 2;
    }
    const long long count = argc == 4 ? std::atoll(argv[3]) : 10'000'000;
    if (count < 1000 || count > 100'000'000) {
        std::fprintf(stderr, "make_bus_capture: SAMPLES from 1000 to 100000000\n");
        return 2;
    }
    ExportCapture capture;
    long long words = 0;
    capture.samples = busSamples(std::strcmp(argv[1], "uart") == 0, static_cast<size_t>(count), words);
    for (int k = 0; k < 8; ++k)
        capture.channels.push_back({k, QStringLiteral("D%1").arg(k)});
    capture.samplePeriodPs = 1'000'000;
    capture.module = QStringLiteral("make_bus_capture");
    capture.program = QStringLiteral("Quennix");
    capture.pretrigger = QStringLiteral("0%");
    const QByteArray session = sigrokSessionFile(capture);
    QFile file(QString::fromLocal8Bit(argv[2]));
    if (session.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(session) != session.size()) {
        std::fprintf(stderr, "make_bus_capture: cannot write %s\n", argv[2]);
        return 1;
    }
    std::printf("%lld\n", words);
    return 0;
}
