#include "ModuleSession.h"

#include "CaptureBuilder.h"
#include "IdentifyReply.h"

#include <algorithm>

namespace vmodule {

ModuleSession::ModuleSession(const ModuleOptions& options)
    : m_options(options)
{
}

void ModuleSession::receive(uint8_t byte, Clock::time_point now)
{
    switch (m_state) {
    case State::Idle:
        if (const std::optional<CommandFrame> frame = m_frames.take(byte))
            answer(*frame, now);
        return;
    case State::WaitingForTrigger:
    case State::SendingCapture:
        if (byte == Protocol::StopByte)
            abortCapture();
        return;
    case State::AwaitingSecondHalf:
        if (byte == Protocol::StopByte)
            sendNextTransfer();
        return;
    }
}

void ModuleSession::answer(const CommandFrame& frame, Clock::time_point now)
{
    switch (frame[0]) {
    case Protocol::Identify: {
        const std::string reply = m_options.garbage ? garbageReply() : identifyReply(m_options);
        send({reply.begin(), reply.end()});
        return;
    }
    case Protocol::InputTestOpen:
    case Protocol::InputTestGround: {
        const uint8_t expected = frame[0] == Protocol::InputTestOpen ? 0xFF : 0x00;
        const uint8_t read = m_options.failingInput ? static_cast<uint8_t>(expected ^ 1u << *m_options.failingInput)
                                                    : expected;
        send({frame[0], expected, read});
        return;
    }
    case Protocol::TestPattern:
    case Protocol::Capture:
        m_captureFrame = frame;
        m_state = State::WaitingForTrigger;
        m_triggerTime.reset();
        if (!m_options.noReply)
            m_triggerTime = frame[0] == Protocol::TestPattern ? now : now + std::chrono::milliseconds(m_options.triggerDelayMs);
        advance(now);
        return;
    }
}

void ModuleSession::advance(Clock::time_point now)
{
    if (m_state != State::WaitingForTrigger || !m_triggerTime || now < *m_triggerTime)
        return;
    const int samples = m_options.memory->samples;
    const int index = triggerIndex(samples, m_captureFrame[4]);
    if (m_captureFrame[0] == Protocol::TestPattern) {
        startCapture(testPatternSamples(samples));
        return;
    }
    const bool i2c = m_options.i2cBus;
    if (const std::optional<uint64_t> trigger = findTrigger(m_captureFrame[1], m_captureFrame[2], index, i2c))
        startCapture(captureSamples(*trigger, index, samples, i2c));
    else
        m_triggerTime.reset();  // never met: wait for "*"
}

std::optional<ModuleSession::Clock::time_point> ModuleSession::nextDeadline() const
{
    if (m_state == State::WaitingForTrigger)
        return m_triggerTime;
    return std::nullopt;
}

std::span<const uint8_t> ModuleSession::pendingOutput() const
{
    size_t end = m_output.size();
    const bool capturing = m_state == State::SendingCapture;
    if (capturing && m_options.vanishAfter) {
        const size_t nextCaptureByte = std::max(m_outputSent, m_captureStart);
        end = std::min(end, nextCaptureByte + (*m_options.vanishAfter - m_captureBytesSent));
    }
    return std::span(m_output).subspan(m_outputSent, end - m_outputSent);
}

void ModuleSession::sent(size_t count)
{
    const size_t before = m_outputSent;
    m_outputSent += count;
    if (m_state == State::SendingCapture) {
        const size_t captureBegin = std::max(before, m_captureStart);
        m_captureBytesSent += m_outputSent > captureBegin ? m_outputSent - captureBegin : 0;
        if (m_options.vanishAfter && m_captureBytesSent >= *m_options.vanishAfter)
            m_vanished = true;
    }
    if (m_outputSent < m_output.size())
        return;
    m_output.clear();
    m_outputSent = 0;
    m_captureStart = 0;
    if (m_state == State::SendingCapture) {
        // A shortened transfer ends the capture: the program will not ask for more.
        const bool more = m_nextTransfer < m_transfers.size() && !m_options.shortReply;
        m_state = more ? State::AwaitingSecondHalf : State::Idle;
    }
}

void ModuleSession::send(const std::vector<uint8_t>& bytes)
{
    if (m_outputSent == m_output.size() && !bytes.empty())
        ++m_burstsBegun;
    m_output.insert(m_output.end(), bytes.begin(), bytes.end());
}

void ModuleSession::startCapture(const std::vector<uint8_t>& samples)
{
    m_transfers = captureTransfers(samples, *m_options.memory);
    m_nextTransfer = 0;
    m_captureBytesSent = 0;
    m_vanished = m_options.vanishAfter == 0u;
    sendNextTransfer();
}

void ModuleSession::sendNextTransfer()
{
    std::vector<uint8_t>& transfer = m_transfers[m_nextTransfer++];
    if (m_options.shortReply && *m_options.shortReply < transfer.size())
        transfer.resize(*m_options.shortReply);
    m_captureStart = m_output.size();
    send(transfer);
    m_state = State::SendingCapture;
    if (m_outputSent == m_output.size())
        sent(0);  // an empty transfer (--short-reply 0) is over at once
}

void ModuleSession::abortCapture()
{
    if (m_state == State::SendingCapture)
        m_output.resize(std::max(m_outputSent, m_captureStart));
    m_state = State::Idle;
    sent(0);
}

}  // namespace vmodule
