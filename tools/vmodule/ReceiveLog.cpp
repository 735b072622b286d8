/*
 * Writes received bytes with their time since the start to an optional log file, held open for the
 * object's lifetime.
 */
#include "ReceiveLog.h"

#include <cerrno>
#include <system_error>

namespace vmodule {

ReceiveLog::ReceiveLog(const std::string& path, Clock::time_point start)
    : m_start(start)
{
    if (path.empty())
        return;
    m_file = std::fopen(path.c_str(), "a");
    if (m_file == nullptr)
        throw std::system_error(errno, std::generic_category(), "cannot open log " + path);
}

ReceiveLog::~ReceiveLog()
{
    if (m_file != nullptr)
        std::fclose(m_file);
}

void ReceiveLog::record(uint8_t byte, Clock::time_point now)
{
    // No file means logging is off.
    if (m_file == nullptr)
        return;
    // Fractions are dropped: 1503.9 ms is logged as 1503.
    const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(now - m_start).count();
    std::fprintf(m_file, "%lld %u\n", static_cast<long long>(milliseconds), static_cast<unsigned>(byte));
    std::fflush(m_file);
}

}  // namespace vmodule
