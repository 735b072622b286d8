/*
 * Plays the program's half of the serial conversation against a virtual module, with the fuzzer
 * choosing the settings. Each request sets the command byte, except a plain start, and startFrame
 * completes the frame and sends it. Replies collect in m_received until the threshold is met;
 * onComm then picks a handler by the flags of the awaited reply. A capture that has come to its
 * end goes on to the view walk. Time moves only in passTime, and the module's output comes over
 * only in moduleSpeaks.
 */
#include "ReceivingProgram.h"

#include "FuzzCheck.h"
#include "ViewWalk.h"
#include "acquisition/CaptureStart.h"
#include "acquisition/DemoData.h"
#include "acquisition/TriggerEventTime.h"
#include "link/CaptureTransfer.h"
#include "link/Identification.h"
#include "link/InputTest.h"
#include "link/PortOpening.h"
#include "link/Protocol.h"
#include "link/SerialComm.h"
#include "view/EdgeSearch.h"

#include <QLocale>

#include <algorithm>
#include <chrono>
#include <utility>

ReceivingProgram::ReceivingProgram(vmodule::ModuleSession& module, FuzzedDataProvider& choices)
    : m_module(module)
    , m_choices(choices)
{
}

void ReceivingProgram::reset()
{
    m_state.Befehl[0] = Protocol::Identify;
    // The flag goes up before the port opens, since openPort derives the receive threshold from
    // the awaited reply. startFrame opens the port once more after prepareStart has run.
    m_awaited.Flag_Kennung = true;
    openPort();
    write(QByteArray(9, char(240)));
    startFrame();
}

void ReceivingProgram::inputTest(int test)
{
    m_state.Befehl[0] = test == 1 ? Protocol::InputTestOpen : Protocol::InputTestGround;
    m_awaited.Flag_HW_Test = true;
    startFrame();
}

void ReceivingProgram::testPattern()
{
    m_state.Befehl[0] = Protocol::TestPattern;
    // The pattern has no branch of its own in onComm: it comes back through captureReceived like a
    // measured capture.
    m_awaited.Flag_Pattern = true;
    startFrame();
}

void ReceivingProgram::start()
{
    startFrame();
}

void ReceivingProgram::startFrame()
{
    std::array<int, 8> triggerIndexes{};
    for (int& index : triggerIndexes)
        index = m_choices.ConsumeIntegralInRange(0, 2);
    m_awaited.Flag_32k_Teil2 = false;
    prepareStart(m_state, m_awaited, triggerIndexes, m_choices.ConsumeIntegralInRange<uint8_t>(0, 15),
                 m_choices.ConsumeIntegralInRange<uint8_t>(1, 8));
    // For a capture or test pattern, bytes left over from an earlier exchange are taken and
    // dropped; otherwise they would count towards the new threshold and sit in front of the new
    // data.
    if (!m_awaited.Flag_Kennung && !m_awaited.Flag_HW_Test) {
        m_awaited.Flag_Messung = false;
        if (m_open)
            input();
    }
    openPort();
    write(QByteArray(reinterpret_cast<const char*>(m_state.Befehl.data()), qsizetype(m_state.Befehl.size())));
    m_state.Trigger_Zeit = 0;
    m_frameSent = m_now;
}

void ReceivingProgram::stop()
{
    write(QByteArray(1, char(Protocol::StopByte)));
    if (m_autoRepeat) {
        // With Flag_Messung set, captureReceived skips taking a transfer and goes straight to its
        // closing part.
        m_awaited.Flag_Messung = true;
        m_autoRepeat = false;
        m_state.Trigger_Anzahl = 0;
    } else {
        m_state.Flag_Anzeige = false;
    }
}

void ReceivingProgram::openPort()
{
    // Bytes already waiting stay, and a new threshold raises no event by itself; it is compared on
    // the next arrival.
    m_threshold = portOpenSettings(m_state, m_awaited, false).rThreshold;
    m_open = true;
}

void ReceivingProgram::closePort()
{
    m_open = false;
    m_received.clear();
}

void ReceivingProgram::write(const QByteArray& bytes)
{
    if (!m_open)
        return;
    for (const char byte : bytes)
        m_module.receive(static_cast<uint8_t>(byte), m_now);
}

