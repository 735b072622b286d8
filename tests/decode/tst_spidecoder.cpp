/*
 * Checks the decoding of a single SPI byte from a start position, and the messages that one
 * decoding request gives. decodeSpiByte returns either the byte or an error as text, decodeSpi
 * puts a line with the channel masks in front of it, and spiStartPosition turns a start mark into
 * a sample index. The signals are built by spiByte from strings of bits and wrapped into a capture
 * by spiCapture. The expected texts are compared literally, so a change to the wording of a
 * message has to be made here too.
 */
#include "SpiCapture.h"
#include "decode/SpiDecoder.h"

#include <QTest>

Q_DECLARE_METATYPE(ViewedCapture)
Q_DECLARE_METATYPE(SpiMasks)
Q_DECLARE_METATYPE(SpiStartMark)
Q_DECLARE_METATYPE(SpiNumberFormat)

namespace {

// The masks stand in the order SCK, MOSI, MISO, each with the bit of its channel set. They come
// out as 4, 2 and 1 in the mask message. A mask of 0 means that the line is not chosen.
const SpiMasks allLines{1 << sckChannel, 1 << mosiChannel, 1 << misoChannel};
const QString noClock = QStringLiteral("Kein SCK-Kanal gewählt!");
const QString endReached = QStringLiteral("Ende der Aufzeichnung vor acht SCK-Takten erreicht!");

/// The first `periods` clock periods of `lines`, cut after that many falls.
SpiLines firstPeriods(const SpiLines& lines, int periods)
{
    // A clock period takes four samples, so seven periods keep 28. The three lines must be cut to
    // the same length to stay aligned.
    const int samples = 4 * periods;
    return {lines.sck.left(samples), lines.mosi.left(samples), lines.miso.left(samples)};
}

}  // namespace

/// One byte decoded from a capture: bits, inversion, start, bounds.
class TestSpiDecoder : public QObject {
    Q_OBJECT
private slots:
    void decodesOneByte_data();
    void decodesOneByte();
    void messagesOfOneClick_data();
    void messagesOfOneClick();
    void startPositionOfEachMark_data();
    void startPositionOfEachMark();
    void byteInEachForm_data();
    void byteInEachForm();
};

void TestSpiDecoder::decodesOneByte_data()
{
    QTest::addColumn<ViewedCapture>("state");
    QTest::addColumn<int>("start");
    QTest::addColumn<SpiMasks>("masks");
    QTest::addColumn<QString>("result");

    // spiByte takes the MISO bits first and the MOSI bits second.
    const SpiLines byte = spiByte(QStringLiteral("10110010"), QStringLiteral("11100100"));
    const SpiLines mosiHigh = spiByte(QStringLiteral("00000000"), QStringLiteral("11111111"));
    // "In" is MISO as read and "Out" is MOSI with each bit inverted: 11100100 becomes 00011011.
    const QString expected = QStringLiteral("In: 10110010 Out: 00011011");

    QTest::newRow("MISO as read, MOSI inverted, first bit leftmost") << spiCapture(byte) << 0 << allLines << expected;
    QTest::newRow("MISO not chosen reads eight 0") << spiCapture(byte) << 0 << SpiMasks{allLines.sck, allLines.mosi, 0}
                                                   << QStringLiteral("In: 00000000 Out: 00011011");
    // A line that is not chosen reads as 0. The inversion of MOSI turns that into eight 1, while
    // MISO in the row above stays at eight 0.
    QTest::newRow("MOSI not chosen reads eight 1") << spiCapture(byte) << 0 << SpiMasks{allLines.sck, 0, allLines.miso}
                                                   << QStringLiteral("In: 10110010 Out: 11111111");
    QTest::newRow("MOSI high in all low clock phases gives 00000000")
        << spiCapture(mosiHigh) << 0 << allLines << QStringLiteral("In: 00000000 Out: 00000000");
    // A start in the high phase of the first period must still give all eight bits. If the decoder
    // waited for the next low phase, it would lose the first bit and run out of clock periods. The
    // next row does the same from the last high sample.
    QTest::newRow("clock high at the start mark: first bit from that sample")
        << spiCapture(byte) << 2 << allLines << expected;
    QTest::newRow("clock high at the last sample of its phase") << spiCapture(byte) << 3 << allLines << expected;

    QTest::newRow("no clock channel chosen")
        << spiCapture(byte) << 0 << SpiMasks{0, allLines.mosi, allLines.miso} << noClock;
    // There is no partial result: with only seven periods the answer is the message alone, without
    // the bits read so far.
    QTest::newRow("seven clock periods before the end")
        << spiCapture(firstPeriods(byte, 7)) << 0 << allLines << endReached;
    QTest::newRow("clock edges beyond the last sample are not used")
        << spiCapture(firstPeriods(byte, 7), 200) << 0 << allLines << endReached;
    // Eight periods take 32 samples. Keeping 31 cuts the last high phase short, so the eighth
    // period never completes.
    QTest::newRow("the clock stays high at the end")
        << spiCapture({byte.sck.left(31), byte.mosi.left(31), byte.miso.left(31)}) << 0 << allLines << endReached;
    // Neither a start index far past the end nor an empty capture, in the next row, may lead to a
    // read outside the samples. Both give the same message as a clock that ends too early.
    QTest::newRow("a start beyond the capture") << spiCapture(byte) << 32767 << allLines << endReached;
    QTest::newRow("no capture yet") << ViewedCapture{} << 0 << allLines << endReached;
}

