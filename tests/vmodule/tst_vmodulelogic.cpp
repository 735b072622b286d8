/*
 * Checks the virtual module's logic in one process, without a terminal or real waiting. Some tests
 * call the building blocks directly: the trigger search, the transfers, the signals, the capture
 * variations, the option parser and the byte pacer. The others talk to a ModuleSession through the
 * Session helper: bytes written go to receive(), and take() removes pending output and reports it
 * as sent, which lets the session go on. Time is a value passed in, so delays are tested by naming
 * a later moment.
 */
#include "BytePacer.h"
#include "CaptureBuilder.h"
#include "CaptureVariation.h"
#include "CommandFrame.h"
#include "I2cBus.h"
#include "ModuleOptions.h"
#include "ModuleSession.h"
#include "ModuleTestValues.h"
#include "SyntheticSignals.h"

#include <QtTest>

using namespace vmodule;

namespace {

using Clock = ModuleSession::Clock;

// Makes a copy, so the bytes stay valid when the session later drops or refills the output the
// span points into.
QByteArray bytesOf(std::span<const uint8_t> bytes)
{
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

/// A session fed and drained by hand; time stands still.
struct Session {
    explicit Session(const QStringList& arguments)
        : options(moduleOptions(arguments))
        , session(options)
    {
    }

    void write(const QByteArray& bytes)
    {
        // Bytes go in one at a time, as from a line, so one call may hold a frame followed by "*".
        for (const char byte : bytes)
            session.receive(uint8_t(byte), now);
    }

    /// Takes up to `count` bytes of what the module offers, as if they went out.
    QByteArray take(size_t count = SIZE_MAX)
    {
        const std::span<const uint8_t> pending = session.pendingOutput();
        // Copied before sent() is called, since sent() may change the output behind the span. A
        // count above what is pending takes everything; take(100) of a 4096-byte transfer leaves
        // 3996 bytes.
        const QByteArray taken = bytesOf(pending.first(std::min(count, pending.size())));
        session.sent(size_t(taken.size()));
        return taken;
    }

    // Must stay declared before session: members are initialised in declaration order, and session
    // is constructed from these options.
    ModuleOptions options;
    ModuleSession session;
    // Fixed at construction and passed with every byte, so deadlines can be compared exactly with
    // now plus a delay.
    Clock::time_point now = Clock::now();
};

QByteArray captureFrame(uint8_t pattern, uint8_t mask, uint8_t pretriggerCode)
{
    // The zeros are appended as single characters because a zero inside a plain string literal
    // would end the QByteArray there. The result has seven bytes: code, pattern, mask, sample time
    // 0, pretrigger code and two zeros.
    return QByteArray("\x0B") + char(pattern) + char(mask) + '\0' + char(pretriggerCode) + '\0' + '\0';
}

// The length is given because the frame begins with a zero byte; without it the array would be
// empty.
const QByteArray identifyFrame("\0\0\0\0\x08\0\0", 7);

// The same fields as captureFrame, for the tests that call makeCapture and variedRanges without a
// session.
CommandFrame commandFrame(uint8_t pattern, uint8_t mask, uint8_t pretriggerCode)
{
    return {Protocol::Capture, pattern, mask, 0, pretriggerCode, 0, 0};
}

/// The whole bytes on MOSI as a mode-0 receiver reads them, each with the
/// index of its first rising clock edge: a byte begins with the first rise
/// after the idle gap.
QList<QPair<int, int>> mosiBytes(const std::vector<uint8_t>& samples)
{
    QList<QPair<int, int>> bytes;
    // Stays -1 until an idle gap is seen, because a capture may begin in the middle of a byte and
    // its remaining bits must not be taken for a whole one.
    int bits = -1;  // no byte begun
    int value = 0;
    int firstRise = 0;
    int lowSince = 0;
    for (int i = 1; i < int(samples.size()); ++i) {
        const bool clock = samples[size_t(i)] & 4;
        const bool before = samples[size_t(i) - 1] & 4;
        // Remembers where the clock fell; the length of this low stretch is what tells a gap
        // between bytes from the low half of a bit.
        if (!clock && before)
            lowSince = i;
        // From here on only rising edges count.
        if (!clock || before)
            continue;
        // A gap restarts the byte even if fewer than eight bits were read, so one damaged byte
        // does not shift those after it.
        if (i - lowSince > int(SpiGapSamples)) {
            bits = 0;
            value = 0;
            firstRise = i;
        }
        if (bits < 0)
            continue;
        // The shift binds more tightly than the or: with value 5 (binary 101) and MOSI high the
        // result is 11 (binary 1011). MOSI is channel 1, hence the shift by one.
        value = value << 1 | (samples[size_t(i)] >> 1 & 1);
        // After the eighth bit the receiver waits for the next gap. A byte cut off by the end of
        // the capture is never appended.
        if (++bits == 8) {
            bytes.append({firstRise, value});
            bits = -1;
        }
    }
    return bytes;
}

}  // namespace

/// The module's signals, trigger search, transfers and conversation, without a terminal.
class TestVmoduleLogic : public QObject {
    Q_OBJECT

private slots:
    void everyPatternOfHighLowAndDontCareTriggers_data()
    {
        QTest::addColumn<int>("triggerIndex");
        QTest::newRow("no pretrigger") << 0;
        QTest::newRow("50 % of 4000 samples") << 2000;
        QTest::newRow("87,5 % of 32000 samples") << 28000;
    }

