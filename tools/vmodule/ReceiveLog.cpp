/*
 * Writes one flushed text line per byte and tracks the file's size in m_size, so that record() can
 * decide before each write whether to move the file away first. A null m_file means there is
 * nothing to write to, and record() then returns at once.
 */
#include "ReceiveLog.h"

#include <array>
#include <cerrno>
#include <system_error>

namespace vmodule {

ReceiveLog::ReceiveLog(const std::string& path, Clock::time_point start, std::optional<size_t> limitBytes)
    : m_path(path)
    , m_start(start)
    , m_limit(limitBytes)
{
    if (!m_path.empty())
        open();
}

ReceiveLog::~ReceiveLog()
{
    if (m_file != nullptr)
        std::fclose(m_file);
}

void ReceiveLog::open()
{
    m_file = std::fopen(m_path.c_str(), "a");
    if (m_file == nullptr)
        throw std::system_error(errno, std::generic_category(), "cannot open log " + m_path);
    // What an earlier run left counts toward the limit.
    std::fseek(m_file, 0, SEEK_END);
    const long size = std::ftell(m_file);
    m_size = size > 0 ? static_cast<size_t>(size) : 0;
}

void ReceiveLog::rotate()
{
    std::fclose(m_file);
    // Cleared before the rename can throw, so the destructor does not close the file twice.
    m_file = nullptr;
    const std::string older = m_path + ".1";
    if (std::rename(m_path.c_str(), older.c_str()) != 0)
        throw std::system_error(errno, std::generic_category(), "cannot move log to " + older);
    open();
}

void ReceiveLog::record(uint8_t byte, Clock::time_point now)
{
    if (m_file == nullptr)
        return;
    const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(now - m_start).count();
    std::array<char, 32> line{};
    const int length = std::snprintf(line.data(), line.size(), "%lld %u\n", static_cast<long long>(milliseconds),
                                     static_cast<unsigned>(byte));
    // With a limit of 100, a 9-byte line still fits at size 91 but rotates at 92. An empty file
    // takes any line, as rotating it would gain nothing.
    if (m_limit && m_size > 0 && m_size + static_cast<size_t>(length) > *m_limit)
        rotate();
    std::fputs(line.data(), m_file);
    std::fflush(m_file);
    m_size += static_cast<size_t>(length);
}

}  // namespace vmodule
