/*
 * Checks what prepareStart leaves behind before a capture: the seven command bytes in Befehl, the
 * trigger position and the settings stamped on the capture. Each test builds a fresh CaptureState
 * and AwaitedReply from a table row, calls prepareStart once and compares the state with the row.
 */
#include "acquisition/CaptureStart.h"
#include "acquisition/TimeBase.h"
#include "core/CaptureState.h"
#include "link/AwaitedReply.h"

#include <QTest>

using Frame = std::array<uint8_t, 7>;
using TriggerLists = std::array<int, 8>;
// Test columns hold their values as QVariant, which needs these declarations. The aliases are
// needed because the comma in std::array<uint8_t, 7> would split the macro's argument.
Q_DECLARE_METATYPE(Frame)
Q_DECLARE_METATYPE(TriggerLists)

namespace {

// Short forms, so that a row can list its eight channels on one line, channel 0 first.
constexpr int X = Trigger_X;
constexpr int H = Trigger_H;
constexpr int L = Trigger_L;

/// Which reply the flags say is awaited when Start runs.
enum class Awaited { Capture, TestPattern, Identification, InputTest };

}  // namespace

// Stands outside the unnamed namespace because the macro specialises a Qt template, which must
// happen at global scope.
Q_DECLARE_METATYPE(Awaited)

class TestCaptureStart : public QObject {
    Q_OBJECT

private slots:
    void frame_data();
    void frame();
    void triggerPosition_data();
    void triggerPosition();
    void stampsTheCapture_data();
    void stampsTheCapture();
};

void TestCaptureStart::frame_data()
{
    QTest::addColumn<Awaited>("awaited");
    // Befehl as an earlier command left it; it matters where bytes are carried over instead of
    // being built from the trigger lists.
    QTest::addColumn<Frame>("before");
    QTest::addColumn<TriggerLists>("trigger");
    QTest::addColumn<int>("sampleTimeCode");
    QTest::addColumn<int>("pretriggerCode");
    QTest::addColumn<Frame>("sent");

    const Frame afterStartUp{};
    const TriggerLists allX{X, X, X, X, X, X, X, X};

    // The bytes in order: command, trigger pattern, trigger mask, sample-time code, pretrigger
    // code and two zeros.
    QTest::newRow("all X, code 0, 0 % gives 11 255 255 0 8 0 0")
        << Awaited::Capture << afterStartUp << allX << 0 << 8 << Frame{11, 255, 255, 0, 8, 0, 0};
    // Channel n is bit n. High leaves its pattern bit set and clears its mask bit: 255 - 128 =
    // 127.
    QTest::newRow("channel 7 high gives pattern 255 and mask 127")
        << Awaited::Capture << afterStartUp << TriggerLists{X, X, X, X, X, X, X, H} << 0 << 8
        << Frame{11, 255, 127, 0, 8, 0, 0};
    // Low clears the bit in the pattern as well: 255 - 1 = 254 in both bytes.
    QTest::newRow("channel 0 low gives pattern 254 and mask 254")
        << Awaited::Capture << afterStartUp << TriggerLists{L, X, X, X, X, X, X, X} << 0 << 8
        << Frame{11, 254, 254, 0, 8, 0, 0};
    // Channel 1 low takes 2 from the pattern (0xFD); channels 1 and 2 together take 6 from the
    // mask (0xF9).
    QTest::newRow("high and low on two channels clear both mask bits")
        << Awaited::Capture << afterStartUp << TriggerLists{X, L, H, X, X, X, X, X} << 15 << 1
        << Frame{11, 0xFD, 0xF9, 15, 1, 0, 0};
    // Eight lows would give 0 and 0 if the lists were read; 255 255 shows that the test pattern
    // does not use them.
    QTest::newRow("the test pattern keeps code 10 and sends 255 255")
        << Awaited::TestPattern << Frame{10, 0, 0, 0, 0, 0, 0} << TriggerLists{L, L, L, L, L, L, L, L} << 5 << 8
        << Frame{10, 255, 255, 5, 8, 0, 0};
    // The lists are all X and would give 255 255, so 0xFD 0xF9 can only come from the frame
    // before. The two codes are still replaced, 3 and 4 by 7 and 6.
    QTest::newRow("a reset sends the trigger bytes of the last capture")
        << Awaited::Identification << Frame{0, 0xFD, 0xF9, 3, 4, 0, 0} << allX << 7 << 6
        << Frame{0, 0xFD, 0xF9, 7, 6, 0, 0};
    QTest::newRow("the first reset after start-up sends 0 0 0 0 8 0 0")
        << Awaited::Identification << afterStartUp << TriggerLists{H, L, H, L, H, L, H, L} << 0 << 8
        << Frame{0, 0, 0, 0, 8, 0, 0};
    QTest::newRow("an input test sends the trigger bytes of the last capture")
        << Awaited::InputTest << Frame{2, 0xFD, 0xF9, 3, 4, 0, 0} << allX << 5 << 8 << Frame{2, 0xFD, 0xF9, 5, 8, 0, 0};
    // Command 1 and the zero trigger bytes must both give way: a capture sets command 11 and
    // builds the trigger anew.
    QTest::newRow("a capture after an input test reads the trigger lists again")
        << Awaited::Capture << Frame{1, 0, 0, 5, 8, 0, 0} << allX << 5 << 8 << Frame{11, 255, 255, 5, 8, 0, 0};
}

