#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

namespace vmodule {

/// Appends every byte the module receives to a file, one line per byte: the
/// milliseconds since the module started and the byte's decimal value, e.g.
/// "1503 240". Each line is flushed at once, so readers see it at once.
class ReceiveLog {
public:
    using Clock = std::chrono::steady_clock;

    /// Appends to `path`; an empty path logs nothing. Throws std::system_error
    /// when the file cannot be opened.
    ReceiveLog(const std::string& path, Clock::time_point start);
    ~ReceiveLog();
    ReceiveLog(const ReceiveLog&) = delete;
    ReceiveLog& operator=(const ReceiveLog&) = delete;

    void record(uint8_t byte, Clock::time_point now);

private:
    std::FILE* m_file = nullptr;
    Clock::time_point m_start;
};

}  // namespace vmodule