QByteArray ReceivingProgram::input()
{
    return std::exchange(m_received, QByteArray());
}

void ReceivingProgram::arrive(const QByteArray& bytes)
{
    if (!m_open)
        return;
    m_received += bytes;
    if (m_threshold > 0 && m_received.size() >= m_threshold)
        onComm(SerialComm::CommEventReceive);
}

void ReceivingProgram::receiveError(bool deviceLost)
{
    if (!m_open)
        return;
    // Closed before the handler runs, which then finds the port shut and no bytes waiting. Other
    // errors leave the port open.
    if (deviceLost)
        closePort();
    onComm(deviceLost ? SerialComm::CommEventDeviceLost : 3);
}

void ReceivingProgram::passTime(int ms)
{
    m_now += std::chrono::milliseconds(ms);
    const auto sinceFrame = std::chrono::duration_cast<std::chrono::milliseconds>(m_now - m_frameSent);
    // Counts steps of 10 ms since the frame went out: 250 ms give 25.
    m_state.Trigger_Zeit = int32_t(sinceFrame.count() / 10);
    m_module.advance(m_now);
}

void ReceivingProgram::moduleSpeaks(size_t count)
{
    const std::span<const uint8_t> pending = m_module.pendingOutput();
    const size_t taken = std::min(count, pending.size());
    // The bytes are copied and marked as sent before they arrive, because arrival can run
    // captureReceived, which may write a stop byte to the module while pending still refers to its
    // output.
    const QByteArray bytes(reinterpret_cast<const char*>(pending.data()), qsizetype(taken));
    m_module.sent(taken);
    arrive(bytes);
    if (m_module.vanished())
        receiveError(true);
}

void ReceivingProgram::onComm(int commEvent)
{
    // Identification wins if both flags are set. Both are cleared after any event, errors
    // included, so later events go to captureReceived until a new request sets one.
    if (m_awaited.Flag_Kennung)
        identificationReceived(commEvent);
    else if (m_awaited.Flag_HW_Test)
        inputTestReceived(commEvent);
    else
        captureReceived(commEvent);
    m_awaited.Flag_Kennung = false;
    m_awaited.Flag_HW_Test = false;
}

void ReceivingProgram::identificationReceived(int commEvent)
{
    // Without received data the handler is given the current sample buffer instead, so it must
    // cope with a reply of any length and content, empty included.
    const QByteArray reply = commEvent == SerialComm::CommEventReceive
                                 ? input()
                                 : QByteArray(reinterpret_cast<const char*>(m_state.Sample_Daten.data()),
                                              qsizetype(m_state.Sample_Daten.size()));
    handleIdentificationReply(m_state, m_awaited, reply);
    closePort();
}

void ReceivingProgram::inputTestReceived(int commEvent)
{
    if (commEvent != SerialComm::CommEventReceive)
        return;
    const QByteArray reply = input();
    m_state.Sample_Daten.assign(reply.begin(), reply.end());
    readInputTestReply(reply);
}

void ReceivingProgram::captureReceived(int commEvent)
{
    if (!m_awaited.Flag_Messung) {
        if (commEvent != SerialComm::CommEventReceive) {
            Clear_Daten(m_state);
        } else if (takeCaptureTransfer(m_state, m_awaited, input()) == CaptureTransferResult::FirstHalf) {
            // The first half must already have sized the buffer for both. After the stop byte the
            // port stays open, and closing and viewing are left to a later event.
            fuzzCheck(m_state.Sample_Daten.size() == Protocol::TwoHalvesLength, "a first half leaves room for the second");
            write(QByteArray(1, char(Protocol::StopByte)));
            return;
        } else {
            m_state.Flag_Daten = false;
            triggerEventTime(m_state.Trigger_Zeit, QLocale::c());
        }
    }
    // While a second half is due the event ends here: the port is not closed and the view is not
    // walked.
    if (m_awaited.Flag_32k_Teil2)
        return;
    closePort();
    m_state.Trigger_Pos = Find_Edge(m_state, m_state.Trigger_Pos, 200, 0);
    ChannelSelection shown;
    shown.fill(true);
    walkView(m_state, shown, m_choices);
}
