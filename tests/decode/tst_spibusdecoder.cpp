/*
 * Checks decodeSpiBus in two ways: against word lists written out by hand, and against what
 * sigrok's SPI decoder reads from the same samples. Each _data slot fills rows of samples and
 * options, and the slot of the same name without the suffix runs once per row. The signals come
 * from moduleSignals and spiTransfer, and withSampleFlipped plants glitches in them. Both sides
 * are turned into lists of text before they are compared, so a mismatch shows the position and the
 * value of the word.
 */
#include "BusSignals.h"
#include "SigrokOracle.h"
#include "decode/SpiBusDecoder.h"

#include <SyntheticSignals.h>

#include <QTest>

// QTest keeps the columns of a test row as meta types. The macro has to stand at global scope, so
// it cannot move into the unnamed namespace below.
Q_DECLARE_METATYPE(std::vector<uint8_t>)
Q_DECLARE_METATYPE(SpiBusOptions)

namespace {

/// The virtual module's lines: MISO 0, MOSI 1, SCK 2, no CS.
SpiBusOptions moduleBus(int mode, bool lsbFirst = false)
{
    return {2, 1, 0, -1, mode, lsbFirst};
}

/// A bus with CS on channel 3.
SpiBusOptions selectedBus(int mode, bool lsbFirst = false)
{
    return {2, 1, 0, 3, mode, lsbFirst};
}

DecodeCapture captureOf(const std::vector<uint8_t>& samples)
{
    // 1000 ns per sample is the same rate as the 1'000'000 samples per second handed to
    // sigrokDecode; change both together.
    return {samples, 1000, 0};
}

/// "first-last MOSI/MISO" per word, or "first-last unvollständig nach n Bits".
QStringList wordsText(const std::vector<DecodedWord>& words)
{
    QStringList texts;
    for (const DecodedWord& word : words) {
        const QString span = QStringLiteral("%1-%2 ").arg(word.first).arg(word.last);
        // A word cut short is written with its bit count instead of its values, so the rows below
        // fix how many bits were read but not which ones.
        if (word.errors.testFlag(WordError::Incomplete))
            texts << span + wordErrorText(word.errors) + QStringLiteral(" nach %1 Bits").arg(word.bits);
        else
            texts << span
                         + QStringLiteral("%1/%2")
                               .arg(word.value, 2, 16, QLatin1Char('0'))
                               .arg(word.misoValue, 2, 16, QLatin1Char('0'))
                               .toUpper();
    }
    return texts;
}

/// sigrok's word annotations as "first value", for one data line.
QStringList sigrokWords(const QList<SigrokAnnotation>& annotations)
{
    QStringList texts;
    for (const SigrokAnnotation& annotation : annotations)
        texts << QStringLiteral("%1 %2").arg(annotation.first).arg(annotation.text);
    return texts;
}

// The SPI mode splits into sigrok's two clock settings: bit 1 is cpol and bit 0 is cpha, so mode 2
// gives cpol=1 and cpha=0. The cs option is left out when the bus has no CS channel.
QString sigrokDecoder(const SpiBusOptions& options)
{
    QString decoder = QStringLiteral("spi:clk=%1:mosi=%2:miso=%3:cpol=%4:cpha=%5:bitorder=%6")
                          .arg(options.sck)
                          .arg(options.mosi)
                          .arg(options.miso)
                          .arg(options.mode >> 1)
                          .arg(options.mode & 1)
                          .arg(options.lsbFirst ? QStringLiteral("lsb-first") : QStringLiteral("msb-first"));
    if (options.cs >= 0)
        decoder += QStringLiteral(":cs=%1").arg(options.cs);
    return decoder;
}

// Works on its own copy, so calls can be nested to flip several samples of one signal. The index
// is not checked and must lie within the samples.
std::vector<uint8_t> withSampleFlipped(std::vector<uint8_t> samples, int index, int channel)
{
    samples[static_cast<size_t>(index)] ^= static_cast<uint8_t>(1 << channel);
    return samples;
}

// Each pair is MOSI, then MISO: the first one appears as "A5/3C" in the expected words.
const std::vector<std::pair<uint8_t, uint8_t>> twoBytes{{0xA5, 0x3C}, {0x0F, 0xF0}};

}  // namespace

