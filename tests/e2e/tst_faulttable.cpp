// Every phase of the conversation against every way the module can misbehave,
// over a real pseudo-terminal with the real serial layer: the program neither
// crashes nor hangs, shows the message it gives for that phase, Stop and
// closing still work, and the next capture is right.
#include "ModuleWindow.h"
#include "WaitLimit.h"

#include "core/Protocol.h"
#include "link/LinkMessages.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

namespace {

enum class Phase { Identify, InputTest1, InputTest2, TestPattern, Capture, SecondHalf, AutoRepeat };

struct PhaseRow {
    Phase phase;
    const char* title;
    const char* memory;
    const char* faultPhase;  ///< the virtual module's name of the struck reply
};

/// The capture in auto mode that misbehaves: two good ones come first.
constexpr int StruckAutoCapture = 3;

const PhaseRow phases[] = {
    {Phase::Identify, "identification", "8k", "identify"},
    {Phase::InputTest1, "input test 1", "8k", "input1"},
    {Phase::InputTest2, "input test 2", "8k", "input2"},
    {Phase::TestPattern, "test pattern", "16k", "pattern"},
    {Phase::Capture, "capture of 4k", "4k", "capture"},
    {Phase::Capture, "capture of 8k", "8k", "capture"},
    {Phase::Capture, "capture of 16k", "16k", "capture"},
    {Phase::Capture, "first half of 32k", "32k", "capture"},
    {Phase::SecondHalf, "second half of 32k", "32k", "second-half"},
    {Phase::AutoRepeat, "third capture of auto mode", "8k", "capture:3"},
};

const char* const faults[] = {"vanish", "garbage", "short", "long", "late", "cross"};

bool applies(const QString& fault, Phase phase)
{
    const bool transfer = phase != Phase::Identify && phase != Phase::InputTest1 && phase != Phase::InputTest2;
    if (fault == QLatin1String("late"))
        return transfer;
    if (fault == QLatin1String("cross"))
        return phase == Phase::SecondHalf;
    return true;
}

bool isInputTest(Phase phase)
{
    return phase == Phase::InputTest1 || phase == Phase::InputTest2;
}

/// The beginnings of the messages the program shows for `fault` in `phase`.
QStringList expectedMessages(const QString& fault, Phase phase)
{
    if (fault == QLatin1String("vanish")) {
        QStringList texts{LinkMessages::deviceLost(1)};
        if (phase == Phase::AutoRepeat)
            texts << QStringLiteral("COM 1 Problem: ");  // the next capture of auto mode finds no port
        return texts;
    }
    if (fault == QLatin1String("garbage") && isInputTest(phase))
        return {LinkMessages::transferError()};
    if (fault == QLatin1String("long") && phase == Phase::Identify)
        return {QStringLiteral("Quennix ")};  // the module is identified all the same
    return {};
}

/// Bytes of the struck reply.
int replyLength(Phase phase, const ModuleIdentity& module)
{
    switch (phase) {
    case Phase::Identify:
        return Protocol::IdentifyReplyLength;
    case Phase::InputTest1:
    case Phase::InputTest2:
        return Protocol::InputTestReplyLength;
    default:
        for (const Protocol::MemoryRow& row : Protocol::MemoryRows) {
            if (row.sampleCount == module.Sample_Anzahl)
                return row.transferLength;
        }
        return 0;
    }
}

/// The window and the misbehaving module, with what has arrived at the port.
struct FaultyModule : ModuleWindow {
    FaultyModule(const QString& memory, const QString& fault)
        : ModuleWindow({QStringLiteral("--memory"), memory, QStringLiteral("--fault"), fault})
        , memory(memory)
    {
        QObject::connect(static_cast<QtSerialComm*>(&serial), &QtSerialComm::bytesArrived, window.get(),
                         [this](int held) { arrived = held; });
    }

    /// The module again, now without its fault, after it vanished.
    bool restartedWithoutFault()
    {
        return QTest::qWaitFor([this] { return !module.isRunning(); }, WaitLimitMs)
               && !module
                       .start({QStringLiteral("--baud"), QStringLiteral("4000000"), QStringLiteral("--memory"), memory})
                       .isEmpty();
    }

    /// How many "*" the module has received since start-up.
    int stopsReceived() const { return int(receivedAfterStartUp().count('*')); }