void TestCaptureStart::frame()
{
    QFETCH(Awaited, awaited);
    QFETCH(Frame, before);
    QFETCH(TriggerLists, trigger);
    QFETCH(int, sampleTimeCode);
    QFETCH(int, pretriggerCode);
    QFETCH(Frame, sent);

    CaptureState state;
    state.Befehl = before;
    AwaitedReply reply;
    // A plain capture is the case with none of the three flags set.
    reply.Flag_Pattern = awaited == Awaited::TestPattern;
    reply.Flag_Kennung = awaited == Awaited::Identification;
    reply.Flag_HW_Test = awaited == Awaited::InputTest;

    prepareStart(state, reply, trigger, static_cast<uint8_t>(sampleTimeCode), static_cast<uint8_t>(pretriggerCode));

    QCOMPARE(state.Befehl, sent);
    // Checked in every row, but it tells something only in the test-pattern row, where the flag
    // was set before.
    QVERIFY(!reply.Flag_Pattern);
}

void TestCaptureStart::triggerPosition_data()
{
    QTest::addColumn<int>("samples");
    QTest::addColumn<int>("pretriggerCode");
    QTest::addColumn<int>("triggerPos");

    // Code 8 is 0 %, and each step down adds an eighth of the samples: code 5 of 4000 gives 3 *
    // 500 = 1500, the share 37,5 %.
    const char* shares[] = {"0,0", "12,5", "25,0", "37,5", "50,0", "62,5", "75,0", "87,5"};
    for (int code = 8; code >= 1; --code)
        QTest::addRow("4000 samples at %s %% put the trigger at %d", shares[8 - code], (8 - code) * 500)
            << 4000 << code << (8 - code) * 500;
    QTest::newRow("8000 samples at 50 % put the trigger at 4000") << 8000 << 4 << 4000;
    QTest::newRow("16000 samples at 12,5 % put the trigger at 2000") << 16000 << 7 << 2000;
    // 32000 * 7 = 224000 does not fit 16 bits, though the result 28000 does; a product cut to 16
    // bits would show here.
    QTest::newRow("32000 samples at 87,5 % put the trigger at 28000") << 32000 << 1 << 28000;
    QTest::newRow("before the identification the trigger is at 0") << 0 << 1 << 0;
}

void TestCaptureStart::triggerPosition()
{
    QFETCH(int, samples);
    QFETCH(int, pretriggerCode);
    QFETCH(int, triggerPos);

    CaptureState state;
    state.capture.Sample_Anzahl = static_cast<int16_t>(samples);
    AwaitedReply reply;
    prepareStart(state, reply, {}, 0, static_cast<uint8_t>(pretriggerCode));

    QCOMPARE(int(state.capture.Trigger_Pos), triggerPos);
}

void TestCaptureStart::stampsTheCapture_data()
{
    QTest::addColumn<bool>("eightyMHz");
    QTest::addColumn<int>("sampleTimeCode");
    QTest::addColumn<double>("period");  // ns

    QTest::newRow("80 MHz, code 0: 12,5 ns") << true << 0 << 12.5;
    QTest::newRow("80 MHz, code 9: 12,5 µs") << true << 9 << 12'500.0;
    QTest::newRow("80 MHz, code 15: 1,25 ms") << true << 15 << 1'250'000.0;
    QTest::newRow("50 MHz, code 5: 1 µs") << false << 5 << 1'000.0;
    QTest::newRow("50 MHz, code 14: 1 ms") << false << 14 << 1'000'000.0;
    // The codes run from 0 to 15, so 16 is the first one outside.
    QTest::newRow("a code past the tables has no period") << true << 16 << 0.0;
}

void TestCaptureStart::stampsTheCapture()
{
    QFETCH(bool, eightyMHz);
    QFETCH(int, sampleTimeCode);
    QFETCH(double, period);

    CaptureState state;
    // The timing must be set before the start, since the period stamped for a code depends on it.
    if (eightyMHz)
        Set_Timing_80(state);
    else
        Set_Timing_50(state);
    state.capture.Sample_Anzahl = 4000;
    state.capture.Puffer_Groesse = 4200;
    // Old samples of another length and value, so that the comparison below proves both the new
    // size and the clearing.
    state.capture.Sample_Daten.assign(4096, 0x55);
    AwaitedReply reply;
    // Channel 1 high and channel 2 low: the pattern loses bit 2 (255 - 4 = 0xFB), the mask bits 1
    // and 2 (255 - 6 = 0xF9).
    prepareStart(state, reply, {X, H, L, X, X, X, X, X}, uint8_t(sampleTimeCode), 3);

    QCOMPARE(state.capture.Sample_Daten, std::vector<uint8_t>(4201, 0));
    QCOMPARE(state.capture.triggerPattern, uint8_t(0xFB));
    QCOMPARE(state.capture.triggerMask, uint8_t(0xF9));
    QCOMPARE(int(state.capture.sampleTimeCode), sampleTimeCode);
    QCOMPARE(int(state.capture.pretriggerCode), 3);
    // QCOMPARE allows doubles a tiny relative difference; for the expected 0 that leaves only
    // exactly 0.
    QCOMPARE(state.capture.Takt_Zeit, period);
}

QTEST_GUILESS_MAIN(TestCaptureStart)
#include "tst_capturestart.moc"
