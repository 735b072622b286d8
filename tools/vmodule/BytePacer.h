#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>

namespace vmodule {

/// Spaces the bytes the module sends as a serial line at `baud` would, ten bits
/// a byte (start bit, eight data bits, stop bit), so that a transfer takes its
/// real time. Each burst (a reply, a capture transfer) is paced from its
/// first byte.
class BytePacer {
public:
    using Clock = std::chrono::steady_clock;

    explicit BytePacer(long baud);

    /// A new burst begins: its first byte may go as soon as it comes, the
    /// others at the line's pace from then.
    void idle() { m_idle = true; }

    /// How many bytes the line has had time for by `now`, at most `pending`.
    /// After `idle` the line's time starts again at `now`.
    size_t allowance(Clock::time_point now, size_t pending);

    /// `count` bytes went out.
    void sent(size_t count) { m_bytesSinceStart += count; }

    /// When the line has time for the next byte.
    Clock::time_point nextDue() const;

private:
    double m_bytesPerSecond;
    Clock::time_point m_start;       ///< when the current burst began
    uint64_t m_bytesSinceStart = 0;  ///< bytes sent in the current burst
    bool m_idle = true;
};

}  // namespace vmodule
