#include "session/CaptureSession.h"

#include "acquisition/CaptureStart.h"
#include "acquisition/DemoData.h"
#include "acquisition/EdgeSearch.h"
#include "acquisition/TimeBase.h"
#include "core/Protocol.h"
#include "core/Rounding.h"
#include "link/CaptureTransfer.h"
#include "link/Identification.h"
#include "link/InputTest.h"
#include "link/LinkMessages.h"
#include "link/PortOpening.h"
#include "link/SerialComm.h"

#include <algorithm>

namespace {

QByteArray oneByte(uint8_t byte)
{
    return QByteArray(1, static_cast<char>(byte));
}

}  // namespace

CaptureSession::CaptureSession(std::unique_ptr<SerialComm> serial, QObject* parent)
    : QObject(parent)
    , MSComm(std::move(serial))
    , Trigger_Timer(new QTimer(this))
    , Timer_Auto(new QTimer(this))
{
    Trigger_Timer->setObjectName(QStringLiteral("Trigger_Timer"));
    Trigger_Timer->setInterval(1);
    Timer_Auto->setObjectName(QStringLiteral("Timer_Auto"));
    Timer_Auto->setInterval(250);
    Timer_Auto->setSingleShot(true);
    // A coarse timer may end up to 5 % late; the pause of auto mode is 250 ms.
    Timer_Auto->setTimerType(Qt::PreciseTimer);
    connect(MSComm.get(), &SerialComm::OnComm, this, &CaptureSession::MSComm_OnComm);
    connect(Trigger_Timer, &QTimer::timeout, this, &CaptureSession::Trigger_Timer_Timer);
    connect(Timer_Auto, &QTimer::timeout, this, &CaptureSession::Timer_Auto_Timer);
}

CaptureSession::~CaptureSession() = default;

ModuleIdentity CaptureSession::identity() const
{
    ModuleIdentity module = identified;
    module.clock = tableClock;
    module.Takt_Zeit = st.Takt_Zeit;
    module.sampleTimes = sampleTimes;
    return module;
}

void CaptureSession::Open_Port()
{
    if (demo)
        return;
    st.Port_Fehler = false;
    // Every write below may fail (the port is open already, or missing); the
    // open state read at the end is what counts.
    const PortOpenSettings s = portOpenSettings(st, reply, debug);
    MSComm->setSettings(s.settings);
    MSComm->setCommPort(s.commPort);
    MSComm->setInBufferSize(s.inBufferSize);
    MSComm->setInputLen(s.inputLen);
    MSComm->setSThreshold(s.sThreshold);
    MSComm->setInputMode(s.inputMode);
    MSComm->setRThreshold(s.rThreshold);
    MSComm->setPortOpen(true);
    if (MSComm->PortOpen()) {
        emit lampChanged(Lamp::Green);
    } else {
        emit lampChanged(Lamp::Red);
        emit message(LinkMessages::portProblem(st.port.Com_Port, MSComm->LastError()));
        st.Port_Fehler = true;
    }
}

void CaptureSession::Send_Befehl()
{
    if (!MSComm->PortOpen())
        return;
    for (uint8_t byte : st.Befehl)
        MSComm->Output(oneByte(byte));
}

void CaptureSession::selectPort(int n)
{
    if (MSComm->PortOpen())
        MSComm->setPortOpen(false);
    st.port.Com_Port = static_cast<uint8_t>(n);
}

void CaptureSession::reset(const CaptureSetup& setup)
{
    // Byte 0 asks for the identification before the port is tried: when it
    // cannot go out now (no port, demo mode), it stays pending and the next
    // Start sends this request rather than the last capture's frame.
    st.Befehl[0] = Protocol::Identify;
    reply.Flag_Kennung = true;
    Open_Port();
    if (st.Port_Fehler || demo)
        return;
    for (int i = 0; i < Protocol::ResetByteCount; ++i)
        MSComm->Output(oneByte(Protocol::ResetByte));
    start(setup);
}

void CaptureSession::startTestPattern(const CaptureSetup& setup)
{
    st.Befehl[0] = Protocol::TestPattern;
    reply.Flag_Pattern = true;
    start(setup);
}

void CaptureSession::startInputTest(int which, const CaptureSetup& setup)
{
    st.Befehl[0] = which == 1 ? Protocol::InputTestOpen : Protocol::InputTestGround;
    reply.Flag_HW_Test = true;
    start(setup);
}

void CaptureSession::start(const CaptureSetup& setup)
{
    lastSetup = setup;
    // Every Start begins a capture afresh: a second half still awaited from an
    // aborted 32000-sample capture is no longer wanted.
    reply.Flag_32k_Teil2 = false;
    prepareStart(st, reply, setup.triggerIndexes, setup.sampleTimeCode, setup.pretriggerCode);
    emit startPrepared(st.capture);
    emit lampChanged(Lamp::Yellow);

    if (demo) {
        Make_Pattern(st);
        st.capture.Daten_Offset = demoDatenOffset(st.capture.Sample_Anzahl);
        st.capture.arrivedAt = QDateTime::currentDateTime();
        emit lampChanged(Lamp::Green);
        emit captureReady(st.capture, false);
        return;
    }

    // The new frame's reply is wanted, whatever an earlier Stop in auto mode
    // asked to drop.
    if (!reply.Flag_Kennung && !reply.Flag_HW_Test)
        reply.Flag_Messung = false;
    // Bytes of an earlier reply still waiting in the open port (an aborted
    // capture, a reply cut short or longer than asked) would only be taken
    // for the start of this one.
    MSComm->discardInput();
    Open_Port();
    Send_Befehl();
    st.Trigger_Zeit = 0;
    triggerClock.start();
    Trigger_Timer->start();
    // A pending identification or input test neither locks nor touches the view.
    if (reply.Flag_HW_Test || reply.Flag_Kennung)
        return;
    emit lampChanged(Lamp::Yellow);
    emit captureStarted();
}

