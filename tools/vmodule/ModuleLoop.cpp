#include "ModuleLoop.h"

#include "BytePacer.h"
#include "ModuleSession.h"
#include "PseudoTerminal.h"
#include "ReceiveLog.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <system_error>

namespace vmodule {

namespace {

using Clock = std::chrono::steady_clock;

/// Shortest wait between two writes, so that fast lines are written in bursts
/// of a millisecond rather than byte by byte.
constexpr auto ShortestWait = std::chrono::milliseconds(1);

[[noreturn]] void throwSystemError(const char* what)
{
    throw std::system_error(errno, std::generic_category(), what);
}

timespec toTimespec(Clock::duration duration)
{
    const auto nanoseconds
        = std::chrono::duration_cast<std::chrono::nanoseconds>(std::max(duration, Clock::duration::zero()));
    return {static_cast<time_t>(nanoseconds.count() / 1'000'000'000),
            static_cast<long>(nanoseconds.count() % 1'000'000'000)};
}

}  // namespace

bool runModule(const ModuleOptions& options, ModuleSession& session, PseudoTerminal& terminal, ReceiveLog& log,
               const volatile std::sig_atomic_t& stopRequested)
{
    BytePacer pacer(options.baud);
    uint64_t pacedBursts = 0;     // the bursts the pacer has been restarted for
    bool waitingForRoom = false;  // the terminal took no more: wait until it is writable
    sigset_t unblocked;
    sigemptyset(&unblocked);

    while (stopRequested == 0) {
        Clock::time_point now = Clock::now();
        session.advance(now);

        // A reply or transfer that has begun goes out at the line's pace from
        // its first byte: the time the line was idle before lends it nothing.
        if (session.burstsBegun() != pacedBursts) {
            pacedBursts = session.burstsBegun();
            pacer.idle();
        }
        const std::span<const uint8_t> pending = session.pendingOutput();
        if (!pending.empty() && !waitingForRoom) {
            if (const size_t allowed = options.unpaced ? pending.size() : pacer.allowance(now, pending.size())) {
                const ssize_t written = ::write(terminal.masterFd(), pending.data(), allowed);
                if (written > 0) {
                    pacer.sent(static_cast<size_t>(written));
                    session.sent(static_cast<size_t>(written));
                    // A terminal that took less has no more room for now.
                    waitingForRoom = static_cast<size_t>(written) < allowed;
                } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
                    waitingForRoom = true;
                } else {
                    throwSystemError("write to terminal");
                }
            }
        }
        if (session.vanished()) {
            // Like an adapter pulled after its last byte went over the wire:
            // what was sent reaches the program, then the line is dead.
            terminal.waitUntilRead(std::chrono::seconds(2));
            terminal.close();
            return true;
        }

        std::optional<Clock::time_point> wakeUp = session.nextDeadline();
        if (!session.pendingOutput().empty() && !waitingForRoom) {
            const Clock::time_point due = options.unpaced ? now : std::max(pacer.nextDue(), now + ShortestWait);
            wakeUp = std::min(wakeUp.value_or(Clock::time_point::max()), due);
        }
        const timespec timeout = toTimespec(wakeUp.value_or(now) - now);

        pollfd master{terminal.masterFd(), static_cast<short>(POLLIN | (waitingForRoom ? POLLOUT : 0)), 0};
        // The stop signals are blocked except during this wait, so none is missed.
        const int ready = ::ppoll(&master, 1, wakeUp ? &timeout : nullptr, &unblocked);
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            throwSystemError("poll");
        }
        if (master.revents & POLLOUT)
            waitingForRoom = false;
        if (master.revents & POLLIN) {
            std::array<uint8_t, 256> bytes{};
            const ssize_t count = ::read(terminal.masterFd(), bytes.data(), bytes.size());
            if (count < 0 && errno != EAGAIN && errno != EINTR)
                throwSystemError("read from terminal");
            now = Clock::now();
            for (ssize_t i = 0; i < count; ++i) {
                log.record(bytes[static_cast<size_t>(i)], now);
                session.receive(bytes[static_cast<size_t>(i)], now);
            }
        }
    }
    return false;
}

bool waitWhileAway(std::chrono::milliseconds pause, const volatile std::sig_atomic_t& stopRequested)
{
    sigset_t unblocked;
    sigemptyset(&unblocked);
    const Clock::time_point end = Clock::now() + pause;
    for (Clock::time_point now = Clock::now(); stopRequested == 0 && now < end; now = Clock::now()) {
        const timespec timeout = toTimespec(end - now);
        // The stop signals are blocked except during this wait, so none is missed.
        ::ppoll(nullptr, 0, &timeout, &unblocked);
    }
    return stopRequested == 0;
}

}  // namespace vmodule
