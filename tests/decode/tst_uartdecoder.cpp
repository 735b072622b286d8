/*
 * Checks decodeUart against frames written out by hand, against sigrok's UART decoder, and with
 * settings that must give no words. uartLine builds short lines with chosen parity and framing
 * errors, while moduleSignals supplies the virtual module's longer signal. sigrok reports a frame
 * as a run of separate annotations, so sigrokFrames first gathers them into whole frames.
 * frameText then writes both sides in the same form. Frames that the capture cuts off are checked
 * only in the hand-written rows, as the comparison with sigrok leaves them out.
 */
#include "BusSignals.h"
#include "SigrokOracle.h"
#include "decode/UartDecoder.h"

#include <SyntheticSignals.h>

#include <QTest>

Q_DECLARE_METATYPE(std::vector<uint8_t>)
Q_DECLARE_METATYPE(UartOptions)

namespace {

/// Samples per bit in the hand-built lines, at one sample per µs.
constexpr int bitSamples = 10;
// The three constants belong together: at 100'000 baud a bit lasts 10'000 ns, which is 10 samples
// of 1000 ns. Changing one alone makes the decoder read at another bit length than uartLine
// writes.
constexpr int fixtureBaud = 100'000;
constexpr double samplePeriodNs = 1000;

UartOptions framing(int dataBits, UartParity parity, int stopBits, bool inverted = false)
{
    // The first value is the receive channel, 3. withSampleFlipped flips the same channel, so the
    // two must stay equal.
    return {3, fixtureBaud, dataBits, parity, stopBits, inverted};
}

/// The virtual module's serial line read with `options` at its rate.
UartOptions moduleLine(int dataBits = 8, UartParity parity = UartParity::None, int stopBits = 1)
{
    // 96 samples per bit at one sample per µs.
    return {3, 10'417, dataBits, parity, stopBits, false};
}

// The samples come in by value, so the caller's signal stays as it was and calls can be nested.
// The index must lie within the samples.
std::vector<uint8_t> withSampleFlipped(std::vector<uint8_t> samples, int index)
{
    samples[static_cast<size_t>(index)] ^= 1 << 3;
    return samples;
}

std::vector<uint8_t> firstSamples(std::vector<uint8_t> samples, int count)
{
    // The count must not exceed the present size: resize would fill up with zeros, which the
    // decoder would read as a line held low.
    samples.resize(static_cast<size_t>(count));
    return samples;
}

/// A value as sigrok writes it: upper-case hex, a digit per four data bits.
QString sigrokHex(uint16_t value, int dataBits)
{
    // Rounds up to whole digits: 5, 7 and 8 data bits give two digits, 9 bits give (9 + 3) / 4 =
    // 3.
    return QStringLiteral("%1").arg(value, (dataBits + 3) / 4, 16, QLatin1Char('0')).toUpper();
}

/// "value errors" of a frame, as both sides are compared.
QString frameText(const QString& value, WordErrors errors)
{
    // trimmed() removes the space that is left over when there are no errors, or when the value is
    // empty as in a frame cut short.
    return (value + QLatin1Char(' ') + wordErrorText(errors)).trimmed();
}

/// sigrok's whole frames: a start bit, the data, parity and framing errors, the
/// stop bit. A "Frame error" outside a frame is a start bit that did not hold.
struct SigrokFrames {
    // Entry i here and entry i of startBits describe the same frame.
    QStringList texts;
    QList<std::pair<qint64, qint64>> startBits;  ///< first and last sample of each start bit
};

// Walks the annotations in order as a small state machine. "Start bit" opens a frame and clears
// what the last one left, the data and error annotations fill it, and "Stop bit" writes it out and
// closes it. While no frame is open the other annotations are skipped. Errors are collected as
// flags, so the order in which they arrive does not affect the text.
SigrokFrames sigrokFrames(const QList<SigrokAnnotation>& annotations)
{
    SigrokFrames frames;
    bool open = false;
    QString value;
    WordErrors errors;
    for (const SigrokAnnotation& annotation : annotations) {
        if (annotation.text == QLatin1String("Start bit")) {
            open = true;
            value.clear();
            errors = {};
            frames.startBits.append({annotation.first, annotation.last});
        } else if (!open) {
            continue;
        } else if (annotation.text == QLatin1String("Parity error")) {
            errors |= WordError::Parity;
        } else if (annotation.text == QLatin1String("Frame error")) {
            errors |= WordError::Framing;
        } else if (annotation.text == QLatin1String("Stop bit")) {
            frames.texts << frameText(value, errors);
            // Closing the frame here makes the loop ignore a "Frame error" that comes before the
            // next start bit, instead of adding it to a frame already written.
            open = false;
        } else if (annotation.text.size() >= 2 && annotation.text.size() <= 3) {
            // The length test tells the data from the other annotations: sigrokHex writes two or
            // three digits for the 5 to 9 data bits used here, and longer texts that are not
            // matched above fall through unused.
            value = annotation.text;  // the data; single digits are its bits
        }
    }
    // A frame the capture ends in has no stop bit: sigrok leaves it unfinished.
    frames.startBits.resize(frames.texts.size());
    // Dropping entries from the end keeps the pairs aligned only because the last frame alone can
    // be unfinished; each earlier start bit must have reached its stop bit.
    return frames;
}

QString sigrokDecoder(const UartOptions& options)
{
    // Indexed by the value of the enumeration, so the order none, even, odd must match that of
    // UartParity.
    const QString parity[] = {QStringLiteral("none"), QStringLiteral("even"), QStringLiteral("odd")};
    return QStringLiteral("uart:rx=%1:baudrate=%2:data_bits=%3:parity=%4:stop_bits=%5:invert_rx=%6")
        .arg(options.rx)
        .arg(options.baud)
        .arg(options.dataBits)
        .arg(parity[static_cast<int>(options.parity)])
        .arg(options.stopBits)
        .arg(options.inverted ? QStringLiteral("yes") : QStringLiteral("no"));
}

// Only the data value is set here. Where a frame below has two more values, the first asks for a
// wrong parity bit and the second for a stop bit held low.
const std::vector<UartFrame> twoCharacters{{'Q'}, {'u'}};

}  // namespace

/// Every character on a serial line: framing, parity, polarity, errors.
class TestUartDecoder : public QObject {
    Q_OBJECT
private slots:
    void decodesTheFramesSent_data();
    void decodesTheFramesSent();
    void agreesWithSigrok_data();
    void agreesWithSigrok();
    void noWordsFromUnusableSettings_data();
    void noWordsFromUnusableSettings();
};

void TestUartDecoder::decodesTheFramesSent_data()
{
    QTest::addColumn<std::vector<uint8_t>>("samples");
    QTest::addColumn<UartOptions>("options");
    QTest::addColumn<QStringList>("words");

    // Two idle bits, then the frame: its start edge at sample 20, each bit
    // read at sample 5 of its ten.
    const UartOptions eightN1 = framing(8, UartParity::None, 1);
    // A word runs from its start edge to the middle of its last stop bit. 8N1 has ten bits, so the
    // last is read at 20 + 9 * 10 + 5 = 115. The next frame follows after ten bits and two idle
    // bits, at 20 + 120 = 140.
    QTest::newRow("8N1") << uartLine(eightN1, twoCharacters, bitSamples) << eightN1
                         << QStringList{"20-115 $51", "140-235 $75"};
    const UartOptions sevenE1 = framing(7, UartParity::Even, 1);
    QTest::newRow("7E1 with a parity error") << uartLine(sevenE1, {{'Q'}, {'u', true}}, bitSamples) << sevenE1
                                             << QStringList{"20-115 $51", "140-235 $75 Paritätsfehler"};
    // Twelve bits in a frame: start, eight data, parity and two stop bits. The last is read at 20
    // + 11 * 10 + 5 = 135, and the next start edge comes at 20 + 120 + 20 = 160.
    const UartOptions eightO2 = framing(8, UartParity::Odd, 2);
    QTest::newRow("8O2 with a parity error") << uartLine(eightO2, {{0x00, true}, {0xFF}}, bitSamples) << eightO2
                                             << QStringList{"20-135 $00 Paritätsfehler", "160-275 $FF"};
    // The line stays low after the stop bit has been read at 115. The next word must still begin
    // at 140: a low level alone does not start a frame, it takes a new falling edge.
    QTest::newRow("a stop bit read low is a framing error")
        << uartLine(eightN1, {{'Q', false, true}, {'u'}}, bitSamples) << eightN1
        << QStringList{"20-115 $51 Rahmenfehler", "140-235 $75"};
    const UartOptions eightN2 = framing(8, UartParity::None, 2);
    QTest::newRow("the second stop bit read low is a framing error")
        << uartLine(eightN2, {{'Q', false, true}, {'u'}}, bitSamples) << eightN2
        << QStringList{"20-125 $51 Rahmenfehler", "150-255 $75"};
    const UartOptions nineBits = framing(9, UartParity::Even, 1);
    QTest::newRow("nine data bits") << uartLine(nineBits, {{0x1A5}}, bitSamples) << nineBits
                                    << QStringList{"20-135 $1A5"};
    const UartOptions fiveBits = framing(5, UartParity::None, 1);
    QTest::newRow("five data bits") << uartLine(fiveBits, {{0x15}, {0x0A}}, bitSamples) << fiveBits
                                    << QStringList{"20-85 $15", "110-175 $0A"};
    // The expected words equal those of the 8N1 row, since the same setting inverts the line when
    // it is built and when it is read.
    const UartOptions inverted = framing(8, UartParity::None, 1, true);
    QTest::newRow("an inverted line") << uartLine(inverted, twoCharacters, bitSamples) << inverted
                                      << QStringList{"20-115 $51", "140-235 $75"};
    // The low sample at 5 looks like a start edge, but the line is high again at sample 10, the
    // middle of the supposed start bit, so the frame is dropped.
    QTest::newRow("a one-sample glitch on the idle line is no frame")
        << withSampleFlipped(uartLine(eightN1, twoCharacters, bitSamples), 5) << eightN1
        << QStringList{"20-115 $51", "140-235 $75"};
    // The first data bit covers samples 30 to 39 and is read at 35, so a flip at 33 goes
    // unnoticed.
    QTest::newRow("a one-sample glitch within a bit is not read")
        << withSampleFlipped(uartLine(eightN1, twoCharacters, bitSamples), 33) << eightN1
        << QStringList{"20-115 $51", "140-235 $75"};
    // With 190 samples the second frame is cut in its data bits. It is reported up to the last
    // sample, 189, and without a value.
    QTest::newRow("a frame cut off by the capture's end is not shown whole")
        << firstSamples(uartLine(eightN1, twoCharacters, bitSamples), 190) << eightN1
        << QStringList{"20-115 $51", "140-189 unvollständig"};
    // Sample 20 is both the start edge and the end of the capture. The start bit cannot be
    // confirmed at its middle any more, yet the frame is still reported as cut short.
    QTest::newRow("a start edge in the capture's last sample")
        << firstSamples(uartLine(eightN1, twoCharacters, bitSamples), 21) << eightN1
        << QStringList{"20-20 unvollständig"};

    // From sample number 1000 on, within the idle bit after the first character.
    QTest::newRow("virtual module: its text, a character every 1056 samples")
        << moduleSignals(1000, 10 * 1056) << moduleLine()
        << QStringList{"56-968 $75",    "1112-2024 $65", "2168-3080 $6E", "3224-4136 $6E", "4280-5192 $69",
                       "5336-6248 $78", "6392-7304 $0D", "7448-8360 $0A", "8504-9416 $51", "9560-10472 $75"};
}

void TestUartDecoder::decodesTheFramesSent()
{
    QFETCH(std::vector<uint8_t>, samples);
    QFETCH(UartOptions, options);
    QFETCH(QStringList, words);

    QStringList texts;
    // The period must match the one uartLine and moduleSignals are meant for, since the decoder
    // derives the length of a bit from the period and the baud rate.
    for (const DecodedWord& word : decodeUart({samples, samplePeriodNs, 0}, options)) {
        const QString value
            = word.errors.testFlag(WordError::Incomplete) ? QString() : hexText(word.value, word.bits > 8 ? 3 : 2);
        texts << QStringLiteral("%1-%2 ").arg(word.first).arg(word.last) + frameText(value, word.errors);
    }
    QCOMPARE(texts, words);
}

void TestUartDecoder::agreesWithSigrok_data()
{
    QTest::addColumn<std::vector<uint8_t>>("samples");
    QTest::addColumn<UartOptions>("options");

    const std::vector<uint8_t> module = moduleSignals(777, 16000);
    QTest::newRow("virtual module, 8N1") << module << moduleLine();
    // sigrok reads only the first stop bit: this capture ends within a character's data bits, not its stop bits.
    QTest::newRow("virtual module, 8N2") << firstSamples(module, 14900) << moduleLine(8, UartParity::None, 2);
    // Frames sent as 8N1 but read with another framing give many errors, and so compare the error
    // flags of the two decoders and not just the values.
    QTest::newRow("virtual module read as 7E1: parity and framing errors") << module << moduleLine(7, UartParity::Even);
    QTest::newRow("virtual module read as 6O1") << module << moduleLine(6, UartParity::Odd);
    QTest::newRow("virtual module cut off within a frame") << firstSamples(module, 5000) << moduleLine();

    const UartOptions eightN1 = framing(8, UartParity::None, 1);
    // A plain zero byte and two frames with a low stop bit, one before a good frame and one at the
    // end of the line.
    const std::vector<UartFrame> withErrors{{'Q', false, true}, {'u'}, {0x00}, {0xFF, false, true}};
    QTest::newRow("framing errors") << uartLine(eightN1, withErrors, bitSamples) << eightN1;
    const UartOptions sevenO1 = framing(7, UartParity::Odd, 1);
    QTest::newRow("parity errors") << uartLine(sevenO1, {{'Q', true}, {'u'}, {0x7F, true, true}}, bitSamples)
                                   << sevenO1;
    const UartOptions inverted = framing(9, UartParity::Even, 1, true);
    QTest::newRow("inverted, nine bits") << uartLine(inverted, {{0x1A5}, {0x05A, true}}, bitSamples) << inverted;
    // The same two places as in the hand-written rows: sample 5 on the idle line and sample 33
    // within the first data bit.
    QTest::newRow("one-sample glitches") << withSampleFlipped(
        withSampleFlipped(uartLine(eightN1, withErrors, bitSamples), 5), 33)
                                         << eightN1;
}

void TestUartDecoder::agreesWithSigrok()
{
    QFETCH(std::vector<uint8_t>, samples);
    QFETCH(UartOptions, options);

    QStringList texts;
    std::vector<int> starts;
    for (const DecodedWord& word : decodeUart({samples, samplePeriodNs, 0}, options)) {
        // Words cut short are left out here, as sigrokFrames leaves out frames without a stop bit.
        if (word.errors.testFlag(WordError::Incomplete))
            continue;
        texts << frameText(sigrokHex(word.value, options.dataBits), word.errors);
        starts.push_back(word.first);
    }
    // Two empty lists would agree as well, so at least one whole word is required.
    QVERIFY(!texts.isEmpty());

    const SigrokResult sigrok = sigrokDecode(samples, 1'000'000, sigrokDecoder(options), QString());
    QVERIFY2(sigrok.error.isEmpty(), qPrintable(sigrok.error));
    const SigrokFrames frames = sigrokFrames(sigrok.annotations);
    // This comparison also protects the loop below: when it fails the function returns, and when
    // it passes there is one start bit for each entry of starts.
    QCOMPARE(texts, frames.texts);
    // sigrok's start bit spans the bit around its middle: the start edge lies within.
    for (size_t i = 0; i < starts.size(); ++i) {
        const auto [first, last] = frames.startBits[static_cast<qsizetype>(i)];
        // One sample of leeway is allowed before sigrok's first sample, none after its last.
        QVERIFY2(first - 1 <= starts[i] && starts[i] <= last, qPrintable(QString::number(starts[i])));
    }
}

// Each row spoils one setting and leaves the others usable. Together with the rows decoded above
// they mark the limits: 5 to 9 data bits and one or two stop bits.
void TestUartDecoder::noWordsFromUnusableSettings_data()
{
    QTest::addColumn<double>("periodNs");
    QTest::addColumn<UartOptions>("options");
    QTest::newRow("no sample time") << 0.0 << framing(8, UartParity::None, 1);
    QTest::newRow("no baud rate") << samplePeriodNs << UartOptions{3, 0};
    QTest::newRow("four data bits") << samplePeriodNs << framing(4, UartParity::None, 1);
    QTest::newRow("ten data bits") << samplePeriodNs << framing(10, UartParity::None, 1);
    QTest::newRow("three stop bits") << samplePeriodNs << framing(8, UartParity::None, 3);
    QTest::newRow("no channel") << samplePeriodNs << UartOptions{-1, fixtureBaud};
}

void TestUartDecoder::noWordsFromUnusableSettings()
{
    QFETCH(double, periodNs);
    QFETCH(UartOptions, options);

    // The signal itself is good and holds two characters, so an empty result can only come from
    // the settings.
    const std::vector<uint8_t> samples = uartLine(framing(8, UartParity::None, 1), twoCharacters, bitSamples);
    QVERIFY(decodeUart({samples, periodNs, 0}, options).empty());
}

QTEST_APPLESS_MAIN(TestUartDecoder)
#include "tst_uartdecoder.moc"
