/*
 * Follows a capture from its stored buffer through alignedSamples and decodeView to decodeBus. The
 * expected words come from calling the protocol decoders directly, so these tests check the choice
 * of decoder and the samples and times handed to it, not the decoding itself. Where word lists are
 * compared, the expected one must not be empty, or two empty results would pass.
 */
#include "BusSignals.h"
#include "core/Capture.h"
#include "decode/BusDecoding.h"

#include <QTest>

// Lets Qt Test carry these types in the columns of a data table.
Q_DECLARE_METATYPE(BusOptions)
Q_DECLARE_METATYPE(DecodeProtocol)

/// From the capture to the words of the chosen decoder.
class TestBusDecoding : public QObject {
    Q_OBJECT
private slots:
    void alignedCaptureStartsAtTheOffset();
    void missingSamplesAndUnknownTimesReadAsZero();
    void optionsChooseTheDecoder_data();
    void optionsChooseTheDecoder();
    void aCaptureDecodesTheSamplesItShows();
};

void TestBusDecoding::alignedCaptureStartsAtTheOffset()
{
    Capture capture;
    // The 9s lie outside the capture: offset 2 and count 4 select 1, 2, 3, 4. The trigger index
    // stays 1, as it already counts from the offset.
    capture.Sample_Daten = {9, 9, 1, 2, 3, 4, 9};
    capture.Daten_Offset = 2;
    capture.Sample_Anzahl = 4;
    capture.Trigger_Pos = 1;
    capture.Takt_Zeit = 12.5;

    const std::vector<uint8_t> samples = capture.alignedSamples();
    QCOMPARE(samples, (std::vector<uint8_t>{1, 2, 3, 4}));
    const DecodeCapture decoded = decodeView(capture, samples);
    QCOMPARE(decoded.samplePeriodNs, 12.5);
    QCOMPARE(decoded.triggerIndex, 1);
}

void TestBusDecoding::missingSamplesAndUnknownTimesReadAsZero()
{
    Capture capture;
    capture.Sample_Daten = {1, 2};
    // Four samples are announced but two stored, so the last two are filled with 0. Takt_Zeit
    // keeps its default and must come out as a period of 0.
    capture.Sample_Anzahl = 4;

    const std::vector<uint8_t> samples = capture.alignedSamples();
    QCOMPARE(samples, (std::vector<uint8_t>{1, 2, 0, 0}));
    QCOMPARE(decodeView(capture, samples).samplePeriodNs, 0.0);
}

void TestBusDecoding::optionsChooseTheDecoder_data()
{
    QTest::addColumn<BusOptions>("options");
    QTest::addColumn<DecodeProtocol>("protocol");
    QTest::newRow("SPI") << BusOptions{SpiBusOptions{}} << DecodeProtocol::Spi;
    QTest::newRow("UART") << BusOptions{UartOptions{3, 10'417}} << DecodeProtocol::Uart;
    QTest::newRow("I²C") << BusOptions{I2cOptions{4, 5}} << DecodeProtocol::I2c;
}

void TestBusDecoding::optionsChooseTheDecoder()
{
    QFETCH(BusOptions, options);
    QFETCH(DecodeProtocol, protocol);

    // With the I²C bus switched on, one set of signals has words for all three rows.
    const std::vector<uint8_t> samples = moduleSignals(0, 4000, true);
    const DecodeCapture capture{samples, 1000, 0};
    std::vector<DecodedWord> expected;
    if (const auto* spi = std::get_if<SpiBusOptions>(&options))
        expected = decodeSpiBus(capture, *spi);
    else if (const auto* uart = std::get_if<UartOptions>(&options))
        expected = decodeUart(capture, *uart);
    else
        expected = decodeI2c(capture, std::get<I2cOptions>(options));

    QCOMPARE(protocolOf(options), protocol);
    QVERIFY(!expected.empty());
    QVERIFY(decodeBus(capture, options) == expected);
}

void TestBusDecoding::aCaptureDecodesTheSamplesItShows()
{
    // The module's serial line at 1 µs per sample, shifted by an offset, with
    // the buffer ending before the capture does.
    const std::vector<uint8_t> lineSamples = moduleSignals(0, 8000);
    Capture capture;
    // Three filler bytes precede the data, so ignoring the offset would shift every word by three
    // samples.
    capture.Sample_Daten.assign(3, 0xFF);
    capture.Sample_Daten.insert(capture.Sample_Daten.end(), lineSamples.begin(), lineSamples.begin() + 6000);
    capture.Daten_Offset = 3;
    capture.Sample_Anzahl = 8000;
    capture.Trigger_Pos = 4000;
    capture.Takt_Zeit = 1000;

    std::vector<uint8_t> shown(lineSamples.begin(), lineSamples.begin() + 6000);
    // The 2000 samples missing from the buffer read as 0, which is a low serial line. They can add
    // or damage a word at the seam, so the expected words need the same filling.
    shown.resize(8000, 0);
    const UartOptions line{3, 10'417};
    const std::vector<DecodedWord> expected = decodeUart(DecodeCapture{shown, 1000, 4000}, line);
    QVERIFY(!expected.empty());
    QVERIFY(decodeBus(capture, line) == expected);
}

QTEST_APPLESS_MAIN(TestBusDecoding)
#include "tst_busdecoding.moc"
