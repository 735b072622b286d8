/*
 * Checks that sampled SCL and SDA lines are turned into the right I²C events at the right samples.
 * The input is the virtual module's bus signal, partly with single samples flipped or with its
 * start or end cut off. Decoded words are turned into short texts in sigrok's wording, which serve
 * both for the hand-written lists and for the comparison with sigrok's own decoder. Flipped
 * samples tell a harmless change of SDA while the clock is low from one that counts as a start or
 * stop while it is high.
 */
#include "BusSignals.h"
#include "SigrokOracle.h"
#include "decode/I2cDecoder.h"

#include <I2cBus.h>

#include <QTest>

// A whole capture is one cell of the test data, so the vector type has to be registered for
// QVariant.
Q_DECLARE_METATYPE(std::vector<uint8_t>)

namespace {

/// The virtual module's bus with --i2c.
constexpr I2cOptions moduleBus{4, 5};

// Works on its own copy of the samples, so calls can be nested to place several glitches. The
// index is not checked and must lie inside the capture.
std::vector<uint8_t> withSdaFlipped(std::vector<uint8_t> samples, int index)
{
    // Each sample is a byte with one bit per channel; with sda on channel 5 the mask is 0x20. XOR
    // turns a high sample low and a low one high.
    samples[static_cast<size_t>(index)] ^= 1 << moduleBus.sda;
    return samples;
}

/// An event named as sigrok names it: "Start", "Start repeat", "Address write:
/// 50", "Data read: 42", "ACK", "NACK", "Stop"; a byte cut short ends in
/// "unvollständig" instead of its value.
QString eventText(const DecodedWord& word)
{
    const QString direction = word.read ? QStringLiteral("read") : QStringLiteral("write");
    // toUpper() belongs to the number branch alone: 0xa5 becomes "A5", and 0 is padded to "00".
    // The text for a cut byte keeps its lower case.
    const QString value = word.errors.testFlag(WordError::Incomplete)
                              ? QStringLiteral("unvollständig")
                              : QStringLiteral("%1").arg(word.value, 2, 16, QLatin1Char('0')).toUpper();
    // Without a default branch, compilers can warn when a new event is not handled here. None
    // leaves the switch and gives an empty text.
    switch (word.event) {
    case I2cEvent::Start:
        return QStringLiteral("Start");
    case I2cEvent::RepeatedStart:
        return QStringLiteral("Start repeat");
    case I2cEvent::Address:
        return QStringLiteral("Address ") + direction + QStringLiteral(": ") + value;
    case I2cEvent::Data:
        return QStringLiteral("Data ") + direction + QStringLiteral(": ") + value;
    case I2cEvent::Ack:
        return QStringLiteral("ACK");
    case I2cEvent::Nack:
        return QStringLiteral("NACK");
    case I2cEvent::Stop:
        return QStringLiteral("Stop");
    case I2cEvent::None:
        break;
    }
    return {};
}

QStringList eventTexts(const std::vector<DecodedWord>& words)
{
    QStringList texts;
    for (const DecodedWord& word : words)
        texts << eventText(word);
    return texts;
}

/// The transfers the virtual module's bus carries in one round.
const QStringList moduleTransfers{"Start",
                                  "Address write: 50",
                                  "ACK",
                                  "Data write: 00",
                                  "ACK",
                                  "Data write: 10",
                                  "ACK",
                                  "Start repeat",
                                  "Address read: 50",
                                  "ACK",
                                  "Data read: 42",
                                  "ACK",
                                  "Data read: 43",
                                  "NACK",
                                  "Stop",
                                  "Start",
                                  "Address write: 23",
                                  "NACK",
                                  "Stop",
                                  "Start",
                                  "Address write: 50",
                                  "ACK",
                                  "Data write: 20",
                                  "ACK",
                                  "Data write: A5",
                                  "ACK",
                                  "Data write: 5A",
                                  "ACK",
                                  "Stop"};

}  // namespace

/// The events of an I²C bus: starts, addresses, data, ACKs, stops, cut bytes.
class TestI2cDecoder : public QObject {
    Q_OBJECT
private slots:
    void decodesTheBusEvents_data();
    void decodesTheBusEvents();
    void eventsKeepTheirSamples();
    void agreesWithSigrok_data();
    void agreesWithSigrok();
};