void CaptureSession::stop()
{
    if (MSComm->PortOpen())
        MSComm->Output(oneByte(Protocol::StopByte));
    if (repeat) {
        reply.Flag_Messung = true;
        repeat = false;
    }
}

void CaptureSession::shutDown()
{
    if (MSComm->PortOpen())
        MSComm->setPortOpen(false);
    Trigger_Timer->stop();
    Timer_Auto->stop();
}

void CaptureSession::MSComm_OnComm()
{
    if (demo) {
        reply.Flag_Kennung = false;
        reply.Flag_HW_Test = false;
        return;
    }
    emit busyChanged(true);
    if (reply.Flag_Kennung)
        identificationReceived();
    else if (reply.Flag_HW_Test)
        inputTestReceived();
    else
        captureReceived();
    emit busyChanged(false);
    reply.Flag_Kennung = false;
    reply.Flag_HW_Test = false;
}

void CaptureSession::identificationReceived()
{
    QByteArray text;
    if (MSComm->CommEvent() == SerialComm::CommEventReceive) {
        text = MSComm->Input();
    } else {
        reportReceiveError(LinkMessages::transferError());
        // Nothing was read: the reply is the cleared buffer Start left.
        text = QByteArray(reinterpret_cast<const char*>(st.capture.Sample_Daten.data()),
                          static_cast<qsizetype>(st.capture.Sample_Daten.size()));
    }
    if (debug)
        emit message(LinkMessages::debugOn());
    const IdentificationOutcome outcome = handleIdentificationReply(st, reply, text);
    identified.HW_Version = st.capture.HW_Version;
    identified.SW_Version = st.capture.SW_Version;
    identified.Speicher_Text = st.capture.Speicher_Text;
    identified.Sample_Anzahl = st.capture.Sample_Anzahl;
    identified.Puffer_Groesse = st.capture.Puffer_Groesse;
    if (outcome.clock != ModuleClock::Unknown) {
        applyTimeBase(outcome.clock);
        emit sampleTimesChanged(sampleTimes);
    }
    for (const QString& line : outcome.messages)
        emit message(line);
    if (MSComm->PortOpen())
        MSComm->setPortOpen(false);
    emit identificationDone(outcome.fromModule);
}

void CaptureSession::applyTimeBase(ModuleClock clock)
{
    sampleTimes = clock == ModuleClock::MHz80 ? Set_Timing_80(st) : Set_Timing_50(st);
    tableClock = clock;
    // The capture's period follows the tables now in force.
    stampSetup(st);
}

void CaptureSession::reportReceiveError(const QString& transferErrorText)
{
    // A vanished device (a USB adapter pulled) is named as such in every
    // phase; other receive errors keep the phase's own text.
    if (MSComm->CommEvent() == SerialComm::CommEventDeviceLost) {
        emit deviceLost();
        emit message(LinkMessages::deviceLost(st.port.Com_Port));
    } else {
        emit message(transferErrorText);
    }
}

void CaptureSession::inputTestReceived()
{
    if (MSComm->CommEvent() != SerialComm::CommEventReceive) {
        reportReceiveError(LinkMessages::transferError(MSComm->CommEvent()));
        return;
    }
    const QByteArray text = MSComm->Input();
    st.capture.Sample_Daten.assign(text.begin(), text.end());
    const InputTestResult result = readInputTestReply(text);
    if (result.label != 1 && result.label != 2) {
        emit message(LinkMessages::transferError());
        return;
    }
    // The port stays open: the next Open_Port finds it so.
    emit inputTestDone(result.label, result.text, result.ok);
}

void CaptureSession::captureReceived()
{
    // After Stop in auto mode the reply is not read: the cleared buffer is shown.
    if (!reply.Flag_Messung) {
        if (MSComm->CommEvent() != SerialComm::CommEventReceive) {
            reportReceiveError(LinkMessages::transferError(MSComm->CommEvent()));
            Clear_Daten(st.capture);
        } else if (takeCaptureTransfer(st, reply, MSComm->Input()) == CaptureTransferResult::FirstHalf) {
            MSComm->Output(oneByte(Protocol::StopByte));
            return;
        } else {
            takeTriggerEventTime();
        }
    }
    if (reply.Flag_32k_Teil2)
        return;  // a receive error while the second half is awaited: the port stays open
    if (MSComm->PortOpen())
        MSComm->setPortOpen(false);
    st.capture.Trigger_Pos = Find_Edge(st.capture, clampToInt16(st.capture.Trigger_Pos), 200, 0);
    st.capture.arrivedAt = QDateTime::currentDateTime();
    if (repeat)
        Timer_Auto->start();
    emit captureReady(st.capture, repeat);
}

void CaptureSession::takeTriggerEventTime()
{
    st.capture.Flag_Daten = false;
    Trigger_Timer_Timer();
    Trigger_Timer->stop();
    emit triggerEventTimeChanged(st.Trigger_Zeit);
}

void CaptureSession::Trigger_Timer_Timer()
{
    // The timer only wakes us; the count is real time in 10 ms ticks, however
    // late or often the timer fires.
    st.Trigger_Zeit = static_cast<int32_t>(std::min<qint64>(triggerClock.elapsed() / 10, INT32_MAX));
}

void CaptureSession::Timer_Auto_Timer()
{
    Timer_Auto->stop();
    if (repeat)
        start(lastSetup);
}