    void everyPatternOfHighLowAndDontCareTriggers()
    {
        QFETCH(int, triggerIndex);
        // 6561 is 3 to the power of 8, one round for each combination of three states on eight
        // channels.
        for (int choice = 0; choice < 6561; ++choice) {
            // Channel n gets digit n of `choice` in base 3: 0 X, 1 H, 2 L.
            uint8_t pattern = 0;
            uint8_t mask = 0;
            // A don't-care channel has its bit set in both pattern and mask, a high one only in
            // pattern, a low one in neither. Choice 5 has the digits 2 and 1 and then zeros:
            // channel 0 low, channel 1 high, the others don't care, so pattern is 0xFE and mask
            // 0xFC.
            for (int channel = 0, rest = choice; channel < 8; ++channel, rest /= 3) {
                if (rest % 3 != 2)
                    pattern |= uint8_t(1u << channel);
                if (rest % 3 == 0)
                    mask |= uint8_t(1u << channel);
            }
            const std::optional<uint64_t> trigger = findTrigger(pattern, mask, triggerIndex);
            const QByteArray what = QByteArray::number(pattern) + '/' + QByteArray::number(mask);
            QVERIFY2(trigger, what.constData());
            // triggerIndex samples have to lie before the trigger in the capture, so an earlier
            // match is of no use.
            QVERIFY2(*trigger >= uint64_t(triggerIndex), what.constData());
            // Bounds the search: a condition must be met within two signal cycles after the
            // earliest allowed position.
            QVERIFY2(*trigger <= uint64_t(triggerIndex) + 2 * SignalCycleSamples, what.constData());
            QVERIFY2(meetsTrigger(syntheticSample(*trigger), pattern, mask), what.constData());
            // The trigger is the sample at which the condition becomes true, so the one before
            // must not meet it. With mask 0xFF every sample meets it, and there is no such change
            // to look for.
            if (mask != 0xFF)
                QVERIFY2(!meetsTrigger(syntheticSample(*trigger - 1), pattern, mask), what.constData());
        }
    }

    void everySampleMeetsAnAllDontCareTrigger()
    {
        QCOMPARE(findTrigger(0xFF, 0xFF, 0), std::optional<uint64_t>(0));
        QCOMPARE(findTrigger(0xFF, 0xFF, 3500), std::optional<uint64_t>(3500));
    }

    // A don't-care channel still needs its bit set in the pattern. With pattern 0x7F and mask
    // 0xFF, channel 7 is don't care but its pattern bit is 0, so the search has to give up with
    // nullopt instead of running on.
    void aConditionNoSampleMeetsNeverTriggers_data()
    {
        QTest::addColumn<int>("pattern");
        QTest::addColumn<int>("mask");
        QTest::newRow("a don't-care bit that the pattern lacks") << 0x00 << 0x01;
        QTest::newRow("all channels don't care, pattern not 255") << 0x7F << 0xFF;
    }

    void aConditionNoSampleMeetsNeverTriggers()
    {
        QFETCH(int, pattern);
        QFETCH(int, mask);
        QCOMPARE(findTrigger(uint8_t(pattern), uint8_t(mask), 1000), std::nullopt);
    }

    // The code counts eighths of the capture that follow the trigger, so the index is samples * (8
    // - code) / 8: code 1 of 32000 gives 28000. Codes outside 1 to 8 are limited first, so 200
    // gives index 0 and not a negative one.
    void triggerIndexFollowsThePretriggerCode_data()
    {
        QTest::addColumn<int>("samples");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("index");
        QTest::newRow("code 8: no pretrigger") << 4000 << 8 << 0;
        QTest::newRow("code 4: half of the capture before the trigger") << 8000 << 4 << 4000;
        QTest::newRow("code 1: 87,5 % of 32000") << 32000 << 1 << 28000;
        QTest::newRow("code 0 is held at 1") << 8000 << 0 << 7000;
        QTest::newRow("code 200 is held at 8") << 8000 << 200 << 0;
    }

    void triggerIndexFollowsThePretriggerCode()
    {
        QFETCH(int, samples);
        QFETCH(int, code);
        QFETCH(int, index);
        QCOMPARE(triggerIndex(samples, uint8_t(code)), index);
    }

    void transfersHoldHeaderSamplesAndFiller_data()
    {
        QTest::addColumn<QString>("memory");
        QTest::addColumn<int>("transfers");
        QTest::addColumn<int>("transferBytes");
        QTest::newRow("4k") << "4k" << 1 << 4096;
        QTest::newRow("8k") << "8k" << 1 << 8192;
        QTest::newRow("16k") << "16k" << 1 << 16384;
        QTest::newRow("32k in two halves") << "32k" << 2 << 16384;
    }

    void transfersHoldHeaderSamplesAndFiller()
    {
        QFETCH(QString, memory);
        QFETCH(int, transfers);
        QFETCH(int, transferBytes);
        const MemoryVariant& variant = *findMemoryVariant(memory.toStdString());
        const std::vector<uint8_t> samples = testPatternSamples(variant.samples);

        const std::vector<std::vector<uint8_t>> sent = captureTransfers(samples, variant);
        QCOMPARE(int(sent.size()), transfers);
        // The checks run on the transfers joined together, because the header comes once, at the
        // very start, and the 32k samples continue across the border between the halves.
        std::vector<uint8_t> joined;
        for (const std::vector<uint8_t>& transfer : sent) {
            QCOMPARE(int(transfer.size()), transferBytes);
            joined.insert(joined.end(), transfer.begin(), transfer.end());
        }
        QVERIFY(std::all_of(joined.begin(), joined.begin() + TransferHeaderBytes, [](uint8_t b) { return b == 0; }));
        QVERIFY(std::equal(samples.begin(), samples.end(), joined.begin() + TransferHeaderBytes));
        // The space after the samples is filled with copies of the last sample.
        QVERIFY(std::all_of(joined.begin() + TransferHeaderBytes + variant.samples, joined.end(),
                            [&](uint8_t b) { return b == samples.back(); }));
    }

