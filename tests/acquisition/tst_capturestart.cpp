/*
 * Checks what prepareStart does to the capture state before a start: the seven command bytes it
 * leaves in Befehl, the trigger position it derives, and the view and sample buffer it resets. The
 * data-driven tests set up a state and the awaited-reply flags, call prepareStart once and compare
 * the result. No device is involved, as the command is read back from the state.
 */
#include "acquisition/CaptureStart.h"
#include "core/CaptureState.h"
#include "link/AwaitedReply.h"

#include <QTest>

using Frame = std::array<uint8_t, 7>;
using TriggerLists = std::array<int, 8>;
// QTest columns store their values in QVariant, so types of our own must be declared as meta
// types. The macro has to stand at global scope, which is why Awaited is declared below its
// unnamed namespace.
Q_DECLARE_METATYPE(Frame)
Q_DECLARE_METATYPE(TriggerLists)

namespace {

constexpr int X = Trigger_X;
constexpr int H = Trigger_H;
constexpr int L = Trigger_L;

/// Which reply the flags say is awaited when Start runs.
enum class Awaited { Capture, TestPattern, Identification, InputTest };

}  // namespace

Q_DECLARE_METATYPE(Awaited)

class TestCaptureStart : public QObject {
    Q_OBJECT

private slots:
    void frame_data();
    void frame();
    void triggerPosition_data();
    void triggerPosition();
    void resetsTheView();
};

// The expected bytes are, in order: command code, trigger pattern, trigger mask, sample time code,
// pretrigger code and two zeros. A channel set to X has its bit set in pattern and mask, H sets it
// in the pattern only, and L clears it in both.
void TestCaptureStart::frame_data()
{
    QTest::addColumn<Awaited>("awaited");
    QTest::addColumn<Frame>("before");
    QTest::addColumn<TriggerLists>("trigger");
    QTest::addColumn<int>("sampleTimeCode");
    QTest::addColumn<int>("pretriggerCode");
    QTest::addColumn<Frame>("sent");

    const Frame afterStartUp{};
    const TriggerLists allX{X, X, X, X, X, X, X, X};

    QTest::newRow("all X, code 0, 0 % gives 11 255 255 0 8 0 0")
        << Awaited::Capture << afterStartUp << allX << 0 << 8 << Frame{11, 255, 255, 0, 8, 0, 0};
    QTest::newRow("channel 7 high gives pattern 255 and mask 127")
        << Awaited::Capture << afterStartUp << TriggerLists{X, X, X, X, X, X, X, H} << 0 << 8
        << Frame{11, 255, 127, 0, 8, 0, 0};
    QTest::newRow("channel 0 low gives pattern 254 and mask 254")
        << Awaited::Capture << afterStartUp << TriggerLists{L, X, X, X, X, X, X, X} << 0 << 8
        << Frame{11, 254, 254, 0, 8, 0, 0};
    // Channel 1 low clears bit 1 of the pattern: 255 - 2 = 0xFD. Channels 1 and 2 both take part
    // in the trigger, so the mask loses bits 1 and 2: 255 - 2 - 4 = 0xF9.
    QTest::newRow("high and low on two channels clear both mask bits")
        << Awaited::Capture << afterStartUp << TriggerLists{X, L, H, X, X, X, X, X} << 15 << 1
        << Frame{11, 0xFD, 0xF9, 15, 1, 0, 0};
    // With all channels low the lists would give 0 and 0, so the expected 255 255 proves that they
    // are ignored here.
    QTest::newRow("the test pattern keeps code 10 and sends 255 255")
        << Awaited::TestPattern << Frame{10, 0, 0, 0, 0, 0, 0} << TriggerLists{L, L, L, L, L, L, L, L}
        << 5 << 8 << Frame{10, 255, 255, 5, 8, 0, 0};
    // The lists are all X and would give 255 255; keeping 0xFD 0xF9 shows that only the two timing
    // codes are replaced.
    QTest::newRow("a reset sends the trigger bytes of the last capture")
        << Awaited::Identification << Frame{0, 0xFD, 0xF9, 3, 4, 0, 0} << allX << 7 << 6
        << Frame{0, 0xFD, 0xF9, 7, 6, 0, 0};
    QTest::newRow("the first reset after start-up sends 0 0 0 0 8 0 0")
        << Awaited::Identification << afterStartUp << TriggerLists{H, L, H, L, H, L, H, L} << 0 << 8
        << Frame{0, 0, 0, 0, 8, 0, 0};
    QTest::newRow("an input test sends the trigger bytes of the last capture")
        << Awaited::InputTest << Frame{2, 0xFD, 0xF9, 3, 4, 0, 0} << allX << 5 << 8
        << Frame{2, 0xFD, 0xF9, 5, 8, 0, 0};
    // The old code 1 must become 11, and the zero trigger bytes must not survive.
    QTest::newRow("a capture after an input test reads the trigger lists again")
        << Awaited::Capture << Frame{1, 0, 0, 5, 8, 0, 0} << allX << 5 << 8
        << Frame{11, 255, 255, 5, 8, 0, 0};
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
    // At most one flag is set per row; for a plain capture all three are false.
    reply.Flag_Pattern = awaited == Awaited::TestPattern;
    reply.Flag_Kennung = awaited == Awaited::Identification;
    reply.Flag_HW_Test = awaited == Awaited::InputTest;

    prepareStart(state, reply, trigger, static_cast<uint8_t>(sampleTimeCode), static_cast<uint8_t>(pretriggerCode));

    QCOMPARE(state.Befehl, sent);
    // The test pattern request holds for one start only, so the flag must be down afterwards in
    // all rows.
    QVERIFY(!reply.Flag_Pattern);
}

