/*
 * Compares decodeSpiBus, decodeUart and decodeI2c with simple reference decoders that look at each
 * sample in turn, and tests the 64-sample words of PackedLevels on their own. busSignals_data
 * supplies the same signals to the three comparisons, which go through a list of bus settings for
 * each signal. The random signals use fixed seeds, so a failing row can be repeated. No expected
 * words are written down: a fault shared by a decoder and its reference would not show here.
 */
#include "BusSignals.h"
#include "SampleBySampleDecoders.h"
#include "decode/PackedLevels.h"

#include <QRandomGenerator>
#include <QTest>

Q_DECLARE_METATYPE(std::vector<uint8_t>)

namespace {

/// Each channel toggles at a sample with the chance 1 in `meanRun`: runs of
/// every length, many of them across the 64-sample words.
std::vector<uint8_t> randomRuns(int count, int meanRun, quint32 seed)
{
    // The same seed gives the same signal in each run. A meanRun of 1 would toggle all channels at
    // each sample, because bounded(1) can only return 0.
    QRandomGenerator random(seed);
    std::vector<uint8_t> samples(static_cast<size_t>(count));
    uint8_t levels = 0;
    for (uint8_t& sample : samples) {
        for (int channel = 0; channel < 8; ++channel) {
            if (random.bounded(meanRun) == 0)
                levels ^= static_cast<uint8_t>(1u << channel);
        }
        sample = levels;
    }
    return samples;
}

/// Every sample random: the most edges a capture can have.
std::vector<uint8_t> randomBytes(int count, quint32 seed)
{
    QRandomGenerator random(seed);
    std::vector<uint8_t> samples(static_cast<size_t>(count));
    for (uint8_t& sample : samples)
        sample = static_cast<uint8_t>(random.bounded(256));
    return samples;
}

/// Channel n toggles at the samples 64·k + n − 4 (n = 0 … 7): changes just
/// before, on and just after the first sample of each word.
std::vector<uint8_t> wordEdges(int count)
{
    std::vector<uint8_t> samples(static_cast<size_t>(count));
    uint8_t levels = 0;
    for (int i = 0; i < count; ++i) {
        for (int channel = 0; channel < 8; ++channel) {
            // With 64 samples in a word, channel 0 toggles at 60 and 124, channel 4 at 0 and 64,
            // and channel 7 at 3 and 67. Below zero the remainder is negative and not 0, so no
            // channel toggles early.
            if ((i - channel + 4) % PackedLevels::WordSamples == 0)
                levels ^= static_cast<uint8_t>(1u << channel);
        }
        samples[static_cast<size_t>(i)] = levels;
    }
    return samples;
}

/// The index of the first word in which the two lists differ, or their common size.
QString firstDifference(const std::vector<DecodedWord>& found, const std::vector<DecodedWord>& expected)
{
    size_t i = 0;
    // When one list is the beginning of the other, the loop stops at the length of the shorter
    // one, and the two sizes in the message show which list goes on.
    while (i < found.size() && i < expected.size() && found[i] == expected[i])
        ++i;
    return QStringLiteral("%1 words against %2, first difference at word %3")
        .arg(found.size())
        .arg(expected.size())
        .arg(i);
}

// Gives 32 buses: four modes, two bit orders and four wirings. The wirings include a bus without
// CS, one without MISO, and the lowest and highest channel in the roles of clock and CS.
std::vector<SpiBusOptions> spiBuses()
{
    std::vector<SpiBusOptions> buses;
    for (int mode = 0; mode < 4; ++mode) {
        for (const bool lsbFirst : {false, true}) {
            buses.push_back({2, 1, 0, -1, mode, lsbFirst});  // the module's bus
            buses.push_back({2, 1, 0, 3, mode, lsbFirst});
            buses.push_back({7, 6, -1, 0, mode, lsbFirst});
            buses.push_back({0, 5, 4, 7, mode, lsbFirst});
        }
    }
    return buses;
}

// Gives 16 lines: four baud rates with four framings each, two of them inverted. Where nothing is
// given, as in the first line, the framing is left to the defaults.
std::vector<UartOptions> uartLines()
{
    std::vector<UartOptions> lines;
    for (const int baud : {9600, 10'417, 115'200, 1'000'000}) {
        lines.push_back({3, baud});  // the module's line
        lines.push_back({0, baud, 7, UartParity::Even, 2});
        lines.push_back({7, baud, 9, UartParity::Odd, 1, true});
        lines.push_back({5, baud, 5, UartParity::None, 2, true});
    }
    return lines;
}

std::vector<I2cOptions> i2cBuses()
{
    // The second bus swaps the two channels of the first, so the same signals are also read with
    // clock and data exchanged.
    return {{4, 5}, {5, 4}, {0, 7}, {6, 1}};
}

QString spiText(const SpiBusOptions& bus)
{
    return QStringLiteral("SCK %1 MOSI %2 MISO %3 CS %4 mode %5%6")
        .arg(bus.sck)
        .arg(bus.mosi)
        .arg(bus.miso)
        .arg(bus.cs)
        .arg(bus.mode)
        .arg(bus.lsbFirst ? QStringLiteral(" LSB first") : QString());
}

QString uartText(const UartOptions& line, double periodNs)
{
    return QStringLiteral("RX %1 %2 baud %3 bits parity %4 stop %5%6 at %7 ns")
        .arg(line.rx)
        .arg(line.baud)
        .arg(line.dataBits)
        .arg(static_cast<int>(line.parity))
        .arg(line.stopBits)
        .arg(line.inverted ? QStringLiteral(" inverted") : QString())
        .arg(periodNs);
}

}  // namespace

