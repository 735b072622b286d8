/*
 * Turns received bytes into command frames, frames into replies or captures, and these into one
 * queue of bytes, m_output, which the caller drains through pendingOutput() and sent(). A capture
 * goes from answer() through advance() and startCapture() to sendNextTransfer(). The state then
 * moves on in sent(), which notices that a transfer is out, so the caller has to report what it
 * wrote. Faults shape the bytes before they are queued, while vanishing is a limit on the running
 * total m_totalSent.
 */
#include "ModuleSession.h"

#include "CaptureBuilder.h"
#include "CaptureVariation.h"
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
        if (byte != Protocol::StopByte)
            return;
        if (stopCrossesFirstHalf()) {
            // It reaches the module only once the first half is out.
            m_stopDeferred = true;
            return;
        }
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
        const std::string reply = identifyReply(m_options);
        sendReply(FaultPhase::Identify, {reply.begin(), reply.end()});
        return;
    }
    case Protocol::InputTestOpen:
    case Protocol::InputTestGround: {
        const bool open = frame[0] == Protocol::InputTestOpen;
        const uint8_t expected = open ? 0xFF : 0x00;
        // The shift binds tighter than the xor, so exactly one bit flips: for input 3, 0xFF reads
        // as 0xF7 and 0x00 as 0x08.
        const uint8_t read
            = m_options.failingInput ? static_cast<uint8_t>(expected ^ 1u << *m_options.failingInput) : expected;
        sendReply(open ? FaultPhase::InputTest1 : FaultPhase::InputTest2, {frame[0], expected, read});
        return;
    }
    case Protocol::TestPattern:
    case Protocol::Capture:
        m_captureFrame = frame;
        m_state = State::WaitingForTrigger;
        // With --no-reply the time stays empty, so advance() does nothing and only "*" ends the
        // wait.
        m_triggerTime.reset();
        if (!m_options.noReply)
            m_triggerTime
                = frame[0] == Protocol::TestPattern ? now : now + std::chrono::milliseconds(m_options.triggerDelayMs);
        // A test pattern, or a capture without delay, is due already and starts within this call.
        advance(now);
        return;
    }
}

void ModuleSession::advance(Clock::time_point now)
{
    if (m_state != State::WaitingForTrigger || !m_triggerTime || now < *m_triggerTime)
        return;
    if (m_captureFrame[0] == Protocol::TestPattern) {
        startCapture(testPatternSamples(m_options.memory->samples));
        return;
    }
    // The number is used up only when the capture is made; a condition that is not met leaves
    // m_captures as it was.
    const std::optional<MadeCapture> made = makeCapture(m_options, m_captures + 1, m_captureFrame);
    if (!made) {
        m_triggerTime.reset();  // never met: wait for "*"
        return;
    }
    // Counted before startCapture(), which compares m_captures with the capture that --vanish-at
    // names.
    ++m_captures;
    // The bytes after the samples are no part of the varied signals.
    startCapture(made->samples, made->unvaried.back());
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
    // Offers no byte beyond the vanishing point. With m_vanishAt 100, m_totalSent 90 and 10 of 50
    // queued bytes gone, end is 20 and 10 bytes are offered.
    if (m_vanishAt)
        end = std::min<uint64_t>(end, m_outputSent + (*m_vanishAt > m_totalSent ? *m_vanishAt - m_totalSent : 0));
    return std::span(m_output).subspan(m_outputSent, end - m_outputSent);
}

void ModuleSession::sent(size_t count)
{
    m_outputSent += count;
    m_totalSent += count;
    if (m_vanishAt && m_totalSent >= *m_vanishAt)
        m_vanished = true;
    if (m_outputSent < m_output.size())
        return;
    m_output.clear();
    m_outputSent = 0;
    m_captureStart = 0;
    // The state stays SendingCapture here, so the next "*" reaches abortCapture(), which queues
    // the held-back bytes.
    if (m_state != State::SendingCapture || !m_heldBack.empty())
        return;  // a held-back rest waits for "*"
    const bool more = m_nextTransfer < m_transfers.size() && !m_captureCutShort;
    m_state = more ? State::AwaitingSecondHalf : State::Idle;
    // The "*" that came during the first half takes effect now, without waiting for another one.
    if (more && m_stopDeferred) {
        m_stopDeferred = false;
        sendNextTransfer();
    }
}

void ModuleSession::send(const std::vector<uint8_t>& bytes)
{
    // Tested before the bytes are added, since afterwards the queue would no longer look drained.
    if (m_outputSent == m_output.size() && !bytes.empty())
        ++m_burstsBegun;
    m_output.insert(m_output.end(), bytes.begin(), bytes.end());
}

bool ModuleSession::strikes(FaultPhase phase)
{
    // Counts even when no fault is set. Numbers begin at 1, and an occurrence of 0 strikes every
    // reply of the phase.
    const uint64_t occurrence = ++m_replies[static_cast<size_t>(phase)];
    const std::optional<Fault>& fault = m_options.fault;
    return fault && fault->phase == phase
           && (fault->occurrence == 0 || static_cast<uint64_t>(fault->occurrence) == occurrence);
}