void TestCaptureStart::triggerPosition_data()
{
    QTest::addColumn<int>("samples");
    QTest::addColumn<int>("pretriggerCode");
    QTest::addColumn<int>("triggerPos");

    // The pretrigger code counts downwards: code 8 means 0 %, code 1 means 87,5 %. The position is
    // samples * (8 - code) / 8, so 4000 samples at code 5 give 1500.
    const char* shares[] = {"0,0", "12,5", "25,0", "37,5", "50,0", "62,5", "75,0", "87,5"};
    for (int code = 8; code >= 1; --code)
        QTest::addRow("4000 samples at %s %% put the trigger at %d", shares[8 - code], (8 - code) * 500)
            << 4000 << code << (8 - code) * 500;
    QTest::newRow("8000 samples at 50 % put the trigger at 4000") << 8000 << 4 << 4000;
    QTest::newRow("16000 samples at 12,5 % put the trigger at 2000") << 16000 << 7 << 2000;
    // The result 28000 still fits the 16-bit range, but the product 32000 * 7 does not, so the
    // calculation needs a wider type on the way.
    QTest::newRow("32000 samples at 87,5 % put the trigger at 28000") << 32000 << 1 << 28000;
    QTest::newRow("before the identification the trigger is at 0") << 0 << 1 << 0;
}

void TestCaptureStart::triggerPosition()
{
    QFETCH(int, samples);
    QFETCH(int, pretriggerCode);
    QFETCH(int, triggerPos);

    CaptureState state;
    state.Sample_Anzahl = static_cast<int16_t>(samples);
    AwaitedReply reply;
    prepareStart(state, reply, {}, 0, static_cast<uint8_t>(pretriggerCode));

    QCOMPARE(int(state.Trigger_Pos), triggerPos);
}

void TestCaptureStart::resetsTheView()
{
    CaptureState state;
    state.Sample_Anzahl = 4000;
    state.Puffer_Groesse = 4200;
    // The old buffer differs from the expected one in length and content, so the test notices a
    // missing resize as well as a missing clear. The new length is Puffer_Groesse + 1, as the
    // index 4200 is included.
    state.Sample_Daten.assign(4096, 0x55);
    state.Zoom = 66;
    state.Marker1_Pos = 1000;
    state.Marker2_Pos = 1010;

    AwaitedReply reply;
    prepareStart(state, reply, {}, 0, 8);

    QCOMPARE(state.Sample_Daten, std::vector<uint8_t>(4201, 0));
    QCOMPARE(int(state.Zoom), 1);
    QCOMPARE(int(state.Marker1_Pos), 0);
    QCOMPARE(int(state.Marker2_Pos), 0);
    QVERIFY(state.Flag_Anzeige);
}

QTEST_GUILESS_MAIN(TestCaptureStart)
#include "tst_capturestart.moc"