// The row that cuts the address short has samples 0 to 128, so bits are read at 80, 96, 112 and
// 128 and the byte stops after four. In the last row no start came before sample 100, so the bits
// up to 516 yield nothing, and the repeated start there counts as a plain one.
void TestI2cDecoder::decodesTheBusEvents_data()
{
    QTest::addColumn<std::vector<uint8_t>>("samples");
    QTest::addColumn<QStringList>("events");

    const auto round = static_cast<int>(vmodule::i2cCycleSamples());
    QTest::newRow("virtual module: one round of its transfers") << moduleSignals(0, round, true) << moduleTransfers;
    // The first address bit is read at sample 80, one every 16 samples.
    QTest::newRow("the capture's end cuts the address short")
        << moduleSignals(0, 80 + 3 * 16 + 1, true) << QStringList{"Start", "Address write: unvollständig"};
    // Sample 74 lies between the start at 68 and the first address bit at 80. SDA is back in place
    // before that bit is read, and its two edges fall while the clock is low.
    QTest::newRow("a one-sample SDA glitch while SCL is low changes nothing")
        << withSdaFlipped(moduleSignals(0, round, true), 74) << moduleTransfers;
    // The first five events come before the glitch. Its falling edge interrupts the byte "10" and
    // reads as a repeated start, its rising edge as a stop. The real repeated start then follows a
    // stop and is a plain "Start"; mid(8) resumes with the address after it.
    QStringList cut = moduleTransfers.mid(0, 5);
    cut << "Data write: unvollständig"
        << "Start repeat"
        << "Stop"
        << "Start" << moduleTransfers.mid(8);
    QTest::newRow("a one-sample SDA glitch while SCL is high is a start and a stop")
        << withSdaFlipped(moduleSignals(0, round, true), 418) << cut;
    // From sample number 100 on: the first transfer's bits, then its repeated start at 516.
    QTest::newRow("before the first start the bus is not followed")
        << moduleSignals(100, 516 - 100 + 1, true) << QStringList{"Start"};
}

void TestI2cDecoder::decodesTheBusEvents()
{
    QFETCH(std::vector<uint8_t>, samples);
    QFETCH(QStringList, events);

    // Brings the words into one list of texts, so a missing, extra or swapped event shows as a
    // difference.
    QCOMPARE(eventTexts(decodeI2c({samples, 1000, 0}, moduleBus)), events);
}

void TestI2cDecoder::eventsKeepTheirSamples()
{
    // Samples 0 to 239 end just before the data byte's second bit would be read at 240, so that
    // byte holds a single bit.
    const std::vector<uint8_t> samples = moduleSignals(0, 240, true);
    const std::vector<DecodedWord> words = decodeI2c({samples, 1000, 0}, moduleBus);
    // The count is checked first because the indexes below would run past the end of a shorter
    // list.
    QCOMPARE(words.size(), size_t(4));
    // SDA falls at 68 while SCL is high; the address bits are read from 80 to
    // 192, its ACK at 208, the data byte's first bit at 224.
    QCOMPARE(std::pair(words[0].first, words[0].last), std::pair(68, 68));
    // Eight bits, 16 samples apart: 80 + 7 * 16 = 192. The word spans from its first to its last
    // read bit.
    QCOMPARE(std::pair(words[1].first, words[1].last), std::pair(80, 192));
    QCOMPARE(std::pair(words[2].first, words[2].last), std::pair(208, 208));
    // A cut byte reaches to the capture's last sample, 239, and not just to its last read bit at
    // 224.
    QCOMPARE(std::pair(words[3].first, words[3].last), std::pair(224, 239));
    QVERIFY(words[3].errors.testFlag(WordError::Incomplete));
}

void TestI2cDecoder::agreesWithSigrok_data()
{
    QTest::addColumn<std::vector<uint8_t>>("samples");

    QTest::newRow("virtual module, two rounds") << moduleSignals(0, 4000, true);
    QTest::newRow("virtual module from within a transfer") << moduleSignals(500, 4000, true);
    QTest::newRow("virtual module cut off within a byte") << moduleSignals(0, 3000 + 7, true);
    QTest::newRow("one-sample SDA glitches while SCL is low")
        << withSdaFlipped(withSdaFlipped(moduleSignals(0, 4000, true), 74), 2000);
}

// Each event is compared as sample number plus text, for instance "68 Start", so a right event at
// the wrong place fails too.
void TestI2cDecoder::agreesWithSigrok()
{
    QFETCH(std::vector<uint8_t>, samples);

    QStringList events;
    for (const DecodedWord& word : decodeI2c({samples, 1000, 0}, moduleBus)) {
        // Bytes cut short are left out, since their text is this test's own wording and can't
        // match an annotation.
        if (!word.errors.testFlag(WordError::Incomplete))
            events << QStringLiteral("%1 ").arg(word.first) + eventText(word);
    }
    // Without this, two empty lists would count as agreement.
    QVERIFY(!events.isEmpty());

    // The sample rate of 1000000 per second matches the 1000 ns period given to decodeI2c(). The
    // channels come from moduleBus as well, so both decoders look at the same lines.
    const SigrokResult sigrok = sigrokDecode(
        samples, 1'000'000, QStringLiteral("i2c:scl=%1:sda=%2").arg(moduleBus.scl).arg(moduleBus.sda),
        QStringLiteral("start:repeat-start:stop:ack:nack:address-read:address-write:data-read:data-write"));
    // An error from the sigrok run is reported with its text here, before the lists are compared
    // and the cause is lost in a plain mismatch.
    QVERIFY2(sigrok.error.isEmpty(), qPrintable(sigrok.error));
    QStringList sigrokEvents;
    for (const SigrokAnnotation& annotation : sigrok.annotations) {
        // The R/W bit has an annotation of its own; it is part of our address.
        if (annotation.text != QLatin1String("Read") && annotation.text != QLatin1String("Write"))
            sigrokEvents << QStringLiteral("%1 ").arg(annotation.first) + annotation.text;
    }
    QCOMPARE(events, sigrokEvents);
}

QTEST_APPLESS_MAIN(TestI2cDecoder)
#include "tst_i2cdecoder.moc"