    QString memory;
    int arrived = 0;  ///< bytes held by the port, not yet taken
};

}  // namespace

class TestFaultTable : public QObject {
    Q_OBJECT
private slots:
    void eachPhaseSurvivesEachFault_data();
    void eachPhaseSurvivesEachFault();

private:
    static void enterPhase(FaultyModule& m, Phase phase, const QString& fault);
    static void waitForTheFault(FaultyModule& m, Phase phase, const QString& fault, int expectedMessages);
    static void nextCaptureIsRight(FaultyModule& m);
};

void TestFaultTable::eachPhaseSurvivesEachFault_data()
{
    QTest::addColumn<int>("phase");
    QTest::addColumn<QString>("memory");
    QTest::addColumn<QString>("fault");  // the virtual module's --fault
    QTest::addColumn<QStringList>("messages");
    for (const PhaseRow& row : phases) {
        for (const char* kind : faults) {
            const QString fault = QLatin1String(kind);
            if (!applies(fault, row.phase))
                continue;
            QTest::addRow("%s: %s", row.title, kind)
                << int(row.phase) << QString::fromLatin1(row.memory)
                << fault + QLatin1Char(':') + QLatin1String(row.faultPhase) << expectedMessages(fault, row.phase);
        }
    }
}

void TestFaultTable::eachPhaseSurvivesEachFault()
{
    QFETCH(int, phase);
    QFETCH(QString, memory);
    QFETCH(QString, fault);
    QFETCH(QStringList, messages);
    const auto p = Phase(phase);
    const QString kind = fault.section(QLatin1Char(':'), 0, 0);

    FaultyModule m(memory, fault);
    QVERIFY2(m.linked, qPrintable(m.module.errorText()));
    if (p != Phase::Identify)
        QVERIFY(m.identified());

    enterPhase(m, p, kind);
    if (QTest::currentTestFailed())
        return;
    waitForTheFault(m, p, kind, int(messages.size()));
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(m.dialogs.messages.size(), messages.size());
    for (int i = 0; i < messages.size(); ++i)
        QVERIFY2(m.dialogs.messages[i].startsWith(messages[i]), qPrintable(m.dialogs.messages[i]));
    m.dialogs.messages.clear();

    // Stop ends whatever still waits.
    if (m.ui.button("B_Stop")->isEnabled()) {
        m.ui.click("B_Stop");
        QVERIFY(m.idle());
        QVERIFY(!m.ui.checkBox("B_Auto")->isChecked());
    }
    if (kind == QLatin1String("late")) {
        // The piece of the aborted transfer still arrives after Stop.
        const int before = m.arrived;
        QTRY_VERIFY_WITH_TIMEOUT(m.arrived >= before + 64, WaitLimitMs);
    }
    if (kind == QLatin1String("vanish"))
        QVERIFY(m.restartedWithoutFault());
    if (isInputTest(p) && kind == QLatin1String("short")) {
        // The test still awaits its reply, so the next Start asks for it again
        // (without locking) rather than for a capture.
        m.ui.click("B_Start");
        const QLabel* result = m.ui.label(p == Phase::InputTest1 ? "T_HW(1)" : "T_HW(2)");
        QTRY_VERIFY_WITH_TIMEOUT(result->text().contains(QLatin1String("OK")), WaitLimitMs);
    }
    if (p == Phase::Identify && kind != QLatin1String("long")) {
        m.ui.trigger("LA_Reset");
        QVERIFY(m.identified());
    }

    nextCaptureIsRight(m);
    if (QTest::currentTestFailed())
        return;

    // Closing in the middle of a capture releases the port.
    m.ui.click("B_Start");
    QVERIFY(m.serial.PortOpen());
    m.window->close();
    QVERIFY(!m.serial.PortOpen());
}

/// Makes the module give the reply that the fault strikes.
void TestFaultTable::enterPhase(FaultyModule& m, Phase phase, const QString& fault)
{
    m.arrived = 0;
    switch (phase) {
    case Phase::Identify:
        return;  // the start-up's
    case Phase::InputTest1:
    case Phase::InputTest2:
        m.ui.trigger("LA_Hardware");
        m.ui.click(phase == Phase::InputTest1 ? "B_HW(1)" : "B_HW(2)");
        return;
    case Phase::TestPattern:
        m.ui.trigger("LA_Pattern");
        return;
    case Phase::AutoRepeat:
        m.ui.click("B_Auto");
        [[fallthrough]];
    case Phase::Capture:
    case Phase::SecondHalf:
        m.ui.choose("T_Kanal(5)", 1);
        m.ui.click("B_Start");
        if (fault == QLatin1String("cross"))
            m.ui.click("B_Stop");  // on the line while the first half is
        return;
    }
}

