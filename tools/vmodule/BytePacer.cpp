/*
 * Turns the time since a burst's first byte into the number of bytes the line could have begun,
 * less those reported through sent().
 */
#include "BytePacer.h"

#include <algorithm>
#include <cmath>

namespace vmodule {

BytePacer::BytePacer(long baud)
    : m_bytesPerSecond(static_cast<double>(baud) / 10.0)
{
}

size_t BytePacer::allowance(Clock::time_point now, size_t pending)
{
    if (m_idle) {
        m_start = now;
        m_bytesSinceStart = 0;
        m_idle = false;
    }
    // Byte k of the burst may start at m_start + k / bytesPerSecond.
    const double elapsed = std::chrono::duration<double>(now - m_start).count();
    // The + 1 lets byte 0 go at once: at 9600 baud, 2.5 ms gives floor(2.4) + 1 = 3 bytes.
    const double due = std::floor(elapsed * m_bytesPerSecond) + 1.0;
    if (due <= static_cast<double>(m_bytesSinceStart))
        return 0;
    return static_cast<size_t>(std::min(due - static_cast<double>(m_bytesSinceStart), static_cast<double>(pending)));
}

BytePacer::Clock::time_point BytePacer::nextDue() const
{
    const std::chrono::duration<double> offset(static_cast<double>(m_bytesSinceStart) / m_bytesPerSecond);
    // Rounded up, since at a truncated time allowance could still return 0.
    return m_start + std::chrono::ceil<Clock::duration>(offset);
}

}  // namespace vmodule