    void spiLinesCarryTheDocumentedBytes()
    {
        // A mode-0 receiver: data bits taken at the rising clock edge, most
        // significant first. The program's decoder reads MOSI where the clock
        // has fallen again, so the data must still hold there.
        const auto line = [](uint64_t t, int channel) { return (syntheticSample(t) >> channel) & 1; };
        std::vector<uint8_t> mosi, miso;
        int bits = 0;
        uint8_t mosiByte = 0, misoByte = 0;
        // Starts at 1 because each step looks at t - 1 to find an edge.
        for (uint64_t t = 1; t < SpiMosiBytes.size() * SpiSlotSamples; ++t) {
            if (line(t, 2) && !line(t - 1, 2)) {
                // The cast drops the bits shifted out at the top, so after eight edges nothing of
                // the previous byte is left and the values need no reset.
                mosiByte = uint8_t(mosiByte << 1 | line(t, 1));
                misoByte = uint8_t(misoByte << 1 | line(t, 0));
                ++bits;
            }
            // A falling clock edge: MOSI must be the same just before and just after it.
            if (!line(t, 2) && line(t - 1, 2))
                QCOMPARE(line(t, 1), line(t - 1, 1));
            if (bits == 8) {
                mosi.push_back(mosiByte);
                miso.push_back(misoByte);
                bits = 0;
            }
        }
        QCOMPARE(mosi, std::vector<uint8_t>(SpiMosiBytes.begin(), SpiMosiBytes.end()));
        QCOMPARE(miso, std::vector<uint8_t>(SpiMisoBytes.begin(), SpiMisoBytes.end()));
    }

    void serialLineCarriesTheDocumentedText()
    {
        // A UART receiver sampling the middle of each bit of every character.
        const auto level = [](uint64_t characterStart, uint64_t bit) {
            // Channel 3, read half a bit after the start of the given bit. Slot 0 is the start
            // bit, slots 1 to 8 are the data and slot 9 is the stop bit.
            return (syntheticSample(characterStart + bit * UartBitSamples + UartBitSamples / 2) >> 3) & 1;
        };
        std::string text;
        // One character begins at each counter step, so the text is read with a fixed stride and
        // no search for start bits.
        for (uint64_t start = 0; start < UartText.size() * CounterStepSamples; start += CounterStepSamples) {
            QCOMPARE(level(start, 0), 0);  // start bit
            // Data bits come least significant first: for 0x41 the slots 1 and 7 are high, which
            // sets bits 0 and 6.
            uint8_t character = 0;
            for (uint64_t bit = 0; bit < 8; ++bit)
                character |= uint8_t(level(start, 1 + bit) << bit);
            QCOMPARE(level(start, 9), 1);  // stop bit
            text += char(character);
        }
        QCOMPARE(text, std::string(UartText));
    }

    void optionsWithWrongValuesAreRefused_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("a clock of 60 MHz") << QStringList{"--clock", "60"};
        QTest::newRow("64k of memory") << QStringList{"--memory", "64k"};
        QTest::newRow("a version of four characters") << QStringList{"--hw", "1.20"};
        QTest::newRow("input 8") << QStringList{"--fail-input-test", "8"};
        QTest::newRow("a baud rate with letters") << QStringList{"--baud", "9600x"};
        QTest::newRow("an option without its value") << QStringList{"--log"};
        QTest::newRow("an unknown option") << QStringList{"--colour"};
        QTest::newRow("a fault of no known kind") << QStringList{"--fault", "slow:capture"};
        QTest::newRow("a fault in no known phase") << QStringList{"--fault", "short:reset"};
        QTest::newRow("a fault's occurrence with letters") << QStringList{"--fault", "short:capture:2x"};
        QTest::newRow("late bytes of an identify reply") << QStringList{"--fault", "late:identify"};
        QTest::newRow("a crossing Stop outside the second half") << QStringList{"--fault", "cross:capture"};
        QTest::newRow("a glitch every 0th capture") << QStringList{"--glitch-every", "0"};
        QTest::newRow("a glitch on channel 8") << QStringList{"--glitch-every", "2:8"};
        QTest::newRow("a glitch no sample wide") << QStringList{"--glitch-every", "2:1:0:0"};
        QTest::newRow("a glitch with an empty field") << QStringList{"--glitch-every", "2::5"};
        QTest::newRow("a glitch with a field too many") << QStringList{"--glitch-every", "2:1:5:1:9"};
        QTest::newRow("a channel stuck at level 2") << QStringList{"--stuck-every", "3:1:2"};
        QTest::newRow("an SPI byte of 256") << QStringList{"--spi-change-every", "2:0:256"};
        QTest::newRow("an SPI byte of three hex digits") << QStringList{"--spi-change-every", "2:0:0x1FF"};
        QTest::newRow("an SPI byte in hex without digits") << QStringList{"--spi-change-every", "2:0:0x"};
        QTest::newRow("vanishing at capture 0") << QStringList{"--vanish-at", "0"};
        QTest::newRow("reappearing before vanishing") << QStringList{"--vanish-at", "3:-5"};
        QTest::newRow("a log limit below one line's worth of lines") << QStringList{"--log-limit", "10"};
    }