/// Waits until the fault has shown all it will.
void TestFaultTable::waitForTheFault(FaultyModule& m, Phase phase, const QString& fault, int expectedMessages)
{
    if (expectedMessages > 0) {
        QTRY_VERIFY_WITH_TIMEOUT(m.dialogs.messages.size() >= expectedMessages, WaitLimitMs);
        return;
    }
    if (fault == QLatin1String("short") || fault == QLatin1String("late")) {
        // Half the reply has arrived, and the program waits for the rest.
        const int half = replyLength(phase, m.session.identity()) / 2;
        const int whole = replyLength(phase, m.session.identity());
        const auto halfArrived = [&] { return m.arrived >= half && m.arrived < whole; };
        if (phase == Phase::SecondHalf)
            QTRY_VERIFY_WITH_TIMEOUT(m.session.awaited().Flag_32k_Teil2 && halfArrived(), WaitLimitMs);
        else if (phase == Phase::AutoRepeat)
            QTRY_VERIFY_WITH_TIMEOUT(m.view().Trigger_Anzahl == StruckAutoCapture - 1 && halfArrived(), WaitLimitMs);
        else
            QTRY_VERIFY_WITH_TIMEOUT(halfArrived(), WaitLimitMs);
        return;
    }
    if (fault == QLatin1String("cross")) {
        // The module took the Stop for the request of the second half, and
        // the program's own request then aborted that.
        QTRY_COMPARE_WITH_TIMEOUT(m.stopsReceived(), 2, WaitLimitMs);
        return;
    }
    // Noise or a reply and more: taken as the reply.
    switch (phase) {
    case Phase::Identify:
        QTRY_VERIFY_WITH_TIMEOUT(!m.ui.timer("Timer_Hardware")->isActive() && !m.serial.PortOpen(), WaitLimitMs);
        return;
    case Phase::InputTest1:
    case Phase::InputTest2: {
        const QLabel* result = m.ui.label(phase == Phase::InputTest1 ? "T_HW(1)" : "T_HW(2)");
        QTRY_VERIFY_WITH_TIMEOUT(result->text().contains(QLatin1String("OK")), WaitLimitMs);
        return;
    }
    case Phase::AutoRepeat:
        // Auto mode goes on past the struck capture.
        QTRY_VERIFY_WITH_TIMEOUT(m.view().Trigger_Anzahl > StruckAutoCapture, WaitLimitMs);
        return;
    default:
        QTRY_VERIFY_WITH_TIMEOUT(m.idle(), WaitLimitMs);
        return;
    }
}

/// A capture of the slow counter's lowest bit rising (channel 5), aligned on
/// its trigger as a capture of a well-behaved module is.
void TestFaultTable::nextCaptureIsRight(FaultyModule& m)
{
    QVERIFY(m.idle());
    m.ui.choose("T_Kanal(5)", 1);
    m.ui.choose("B_Pretrigger", 4);
    m.ui.click("B_Start");
    QTRY_VERIFY_WITH_TIMEOUT(m.idle(), WaitLimitMs);
    QCOMPARE(m.dialogs.messages, QStringList());
    const ViewedCapture st = m.shown();
    QVERIFY(st.capture.Flag_Daten);
    QCOMPARE(st.capture.Daten_Offset, int16_t(20));
    const int p = st.capture.Sample_Anzahl / 2;  // pretrigger 50 %
    QCOMPARE(st.capture.Trigger_Pos, p);
    QVERIFY(*st.capture.sampleAt(p) & 0x20);
    QVERIFY(!(*st.capture.sampleAt(p - 1) & 0x20));
    QVERIFY(st.capture.sampleAt(st.capture.Sample_Anzahl - 1).has_value());
    QCOMPARE(m.ui.box("T_Dez")->text(), QString::number(*st.capture.sampleAt(p)));
}

QTEST_MAIN(TestFaultTable)
#include "tst_faulttable.moc"