void ModuleSession::sendReply(FaultPhase phase, std::vector<uint8_t> reply)
{
    if (strikes(phase))
        misbehave(m_options.fault->kind, reply);
    send(reply);
}

void ModuleSession::misbehave(FaultKind kind, std::vector<uint8_t>& reply)
{
    const size_t half = reply.size() / 2;
    switch (kind) {
    case FaultKind::Garbage:
        reply = lineNoise(reply.size());
        return;
    case FaultKind::Long: {
        const std::vector<uint8_t> extra = lineNoise(LongReplyExtra);
        reply.insert(reply.end(), extra.begin(), extra.end());
        return;
    }
    case FaultKind::Vanish:
        reply.resize(half);
        // Relies on the reply not being queued yet: vanishAfter() adds these bytes to what
        // m_output still holds.
        vanishAfter(half);
        return;
    case FaultKind::Short:
        reply.resize(half);
        m_captureCutShort = true;
        return;
    case FaultKind::Late:
        m_heldBack.assign(reply.begin() + static_cast<std::ptrdiff_t>(half),
                          reply.begin()
                              + static_cast<std::ptrdiff_t>(std::min(reply.size(), half + LateBytesAfterStop)));
        reply.resize(half);
        return;
    case FaultKind::Cross:
        return;  // armed when the capture starts
    }
}

bool ModuleSession::stopCrossesFirstHalf() const
{
    // m_nextTransfer is 1 while the first half goes out. Once one "*" is deferred this turns
    // false, so a second one aborts the capture.
    return m_state == State::SendingCapture && m_nextTransfer == 1 && m_transferFaults[1] == FaultKind::Cross
           && !m_stopDeferred;
}

void ModuleSession::vanishAfter(size_t bytes)
{
    // With 1000 bytes out, 20 still queued and 500 more allowed, the limit is 1520.
    m_vanishAt = m_totalSent + (m_output.size() - m_outputSent) + bytes;
    m_vanished = m_totalSent >= *m_vanishAt;
}

void ModuleSession::startCapture(const std::vector<uint8_t>& samples, std::optional<uint8_t> filler)
{
    m_transfers = captureTransfers(samples, *m_options.memory, filler);
    m_transferFaults = {};
    const bool pattern = m_captureFrame[0] == Protocol::TestPattern;
    if (strikes(pattern ? FaultPhase::TestPattern : FaultPhase::Capture))
        m_transferFaults[0] = m_options.fault->kind;
    // Test patterns do not raise m_captures, so without the check one that follows the named
    // capture would be struck too. This choice replaces a --fault that hit the same transfer.
    if (!pattern && m_options.vanishAt && m_options.vanishAt->capture == m_captures) {
        m_transferFaults[0] = FaultKind::Vanish;
        m_reappearsAfter = m_options.vanishAt->reappearAfter;
    }
    // The second half is counted as the capture starts, whether or not the program asks for it
    // later. A capture of one transfer is not counted.
    if (m_transfers.size() > 1 && strikes(FaultPhase::SecondHalf))
        m_transferFaults[1] = m_options.fault->kind;
    m_stopDeferred = false;
    m_captureCutShort = false;
    m_heldBack.clear();
    m_nextTransfer = 0;
    // Set before the transfer is queued, so the limit counts from the capture's first byte. A
    // vanish fault in misbehave() later replaces it.
    if (m_options.vanishAfter)
        vanishAfter(*m_options.vanishAfter);
    sendNextTransfer();
}

void ModuleSession::sendNextTransfer()
{
    const size_t index = m_nextTransfer++;
    std::vector<uint8_t> transfer = m_transfers[index];
    // Cut before the fault applies, so a fault that halves works on what is left: --short-reply
    // 100 with a short fault sends 50 bytes.
    if (m_options.shortReply && *m_options.shortReply < transfer.size()) {
        transfer.resize(*m_options.shortReply);
        m_captureCutShort = true;
    }
    if (m_transferFaults[index])
        misbehave(*m_transferFaults[index], transfer);
    m_captureStart = m_output.size();
    send(transfer);
    m_state = State::SendingCapture;
    if (m_outputSent == m_output.size())
        sent(0);  // an empty transfer (--short-reply 0) is over at once
}

void ModuleSession::reappear()
{
    m_state = State::Idle;
    m_frames = {};
    m_triggerTime.reset();
    m_output.clear();
    m_outputSent = 0;
    m_captureStart = 0;
    // m_totalSent runs on, so the old limit, already reached, would keep pendingOutput() empty
    // from here on.
    m_vanishAt.reset();
    m_vanished = false;
    m_reappearsAfter.reset();
    m_heldBack.clear();
    m_stopDeferred = false;
}

void ModuleSession::abortCapture()
{
    // Drops the unsent part of the transfer but keeps replies queued ahead of it: if it begins at
    // 5 and 3 bytes are out, 5 remain; if 20 are out, 20 remain.
    if (m_state == State::SendingCapture)
        m_output.resize(std::max(m_outputSent, m_captureStart));
    m_state = State::Idle;
    // What was already on its way when "*" came still arrives.
    send(m_heldBack);
    m_heldBack.clear();
    // Clears a queue that is already drained, as no later report may come. The state is Idle by
    // now, so this does not count as a finished transfer.
    sent(0);
}

}  // namespace vmodule