    void optionsWithWrongValuesAreRefused()
    {
        QFETCH(QStringList, arguments);
        std::vector<std::string> list;
        for (const QString& argument : arguments)
            list.push_back(argument.toStdString());
        // The parser is called directly because the moduleOptions helper would end the whole test
        // program on wrong arguments. A refusal means that no options are returned and that an
        // error text says why.
        const ParsedOptions parsed = parseModuleOptions(list);
        QVERIFY(!parsed.options);
        QVERIFY(!parsed.error.empty());
    }

    void theI2cOptionPutsTheBusOnChannels4And5()
    {
        // All channels don't care, no pretrigger: the capture begins at sample number 0.
        Session module({"--memory", "4k", "--i2c"});
        module.write(captureFrame(0xFF, 0xFF, 8));
        const QByteArray transfer = module.take();
        QCOMPARE(transfer.size(), 4096);
        // As the capture starts at sample number 0, the index in the transfer after its header is
        // also the sample number to compare with.
        for (int i = 0; i < 4000; ++i) {
            const auto sample = uint8_t(transfer[TransferHeaderBytes + i]);
            const I2cLines bus = i2cLines(uint64_t(i));
            // 0xCF leaves out bits 4 and 5, the two bus lines; the other six channels must carry
            // the usual signals.
            QCOMPARE(sample & 0xCF, syntheticSample(uint64_t(i)) & 0xCF);
            QCOMPARE(bool(sample & 0x10), bus.scl);
            QCOMPARE(bool(sample & 0x20), bus.sda);
        }
    }

    void stopWhileACaptureIsSentDropsTheRest()
    {
        Session module({"--memory", "4k"});
        module.write(captureFrame(0xFF, 0xFF, 8));
        // Leaves 3996 bytes unsent, so the Stop arrives in the middle of the transfer.
        QCOMPARE(module.take(100).size(), 100);
        module.write("*");
        QVERIFY(module.session.pendingOutput().empty());
        // An answer to this frame shows that the session is idle again and took no leftover state
        // from the dropped capture.
        module.write(identifyFrame);
        QVERIFY(module.take().startsWith("Quennix "));
    }

    void betweenTheHalvesOnlyStopCounts()
    {
        Session module({"--memory", "32k"});
        module.write(captureFrame(0xFF, 0xFF, 8));
        QCOMPARE(module.take().size(), 16384);
        // In this state the seven bytes are discarded: no reply is pending now, and none turns up
        // before the second half below.
        module.write(identifyFrame);
        QVERIFY(module.session.pendingOutput().empty());
        module.write("*");
        QCOMPARE(module.take().size(), 16384);
        module.write("*");  // after the second half the module is idle again
        QVERIFY(module.session.pendingOutput().empty());
        module.write(identifyFrame);
        QVERIFY(module.take().startsWith("Quennix "));
    }

    void aShortReplyEndsTheCapture()
    {
        Session module({"--memory", "32k", "--short-reply", "300"});
        module.write(captureFrame(0xFF, 0xFF, 8));
        // 300 bytes replace the whole first half, and the capture then counts as finished. The
        // Stop that would otherwise ask for the second half therefore brings nothing.
        QCOMPARE(module.take().size(), 300);
        module.write("*");
        QVERIFY(module.session.pendingOutput().empty());
        module.write(identifyFrame);
        QVERIFY(module.take().startsWith("Quennix "));
    }

    void theModuleVanishesAfterItsCaptureBytes()
    {
        Session module({"--memory", "32k", "--vanish-after", "16400"});
        module.write(captureFrame(0xFF, 0xFF, 8));
        QCOMPARE(module.take().size(), 16384);
        QVERIFY(!module.session.vanished());
        module.write("*");
        // The limit counts capture bytes over both halves: 16400 - 16384 leaves 16 bytes of the
        // second one, and only after these does the module vanish.
        QCOMPARE(module.take().size(), 16);
        QVERIFY(module.session.vanished());
    }