/// Every SPI word of a capture: modes, bit order, CS, words cut short.
class TestSpiBusDecoder : public QObject {
    Q_OBJECT
private slots:
    void decodesTheWordsSent_data();
    void decodesTheWordsSent();
    void agreesWithSigrok_data();
    void agreesWithSigrok();
};

void TestSpiBusDecoder::decodesTheWordsSent_data()
{
    QTest::addColumn<std::vector<uint8_t>>("samples");
    QTest::addColumn<SpiBusOptions>("options");
    QTest::addColumn<QStringList>("words");

    using vmodule::SpiBitSamples;
    using vmodule::SpiSlotSamples;
    QTest::newRow("virtual module, mode 0: its four byte pairs")
        << moduleSignals(0, 4 * SpiSlotSamples) << moduleBus(0)
        << QStringList{"4-60 A5/3C", "100-156 3C/A5", "196-252 5A/C3", "292-348 C3/5A"};
    // The capture has 96 + 3 * 8 + 2 = 122 samples. The second word is sampled at 100, 108 and
    // 116; the fourth edge would come at 124, so the word ends at the last sample, 121, with 3
    // bits.
    QTest::newRow("the capture's end cuts a word short, it is not shown whole")
        << moduleSignals(0, SpiSlotSamples + 3 * SpiBitSamples + 2) << moduleBus(0)
        << QStringList{"4-60 A5/3C", "100-121 unvollständig nach 3 Bits"};
    // The module's sampling edges lie at 4, 12, ... 60 of each 96-sample slot. Starting at 20, the
    // edge there has no earlier sample to show it, so 28 to 60 give five bits at 8 to 40. The next
    // slot adds two, at 80 and 88. Nothing resets the count in the gap, which makes one word of 7
    // bits.
    QTest::newRow("without CS a capture that begins within a word is read from its first sampling edge on")
        << moduleSignals(20, SpiSlotSamples) << moduleBus(0) << QStringList{"8-95 unvollständig nach 7 Bits"};

    // A word runs from its first to its last sampling edge: eight edges, 8 samples apart, give 14
    // + 7 * 8 = 70. The list holds for each mode and bit order because the signal is built with
    // the same options it is read with.
    const QStringList sent{"14-70 A5/3C", "82-138 0F/F0"};
    for (int mode = 0; mode < 4; ++mode) {
        QTest::addRow("mode %d with CS", mode) << spiTransfer(selectedBus(mode), twoBytes) << selectedBus(mode) << sent;
        QTest::addRow("mode %d with CS, LSB first", mode)
            << spiTransfer(selectedBus(mode, true), twoBytes) << selectedBus(mode, true) << sent;
    }
    // Only three bits of the second byte are sent, sampled at 82, 90 and 98. The word's span still
    // runs on to 105, past its last bit.
    QTest::newRow("CS rising cuts a word short") << spiTransfer(selectedBus(0), twoBytes, 3) << selectedBus(0)
                                                 << QStringList{"14-70 A5/3C", "82-105 unvollständig nach 3 Bits"};
    // Flipping SCK at samples 2 and 3 makes one clock pulse two samples wide, well before the
    // first real sampling edge at 14.
    QTest::newRow("edges while CS is high do not count")
        << withSampleFlipped(withSampleFlipped(spiTransfer(selectedBus(0), twoBytes), 2, 2), 3, 2) << selectedBus(0)
        << sent;
    // Sample 16 lies between the sampling edges at 14 and 22, where the level of MOSI must not
    // matter.
    QTest::newRow("a one-sample glitch on MOSI between sampling edges changes nothing")
        << withSampleFlipped(spiTransfer(selectedBus(0), twoBytes), 16, 1) << selectedBus(0) << sent;
    QTest::newRow("without a CS channel the bytes of a transfer are read all the same")
        << spiTransfer(selectedBus(3), twoBytes) << moduleBus(3) << sent;
    QTest::newRow("an empty capture has no words") << std::vector<uint8_t>{} << moduleBus(0) << QStringList{};
    QTest::newRow("no words without a clock channel")
        << moduleSignals(0, SpiSlotSamples) << SpiBusOptions{-1, 1, 0, -1, 0, false} << QStringList{};
    QTest::newRow("a line without a channel reads low")
        << moduleSignals(0, SpiSlotSamples) << SpiBusOptions{2, -1, 0, -1, 0, false} << QStringList{"4-60 00/3C"};
}

