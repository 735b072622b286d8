#pragma once

#include "CommandFrame.h"
#include "Fault.h"
#include "ModuleOptions.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace vmodule {

/// The module's side of the conversation, apart from the terminal: it takes the
/// program's bytes one by one, lets time pass for the trigger delay, and offers
/// the bytes it answers with; the caller sends them at the line's pace and
/// reports what went out.
///
/// While idle it reads command frames (CommandFrame.h) and answers them:
/// - identify: the identify reply (IdentifyReply.h);
/// - input tests 1 and 2: code, expected levels (255 or 0), levels read;
/// - test pattern: a capture of the up-counter at once;
/// - capture: waits the trigger delay, triggers (CaptureBuilder.h) and sends the
///   capture; a condition that is never met keeps it waiting.
/// While a capture waits or is being sent, only "*" counts: it aborts the capture
/// (unsent bytes are dropped) and the module is idle again. Between the two
/// halves of a 32000-sample capture "*" asks for the second half.
///
/// The fault of --fault strikes the reply it names (Fault.h); --short-reply
/// and --vanish-after cut every capture at a byte count. Captures are counted
/// from 1 as they trigger; their number chooses the variations of their
/// signals (CaptureVariation.h) and the one --vanish-at strikes.
class ModuleSession {
public:
    using Clock = std::chrono::steady_clock;

    explicit ModuleSession(const ModuleOptions& options);

    /// One byte from the program, arriving at `now`.
    void receive(uint8_t byte, Clock::time_point now);

    /// Lets time pass: a capture whose trigger delay has run out triggers.
    void advance(Clock::time_point now);

    /// When `advance` next has something to do; nothing when only a byte can
    /// change anything.
    std::optional<Clock::time_point> nextDeadline() const;

    /// The bytes to send next, in order; empty when there are none.
    std::span<const uint8_t> pendingOutput() const;

    /// The first `count` bytes of `pendingOutput()` have gone out.
    void sent(size_t count);

    /// How many bursts of output have begun: a reply or a capture transfer
    /// that starts while nothing else waits to be sent. Each burst goes over
    /// the line at its pace from its first byte, however long the line was
    /// idle before.
    uint64_t burstsBegun() const { return m_burstsBegun; }

    /// True once the module has sent all it may before it vanishes
    /// (--vanish-after, a vanish fault): it is to disappear from the line.
    bool vanished() const { return m_vanished; }

    /// How long after vanishing the module is back (--vanish-at N:MS);
    /// nothing when it stays gone.
    std::optional<std::chrono::milliseconds> reappearsAfter() const { return m_reappearsAfter; }

    /// The module is on a line again, as a re-plugged adapter: idle, with
    /// nothing begun or waiting to be sent; the counts of captures and
    /// replies go on.
    void reappear();

    /// Captures triggered since the start.
    uint64_t captures() const { return m_captures; }

private:
    enum class State { Idle, WaitingForTrigger, SendingCapture, AwaitingSecondHalf };

    void answer(const CommandFrame& frame, Clock::time_point now);
    void send(const std::vector<uint8_t>& bytes);
    /// Counts a reply of `phase`; true when the fault strikes it.
    bool strikes(FaultPhase phase);
    /// Sends a reply of `phase`, as the fault shapes it.
    void sendReply(FaultPhase phase, std::vector<uint8_t> reply);
    /// Shapes a reply about to be sent by the fault `kind`.
    void misbehave(FaultKind kind, std::vector<uint8_t>& reply);
    /// A "*" now is the crossing one of a cross fault.
    bool stopCrossesFirstHalf() const;
    /// The module vanishes once what waits to be sent and `bytes` more are out.
    void vanishAfter(size_t bytes);
    /// Sends `samples`, `filler` (by default the last sample) after them up to the transfer's end.
    void startCapture(const std::vector<uint8_t>& samples, std::optional<uint8_t> filler = std::nullopt);
    void sendNextTransfer();
    void abortCapture();

    const ModuleOptions& m_options;
    State m_state = State::Idle;
    FrameReader m_frames;

    CommandFrame m_captureFrame{};
    std::optional<Clock::time_point> m_triggerTime;  ///< empty while waiting for ever

    std::vector<uint8_t> m_output;
    size_t m_outputSent = 0;    ///< bytes of m_output gone out
    size_t m_captureStart = 0;  ///< where in m_output the capture transfer begins
    uint64_t m_totalSent = 0;   ///< bytes gone out since the start
    uint64_t m_burstsBegun = 0;
    std::optional<uint64_t> m_vanishAt;  ///< m_totalSent at which the module is gone
    bool m_vanished = false;
    std::optional<std::chrono::milliseconds> m_reappearsAfter;

    uint64_t m_captures = 0;
    std::array<uint64_t, FaultPhaseCount> m_replies{};  ///< replies of each phase so far

    std::vector<std::vector<uint8_t>> m_transfers;
    std::array<std::optional<FaultKind>, 2> m_transferFaults{};  ///< per transfer of the capture
    size_t m_nextTransfer = 0;
    bool m_captureCutShort = false;   ///< a transfer was cut short: the capture ends with it
    std::vector<uint8_t> m_heldBack;  ///< the rest of a late transfer, held until "*"
    bool m_stopDeferred = false;      ///< such a "*" has come: it asks for the second half
};

}  // namespace vmodule