    /// Each fault shapes the reply of its phase: the bytes of the successive
    /// takes, with "*" written between them where the row says so.
    void faultsShapeTheReplyTheyStrike_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<bool>("stopFirst");    // "*" right after the frame
        QTest::addColumn<QList<int>>("takes");  // -1: write "*" here
        const QByteArray capture = captureFrame(0xFF, 0xFF, 8);
        const QByteArray inputTest1("\x01\0\0\x05\x08\0\0", 7);
        // The expected sizes are fractions of whole replies: 27 is half of the 54-byte identify
        // reply, 2048 half of a 4096-byte transfer and 8192 half of a 16384-byte one. An input
        // test replies with 3 bytes.
        QTest::newRow("identify: half, then gone")
            << QStringList{"--fault", "vanish:identify"} << identifyFrame << false << QList<int>{27};
        QTest::newRow("input test 1: noise instead")
            << QStringList{"--fault", "garbage:input1"} << inputTest1 << false << QList<int>{3};
        QTest::newRow("input test 1: a reply and more")
            << QStringList{"--fault", "long:input1"} << inputTest1 << false << QList<int>{3 + 16};
        QTest::newRow("capture: half, then silence, also after Stop")
            << QStringList{"--memory", "4k", "--fault", "short:capture"} << capture << false << QList<int>{2048, -1, 0};
        // The 0 before the Stop matters: the late bytes must not come by themselves, only once the
        // program has given up and written "*".
        QTest::newRow("capture: half, and a piece of the rest after Stop")
            << QStringList{"--memory", "4k", "--fault", "late:capture"} << capture << false
            << QList<int>{2048, 0, -1, 64};
        QTest::newRow("second half: half of it, then silence")
            << QStringList{"--memory", "32k", "--fault", "short:second-half"} << capture << false
            << QList<int>{16384, -1, 8192, -1, 0};
        // The Stop goes in before a single byte was taken. It is kept until the first half is out,
        // so the second follows without another "*", and the next Stop brings nothing.
        QTest::newRow("second half: a Stop crossing the first half's end asks for it")
            << QStringList{"--memory", "32k", "--fault", "cross:second-half"} << capture << true
            << QList<int>{16384, 16384, -1, 0};
        // The number after the phase is the occurrence that is struck. Here only one capture is
        // made, so the fault must not show.
        QTest::newRow("only the second capture: the first is whole")
            << QStringList{"--memory", "4k", "--fault", "short:capture:2"} << capture << false << QList<int>{4096};
    }

    void faultsShapeTheReplyTheyStrike()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, frame);
        QFETCH(bool, stopFirst);
        QFETCH(QList<int>, takes);
        Session module(arguments);
        module.write(frame);
        if (stopFirst)
            module.write("*");
        QList<int> taken;
        for (int take : takes) {
            if (take < 0)
                module.write("*");
            // Each Stop is entered as -1 too, so taken has the same layout as takes and one
            // comparison covers sizes and order.
            taken << (take < 0 ? -1 : int(module.take().size()));
        }
        QCOMPARE(taken, takes);
        // A vanished module cannot answer, so the check for an idle session below is left out for
        // that row.
        const bool vanishes = arguments.contains(QStringLiteral("vanish:identify"));
        QCOMPARE(module.session.vanished(), vanishes);
        if (!vanishes) {
            // The module is idle again.
            module.write(identifyFrame);
            QVERIFY(module.take().startsWith("Quennix "));
        }
    }

    void garbageIsNoReplyTheProgramKnows()
    {
        // 54 bytes is the length of a whole identify reply, so the text search covers as much
        // noise as such a reply would hold.
        const std::vector<uint8_t> noise = lineNoise(54);
        const std::string text(noise.begin(), noise.end());
        QVERIFY(text.find("Quennix") == std::string::npos);
        QVERIFY(noise[0] != 1 && noise[0] != 2);  // no input test's code
    }

    void theLinePacesBytesAtTheBaudRate()
    {
        // 10000 baud: 1000 bytes a second, one every millisecond.
        using std::chrono::milliseconds;
        // The rate is divided by ten because a byte takes ten bits on the line, with its start and
        // stop bit.
        BytePacer pacer(10000);
        const Clock::time_point start = Clock::now();
        QCOMPARE(pacer.allowance(start, 500), size_t(1));
        pacer.sent(1);
        QCOMPARE(pacer.allowance(start + milliseconds(1), 500), size_t(1));
        // By 100 ms, 101 bytes are due, counting the one at the start; one has been sent, so 100
        // remain.
        QCOMPARE(pacer.allowance(start + milliseconds(100), 500), size_t(100));
        pacer.sent(100);
        QCOMPARE(pacer.nextDue(), start + milliseconds(101));
        QCOMPARE(pacer.allowance(start + milliseconds(100), 500), size_t(0));
        // After ten seconds 9900 bytes would be due, but no more than the 500 on offer may be
        // allowed.
        QCOMPARE(pacer.allowance(start + milliseconds(10000), 500), size_t(500));
    }

    void anIdleLineStartsItsNextReplyAtItsPace()
    {
        using std::chrono::seconds;
        BytePacer pacer(10000);
        const Clock::time_point start = Clock::now();
        pacer.idle();
        // The silence must not count as credit. Without idle() the pacer would allow all 500 bytes
        // at once after ten seconds, far faster than the line.
        QCOMPARE(pacer.allowance(start + seconds(10), 500), size_t(1));
    }

    void eachReplyAndTransferIsABurstOfItsOwn()
    {
        Session module({"--memory", "32k"});
        module.write(identifyFrame);
        QCOMPARE(module.session.burstsBegun(), uint64_t(1));
        module.write(captureFrame(0xFF, 0xFF, 8));
        QCOMPARE(module.session.burstsBegun(), uint64_t(1));  // queued behind the reply: the same burst
        // Empties the output; only then does the next reply begin a burst of its own.
        module.take();
        module.write("*");
        QCOMPARE(module.session.burstsBegun(), uint64_t(2));  // the second half, asked for on an idle line
        module.take();
        module.write(captureFrame(0xFF, 0xFF, 8));
        QCOMPARE(module.session.burstsBegun(), uint64_t(3));  // the next capture
    }

    void theTriggerWaitsForItsDelay()
    {
        Session module({"--trigger-delay-ms", "500"});
        module.write(captureFrame(0xFF, 0xFF, 8));
        QVERIFY(module.session.pendingOutput().empty());
        QCOMPARE(module.session.nextDeadline(), std::optional(module.now + std::chrono::milliseconds(500)));
        // The test names the time itself and nothing waits. One millisecond before the deadline no
        // byte may be pending, and at the deadline the whole transfer must be.
        module.session.advance(module.now + std::chrono::milliseconds(499));
        QVERIFY(module.session.pendingOutput().empty());
        module.session.advance(module.now + std::chrono::milliseconds(500));
        QCOMPARE(module.take().size(), 8192);
    }
    // The option reads every:channel:offset:width, and the left-out fields default to channel 7,
    // offset 100 and width 1. A capture is varied when its number is a multiple of every.
    // "3:0:-40:6" thus flips channel 0 in capture 6 from 40 to 35 samples before the trigger.
    void aGlitchFlipsItsChannelForItsWidthFromItsOffset_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("pretriggerCode");
        QTest::addColumn<int>("captureNumber");
        QTest::addColumn<int>("datenOffset");
        QTest::addColumn<QString>("ranges");  ///< relative to the trigger index N, as "channel: first-last"
        QTest::newRow("4k, 50 %, the defaults: channel 7, 100 after the trigger, one sample")
            << QStringList{"--memory", "4k", "--glitch-every", "5"} << 4 << 5 << TransferHeaderBytes << "7: 100-100";
        QTest::newRow("the captures between are unvaried")
            << QStringList{"--memory", "4k", "--glitch-every", "5"} << 4 << 4 << TransferHeaderBytes << "";
        QTest::newRow("every multiple is varied")
            << QStringList{"--memory", "4k", "--glitch-every", "5"} << 4 << 15 << TransferHeaderBytes << "7: 100-100";
        QTest::newRow("8k, 0 %, before the trigger lies before the capture")
            << QStringList{"--glitch-every", "1:2:-30:10"} << 8 << 1 << TransferHeaderBytes << "";
        QTest::newRow("16k, 87,5 %, channel 0, six samples from 40 before the trigger")
            << QStringList{"--memory", "16k", "--glitch-every", "3:0:-40:6"} << 1 << 6 << TransferHeaderBytes
            << "0: -40--35";
        // Code 6 puts the trigger at 8000, so the glitch begins at 31990. Of its 50 samples only
        // ten fit before the end at 32000, and these end 23999 after the trigger.
        QTest::newRow("32k, 25 %, a glitch past the end is cut there")
            << QStringList{"--memory", "32k", "--glitch-every", "2:4:23990:50"} << 6 << 2 << TransferHeaderBytes
            << "4: 23990-23999";
        // The glitches cover 10 to 15 and 13 to 18. Samples 13 to 15 are flipped twice and so are
        // back at their old level, which splits the result into two ranges.
        QTest::newRow("two glitches on one channel cancel where they overlap")
            << QStringList{"--memory", "4k", "--glitch-every", "2:3:10:6", "--glitch-every", "2:3:13:6"} << 4 << 2
            << TransferHeaderBytes << "3: 10-12, 3: 16-18";
        QTest::newRow("glitches on two channels, ordered by channel")
            << QStringList{"--memory", "8k", "--glitch-every", "2:6:5", "--glitch-every", "4:1:-3:2"} << 4 << 4
            << TransferHeaderBytes << "1: -3--2, 6: 5-5";
        // datenOffset is the byte of the transfer at which a view starts. Seven bytes beyond the
        // header moves each position down by 7; in the next row offset 0 includes the header and
        // moves each position up by 20, the header's length.
        QTest::newRow("a view that begins 7 samples later sees it 7 samples earlier")
            << QStringList{"--memory", "4k", "--glitch-every", "1"} << 4 << 1 << TransferHeaderBytes + 7 << "7: 93-93";
        QTest::newRow("a view that begins earlier sees it later")
            << QStringList{"--memory", "4k", "--glitch-every", "1:5:0:3"} << 4 << 1 << 0 << "5: 20-22";
    }

    void aGlitchFlipsItsChannelForItsWidthFromItsOffset()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, pretriggerCode);
        QFETCH(int, captureNumber);
        QFETCH(int, datenOffset);
        QFETCH(QString, ranges);
        const ModuleOptions options = moduleOptions(arguments);
        const int samples = options.memory->samples;
        const int trigger = triggerIndex(samples, uint8_t(pretriggerCode));
        // The minus sign is both separator and sign, so each number takes its own optional one:
        // "-40--35" gives -40 and -35. The anchor at the end keeps the channel number in front out
        // of the match.
        static const QRegularExpression relative(QStringLiteral("(-?\\d+)-(-?\\d+)$"));
        QStringList absolute;
        // Skipping empty parts turns an empty text into no range at all instead of one without
        // numbers.
        for (const QString& range : ranges.split(QStringLiteral(", "), Qt::SkipEmptyParts)) {
            // The rows count from the trigger, variedRanges from the start of the view. At 4k with
            // code 4 the trigger is at 2000, so "7: 100-100" becomes "7: 2100-2100".
            const QRegularExpressionMatch match = relative.match(range);
            absolute << range.left(match.capturedStart())
                            + QStringLiteral("%1-%2")
                                  .arg(trigger + match.captured(1).toInt())
                                  .arg(trigger + match.captured(2).toInt());
        }
        const CommandFrame frame = commandFrame(0xFF, 0xFF, uint8_t(pretriggerCode));
        QCOMPARE(rangesText(variedRanges(options, uint64_t(captureNumber), frame, datenOffset)), absolute.join(", "));
    }

    void aStuckChannelHoldsItsLevelThroughTheCapture_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("channel");
        QTest::addColumn<bool>("high");
        QTest::newRow("4k, the defaults: MISO low")
            << QStringList{"--memory", "4k", "--stuck-every", "2"} << 0 << false;
        QTest::newRow("32k, the clock high") << QStringList{"--memory", "32k", "--stuck-every", "2:4:1"} << 4 << true;
        // The trigger condition below asks for channel 5 high, yet this row holds channel 5 low
        // throughout. A capture must still be made, so the condition applies to the signal before
        // the variation.
        QTest::newRow("16k with the I2C bus, SDA low")
            << QStringList{"--memory", "16k", "--i2c", "--stuck-every", "2:5:0"} << 5 << false;
    }

    void aStuckChannelHoldsItsLevelThroughTheCapture()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, channel);
        QFETCH(bool, high);
        const ModuleOptions options = moduleOptions(arguments);
        const CommandFrame frame = commandFrame(0xFF, 0xDF, 4);  // channel 5 high
        const std::optional<MadeCapture> made = makeCapture(options, 2, frame);
        QVERIFY(made);
        const uint8_t bit = uint8_t(1u << channel);
        std::vector<SampleRange> expected;
        // Builds the expected ranges from the two sample lists: a sample counts as varied only
        // where the unvaried level differs from the stuck one. The other seven channels must be
        // equal everywhere.
        for (int i = 0; i < int(made->samples.size()); ++i) {
            QCOMPARE(made->samples[size_t(i)] & ~bit, made->unvaried[size_t(i)] & ~bit);
            QCOMPARE(bool(made->samples[size_t(i)] & bit), high);
            if (bool(made->unvaried[size_t(i)] & bit) == high)
                continue;
            // Opens an empty range that the line below extends, so neighbouring samples share one
            // range with an exclusive end. Differences at 5, 6 and 9 give 5 to 7 and 9 to 10,
            // shown as 5-6 and 9-9.
            if (expected.empty() || expected.back().end != i)
                expected.push_back({channel, i, i});
            ++expected.back().end;
        }
        // Without this, two empty lists would compare equal and prove nothing.
        QVERIFY(!expected.empty());
        QCOMPARE(rangesText(variedRanges(options, 2, frame)), rangesText(expected));
        // 3 is not a multiple of 2, so this capture keeps its signals.
        QVERIFY(variedRanges(options, 3, frame).empty());
    }

    // The option reads every:byte:value. The byte may be negative to reach back before the
    // trigger, and the value may be decimal or hexadecimal; without one, the byte is replaced by
    // its complement.
    void anSpiByteChangeReplacesOneByteOnMosi_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("pretriggerCode");
        QTest::addColumn<int>("byte");   ///< counted from the first whole byte after the trigger
        QTest::addColumn<int>("value");  ///< -1: the complement of the byte it replaces
        QTest::newRow("4k, 50 %, the defaults: the first byte, complemented")
            << QStringList{"--memory", "4k", "--spi-change-every", "3"} << 4 << 0 << -1;
        QTest::newRow("8k, 12,5 %, the fourth byte becomes 0x00")
            << QStringList{"--memory", "8k", "--spi-change-every", "3:3:0x00"} << 7 << 3 << 0x00;
        QTest::newRow("16k, 87,5 %, the byte before the trigger becomes 66")
            << QStringList{"--memory", "16k", "--spi-change-every", "3:-1:66"} << 1 << -1 << 66;
        QTest::newRow("32k, 25 %, a byte far on becomes 0xFF")
            << QStringList{"--memory", "32k", "--spi-change-every", "3:200:0xff"} << 6 << 200 << 0xFF;
    }

    void anSpiByteChangeReplacesOneByteOnMosi()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, pretriggerCode);
        QFETCH(int, byte);
        QFETCH(int, value);
        const ModuleOptions options = moduleOptions(arguments);
        const CommandFrame frame = commandFrame(0xF7, 0xF7, uint8_t(pretriggerCode));  // the serial line's start bit
        const std::optional<MadeCapture> made = makeCapture(options, 3, frame);
        QVERIFY(made);
        const int trigger = triggerIndex(options.memory->samples, uint8_t(pretriggerCode));

        // Both lists are decoded in the same way, so the same index means the same byte. The clock
        // is not changed, hence the equal length.
        const QList<QPair<int, int>> before = mosiBytes(made->unvaried);
        const QList<QPair<int, int>> after = mosiBytes(made->samples);
        QCOMPARE(after.size(), before.size());
        // The byte's slot begins half a bit before its first rising clock edge.
        const auto firstWhole = std::find_if(before.begin(), before.end(), [&](const QPair<int, int>& decoded) {
            return decoded.first - int(SpiBitSamples / 2) >= trigger;
        });
        // Byte 0 is the first one that starts at or after the trigger, so -1 is the one before it.
        // The check below must come before the list is indexed, since the search may have found
        // nothing.
        const qsizetype changed = (firstWhole - before.begin()) + byte;
        QVERIFY(changed >= 0 && changed < before.size());
        for (qsizetype i = 0; i < before.size(); ++i) {
            // The complement is cut to eight bits because the inversion works on an int: 0x9A
            // becomes 0x65 instead of a negative number.
            const int expected = i != changed ? before[i].second : value >= 0 ? value : ~before[i].second & 0xFF;
            QCOMPARE(after[i].second, expected);
        }
        // Nothing but MOSI differs, and only within that byte's eight bits.
        const std::vector<SampleRange> ranges = variedRanges(options, 3, frame);
        QVERIFY(!ranges.empty());
        const int byteStart = before[changed].first - int(SpiBitSamples / 2);
        for (const SampleRange& range : ranges) {
            QCOMPARE(range.channel, 1);
            QVERIFY(range.first >= byteStart && range.end <= byteStart + int(SpiSlotSamples));
        }
        // A complement changes all eight bits, so the varied samples form one unbroken range of
        // eight bit lengths. A chosen value may share bits with the old byte and so leave gaps,
        // which is why only this case has an exact range.
        if (value < 0)
            QCOMPARE(rangesText(ranges), rangesText({{1, byteStart + 2, byteStart + 2 + 8 * int(SpiBitSamples)}}));
    }

    void capturesAreCountedAsTheyTrigger()
    {
        Session module({"--memory", "4k", "--glitch-every", "2"});
        // Code 0x0A asks for the test pattern instead of a triggered capture, so it must neither
        // raise the count nor be varied.
        const QByteArray pattern("\x0A\xFF\xFF\x05\x08\0\0", 7);
        module.write(pattern);
        const QByteArray testPattern = module.take();
        QCOMPARE(testPattern.size(), 4096);
        // The pattern lacks the bit of its don't-care channel, so the condition can never be met
        // and the module waits until the "*".
        module.write(captureFrame(0x00, 0x01, 8) + "*");  // never met, aborted
        QCOMPARE(module.session.captures(), uint64_t(0));
        module.write(captureFrame(0xFF, 0xFF, 8));
        const QByteArray first = module.take();
        module.write(captureFrame(0xFF, 0xFF, 8));
        const QByteArray second = module.take();
        QCOMPARE(module.session.captures(), uint64_t(2));
        QCOMPARE(first.size(), 4096);
        QCOMPARE(second.size(), 4096);
        // Only the second is varied: channel 7, 100 samples after the trigger at 0.
        QByteArray expected = first;
        // With pretrigger code 8 the trigger is the first sample, so the glitch lies 100 bytes
        // after the header. Flipping bit 7 in a copy of the first capture also checks that no
        // other byte changed.
        expected[TransferHeaderBytes + 100] = char(expected[TransferHeaderBytes + 100] ^ 0x80);
        QCOMPARE(second, expected);
        module.write(pattern);
        QCOMPARE(module.take(), testPattern);  // the test pattern is never varied
    }

    // The option reads capture:pause in milliseconds, and without a pause the module stays away.
    // The struck capture sends half of its first transfer: 2048 of 4096 bytes or 8192 of 16384.
    void aCaptureStruckByVanishAtComesBackAfterItsPause_data()
    {
        QTest::addColumn<QString>("memory");
        QTest::addColumn<QString>("vanishAt");
        QTest::addColumn<int>("sentBeforeGone");
        QTest::addColumn<int>("pauseMs");  ///< -1: gone for good
        QTest::newRow("4k, the second capture, back after 250 ms") << "4k"
                                                                   << "2:250" << 2048 << 250;
        QTest::newRow("32k, half the first half, back at once") << "32k"
                                                                << "2:0" << 8192 << 0;
        QTest::newRow("16k, gone for good") << "16k"
                                            << "2" << 8192 << -1;
    }

    void aCaptureStruckByVanishAtComesBackAfterItsPause()
    {
        QFETCH(QString, memory);
        QFETCH(QString, vanishAt);
        QFETCH(int, sentBeforeGone);
        QFETCH(int, pauseMs);
        // The glitch on every third capture serves as a marker: it shows in the samples which
        // number the capture after the return was given.
        Session module({"--memory", memory, "--vanish-at", vanishAt, "--glitch-every", "3"});
        const int transferBytes = module.options.memory->transferBytes;
        module.write(captureFrame(0xFF, 0xFF, 8));
        QCOMPARE(module.take().size(), transferBytes);
        // With 32k the module waits for a Stop between the halves and ignores frames there, so the
        // second half has to be fetched before the next capture can be asked for.
        if (module.options.memory->transfers == 2) {
            module.write("*");
            QCOMPARE(module.take().size(), transferBytes);
        }
        QVERIFY(!module.session.vanished());
        module.write(captureFrame(0xFF, 0xFF, 8));
        QCOMPARE(module.take().size(), sentBeforeGone);
        QVERIFY(module.session.vanished());
        // The session only reports the pause and does not time it; the test calls reappear()
        // itself, without waiting.
        const std::optional<std::chrono::milliseconds> pause = module.session.reappearsAfter();
        QCOMPARE(pause.has_value(), pauseMs >= 0);
        if (!pause)
            return;
        QCOMPARE(pause->count(), pauseMs);

        module.session.reappear();
        QVERIFY(!module.session.vanished());
        // The other half of the interrupted transfer must not be sent after the return.
        QVERIFY(module.session.pendingOutput().empty());
        module.write(identifyFrame);
        QVERIFY(module.take().startsWith("Quennix "));
        // The count goes on: the first capture after the return is the third, and glitched.
        module.write(captureFrame(0xFF, 0xFF, 8));
        const QByteArray third = module.take();
        QCOMPARE(third.size(), transferBytes);
        QCOMPARE(module.session.captures(), uint64_t(3));
        // The capture begins at sample number 0, so the byte 100 after the header is sample 100,
        // here with channel 7 flipped. The struck capture was therefore counted as the second.
        QCOMPARE(uint8_t(third[TransferHeaderBytes + 100]), uint8_t(syntheticSample(100) ^ 0x80));
    }
};

QTEST_GUILESS_MAIN(TestVmoduleLogic)
#include "tst_vmodulelogic.moc"