void TestSpiDecoder::decodesOneByte()
{
    QFETCH(ViewedCapture, state);
    QFETCH(int, start);
    QFETCH(SpiMasks, masks);
    QFETCH(QString, result);

    QCOMPARE(decodeSpiByte(state.capture, start, masks), result);
}

void TestSpiDecoder::messagesOfOneClick_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<SpiMasks>("masks");
    QTest::addColumn<QStringList>("messages");

    const QString masksShown = QStringLiteral("SCK: 4 MOSI: 2 Miso: 1");
    const QString byte = QStringLiteral("In: 10110010 Out: 00011011");
    // Only mode 0 goes on to decode a byte. Modes 1 to 3 stop after the mask line.
    QTest::newRow("mode 0: masks, then the byte") << 0 << allLines << QStringList{masksShown, byte};
    QTest::newRow("mode 1: only the masks") << 1 << allLines << QStringList{masksShown};
    QTest::newRow("mode 2: only the masks") << 2 << allLines << QStringList{masksShown};
    QTest::newRow("mode 3: only the masks") << 3 << allLines << QStringList{masksShown};
    // An error takes the place of the byte and does not suppress the mask line, so the list still
    // has two entries.
    QTest::newRow("all lines at '-' show mask 0 three times")
        << 0 << SpiMasks{} << QStringList{QStringLiteral("SCK: 0 MOSI: 0 Miso: 0"), noClock};
    // Channel n gives the mask 1 << n, so 7 becomes 128 and 6 becomes 64, and the channel -1
    // becomes 0. Mode 3 keeps the list to the one line under test.
    QTest::newRow("masks of the highest channel")
        << 3 << SpiMasks{spiChannelMask(7), spiChannelMask(6), spiChannelMask(-1)}
        << QStringList{QStringLiteral("SCK: 128 MOSI: 64 Miso: 0")};
}

void TestSpiDecoder::messagesOfOneClick()
{
    QFETCH(int, mode);
    QFETCH(SpiMasks, masks);
    QFETCH(QStringList, messages);

    const ViewedCapture state = spiCapture(spiByte(QStringLiteral("10110010"), QStringLiteral("11100100")));
    // The marker positions are passed along, but with the start mark Trigger the byte is read from
    // the capture's trigger position.
    QCOMPARE(decodeSpi(state.capture, {state.view.Marker1_Pos, state.view.Marker2_Pos},
                       SpiRequest{SpiStartMark::Trigger, mode, masks}),
             messages);
}

void TestSpiDecoder::startPositionOfEachMark_data()
{
    QTest::addColumn<SpiStartMark>("mark");
    QTest::addColumn<int>("position");
    QTest::newRow("T starts at the trigger") << SpiStartMark::Trigger << 100;
    QTest::newRow("M1 starts at marker 1") << SpiStartMark::Marker1 << 200;
    QTest::newRow("M2 starts at marker 2") << SpiStartMark::Marker2 << 300;
}

void TestSpiDecoder::startPositionOfEachMark()
{
    QFETCH(SpiStartMark, mark);
    QFETCH(int, position);

    // Three different positions make a mix-up of the marks visible. The trigger position belongs
    // to the capture, the two markers to the view.
    ViewedCapture state;
    state.capture.Trigger_Pos = 100;
    state.view.Marker1_Pos = 200;
    state.view.Marker2_Pos = 300;
    QCOMPARE(spiStartPosition(state.capture, {state.view.Marker1_Pos, state.view.Marker2_Pos}, mark), position);
}

void TestSpiDecoder::byteInEachForm_data()
{
    QTest::addColumn<SpiNumberFormat>("format");
    QTest::addColumn<QString>("result");

    // MISO 10110010 as read, MOSI 11100100 shown inverted as 00011011: the
    // other forms write the numbers these digits stand for.
    QTest::newRow("Binär: the digits") << SpiNumberFormat::Binary << QStringLiteral("In: 10110010 Out: 00011011");
    QTest::newRow("Hex: $ and two digits") << SpiNumberFormat::Hex << QStringLiteral("In: $B2 Out: $1B");
    QTest::newRow("Dezimal: without leading zeros") << SpiNumberFormat::Decimal << QStringLiteral("In: 178 Out: 27");
}

void TestSpiDecoder::byteInEachForm()
{
    QFETCH(SpiNumberFormat, format);
    QFETCH(QString, result);

    const ViewedCapture state = spiCapture(spiByte(QStringLiteral("10110010"), QStringLiteral("11100100")));
    // The number format is not among these three values and keeps its default until the next line
    // sets it. messagesOfOneClick relies on that default, which writes the binary digits.
    SpiRequest request{SpiStartMark::Trigger, 0, allLines};
    request.format = format;
    QCOMPARE(decodeSpi(state.capture, {state.view.Marker1_Pos, state.view.Marker2_Pos}, request),
             (QStringList{QStringLiteral("SCK: 4 MOSI: 2 Miso: 1"), result}));
}

QTEST_APPLESS_MAIN(TestSpiDecoder)
#include "tst_spidecoder.moc"