void TestSpiBusDecoder::decodesTheWordsSent()
{
    QFETCH(std::vector<uint8_t>, samples);
    QFETCH(SpiBusOptions, options);
    QFETCH(QStringList, words);

    QCOMPARE(wordsText(decodeSpiBus(captureOf(samples), options)), words);
}

void TestSpiBusDecoder::agreesWithSigrok_data()
{
    QTest::addColumn<std::vector<uint8_t>>("samples");
    QTest::addColumn<SpiBusOptions>("options");

    const std::vector<uint8_t> module = moduleSignals(1234, 4000);
    for (int mode = 0; mode < 4; ++mode)
        QTest::addRow("virtual module read in mode %d", mode) << module << moduleBus(mode);
    QTest::newRow("virtual module read LSB first") << module << moduleBus(0, true);
    QTest::newRow("virtual module cut off within a word") << moduleSignals(0, 3000 + 37) << moduleBus(0);
    for (int mode = 0; mode < 4; ++mode) {
        QTest::addRow("mode %d clock with CS", mode) << spiTransfer(selectedBus(mode), twoBytes) << selectedBus(mode);
        QTest::addRow("mode %d clock with CS, LSB first", mode)
            << spiTransfer(selectedBus(mode, true), twoBytes) << selectedBus(mode, true);
    }
    QTest::newRow("CS rising within a word") << spiTransfer(selectedBus(1), twoBytes, 5) << selectedBus(1);
    // One more rising edge before the first real one moves each later bit along by one place. The
    // row has no hand-written words; it only asks that both decoders group the bits alike.
    QTest::newRow("a one-sample glitch on the clock is one more edge")
        << withSampleFlipped(spiTransfer(selectedBus(0), twoBytes), 11, 2) << selectedBus(0);
}

void TestSpiBusDecoder::agreesWithSigrok()
{
    QFETCH(std::vector<uint8_t>, samples);
    QFETCH(SpiBusOptions, options);

    QStringList mosi, miso;
    for (const DecodedWord& word : decodeSpiBus(captureOf(samples), options)) {
        if (word.errors.testFlag(WordError::Incomplete))
            continue;  // sigrok shows no word cut short
        mosi << QStringLiteral("%1 %2").arg(word.first).arg(word.value, 2, 16, QLatin1Char('0')).toUpper();
        miso << QStringLiteral("%1 %2").arg(word.first).arg(word.misoValue, 2, 16, QLatin1Char('0')).toUpper();
    }
    // Without this check two empty lists would agree and the row would pass without comparing a
    // word.
    QVERIFY(!mosi.isEmpty());

    // sigrok is run once for each data line, because each annotation row carries the values of one
    // line only. Comparing the first samples as well catches words that have the right value in
    // the wrong place.
    const SigrokResult sigrokMosi
        = sigrokDecode(samples, 1'000'000, sigrokDecoder(options), QStringLiteral("mosi-data"));
    QVERIFY2(sigrokMosi.error.isEmpty(), qPrintable(sigrokMosi.error));
    QCOMPARE(mosi, sigrokWords(sigrokMosi.annotations));
    const SigrokResult sigrokMiso
        = sigrokDecode(samples, 1'000'000, sigrokDecoder(options), QStringLiteral("miso-data"));
    QVERIFY2(sigrokMiso.error.isEmpty(), qPrintable(sigrokMiso.error));
    QCOMPARE(miso, sigrokWords(sigrokMiso.annotations));
}

// Runs the slots without creating an application object. The moc output is included after it
// because the class with Q_OBJECT is defined in this source file.
QTEST_APPLESS_MAIN(TestSpiBusDecoder)
#include "tst_spibusdecoder.moc"