/// The decoders that walk a capture 64 samples at a time give exactly the
/// words of the plain decoders that test every sample.
class TestWordwiseDecoding : public QObject {
    Q_OBJECT

private slots:
    void levelsOfAWord_data();
    void levelsOfAWord();
    // QTest looks for the rows of a test under its name with _data added. These slots exist for
    // that lookup and pass on to the shared function.
    void spiAgreesSampleBySample_data() { busSignals_data(); }
    void spiAgreesSampleBySample();
    void uartAgreesSampleBySample_data() { busSignals_data(); }
    void uartAgreesSampleBySample();
    void i2cAgreesSampleBySample_data() { busSignals_data(); }
    void i2cAgreesSampleBySample();

private:
    void busSignals_data();
};

void TestWordwiseDecoding::levelsOfAWord_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("first");
    // The starts cover the cases at both ends. For 200 samples, a word from -64 ends just before
    // the capture, one from -5 lacks its first five samples, one from 136 ends exactly with the
    // capture, one from 199 holds a single sample, and one from 250 holds none.
    for (const int size : {0, 1, 63, 64, 65, 200})
        for (const int first : {-70, -64, -5, 0, 1, 7, 63, 64, 130, 136, 199, 250})
            QTest::addRow("word from sample %d of %d", first, size) << size << first;
}

void TestWordwiseDecoding::levelsOfAWord()
{
    QFETCH(int, size);
    QFETCH(int, first);
    const std::vector<uint8_t> samples = randomBytes(size, 7);
    for (int channel = 0; channel < 8; ++channel) {
        // Bit j stands for sample first + j, so the earliest sample is the lowest bit. Samples
        // outside the capture read as 0.
        uint64_t expected = 0;
        for (int j = 0; j < PackedLevels::WordSamples; ++j) {
            const int i = first + j;
            if (i >= 0 && i < size && (samples[static_cast<size_t>(i)] >> channel & 1))
                expected |= uint64_t{1} << j;
        }
        QCOMPARE(PackedLevels::levels(samples, first, channel), expected);
        // The gather functions get only a pointer and no size, so they may be called only where
        // all 64 samples exist. This also keeps the pointer below from being formed outside the
        // vector.
        if (first < 0 || first + PackedLevels::WordSamples > size)
            continue;
        const uint8_t* from = samples.data() + first;
        QCOMPARE(PackedLevels::gatherByMultiplication(from, channel), expected);
#if defined(__SSE2__)
        QCOMPARE(PackedLevels::gatherBySse2(from, channel), expected);
#endif
    }
    // Marks which bits of the word belong to samples of the capture. For 65 samples and a word
    // from 63, bits 0 and 1 are set.
    uint64_t inside = 0;
    for (int j = 0; j < PackedLevels::WordSamples; ++j) {
        if (first + j < size)
            inside |= uint64_t{1} << j;
    }
    // The loop tests only the upper end of the capture, so for a negative start it would count
    // samples before the beginning.
    if (first >= 0)
        QCOMPARE(PackedLevels::inside(first, size), inside);
}

void TestWordwiseDecoding::busSignals_data()
{
    QTest::addColumn<std::vector<uint8_t>>("samples");
    // 4000 samples end in the middle of a 64-sample word, while the three larger sizes fill their
    // last word completely.
    for (const int size : {4000, 8000, 16000, 32000}) {
        QTest::addRow("module signals, %d samples", size) << moduleSignals(40'000 + size, size);
        QTest::addRow("module signals with I2C, %d samples", size) << moduleSignals(40'000 + size, size, true);
        QTest::addRow("random bytes, %d samples", size) << randomBytes(size, static_cast<quint32>(size));
        QTest::addRow("random runs of about 5 samples, %d samples", size) << randomRuns(size, 5, 1);
        QTest::addRow("random runs of about 100 samples, %d samples", size) << randomRuns(size, 100, 2);
        QTest::addRow("changes around the words' first samples, %d samples", size) << wordEdges(size);
    }
    // Sizes around one whole word, the empty capture, and 1031 = 16 * 64 + 7 samples, which leaves
    // a short last word.
    for (const int size : {0, 1, 2, 63, 64, 65, 1031})
        QTest::addRow("random runs, %d samples", size) << randomRuns(size, 3, 3);
}

void TestWordwiseDecoding::spiAgreesSampleBySample()
{
    QFETCH(std::vector<uint8_t>, samples);
    const DecodeCapture capture{samples, 12.5, 0};
    for (const SpiBusOptions& bus : spiBuses()) {
        const std::vector<DecodedWord> expected = SampleBySample::spi(capture, bus);
        const std::vector<DecodedWord> found = decodeSpiBus(capture, bus);
        // The first difference ends the row, so the message has to name the bus along with the
        // place in the list.
        QVERIFY2(found == expected, qPrintable(spiText(bus) + QStringLiteral(": ") + firstDifference(found, expected)));
    }
}

void TestWordwiseDecoding::uartAgreesSampleBySample()
{
    QFETCH(std::vector<uint8_t>, samples);
    // The bit lengths reach both extremes. At 12.5 ns a bit of 9600 baud takes about 8333 samples,
    // so a frame outlasts even the longest capture; at 1 ms per sample a bit of 1'000'000 baud is
    // a thousandth of a sample. The decoders must agree there too.
    for (const double periodNs : {12.5, 20.0, 100.0, 1000.0, 8680.0, 1e6}) {
        const DecodeCapture capture{samples, periodNs, 0};
        for (const UartOptions& line : uartLines()) {
            const std::vector<DecodedWord> expected = SampleBySample::uart(capture, line);
            const std::vector<DecodedWord> found = decodeUart(capture, line);
            QVERIFY2(found == expected,
                     qPrintable(uartText(line, periodNs) + QStringLiteral(": ") + firstDifference(found, expected)));
        }
    }
}

void TestWordwiseDecoding::i2cAgreesSampleBySample()
{
    QFETCH(std::vector<uint8_t>, samples);
    const DecodeCapture capture{samples, 1000, 0};
    for (const I2cOptions& bus : i2cBuses()) {
        const std::vector<DecodedWord> expected = SampleBySample::i2c(capture, bus);
        const std::vector<DecodedWord> found = decodeI2c(capture, bus);
        QVERIFY2(found == expected, qPrintable(QStringLiteral("SCL %1 SDA %2: ").arg(bus.scl).arg(bus.sda)
                                               + firstDifference(found, expected)));
    }
}

// Creates a core application without any GUI before the slots run.
QTEST_GUILESS_MAIN(TestWordwiseDecoding)
#include "tst_wordwisedecoding.moc"
