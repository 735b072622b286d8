#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

namespace vmodule {

/// Appends every byte the module receives to a file, one line per byte: the
/// milliseconds since the module started and the byte's decimal value, e.g.
/// "1503 240". Each line is flushed at once, so readers see it at once.
///
/// With a limit the file never grows beyond it: a line that would not fit
/// first moves the file to the same name with ".1" appended (replacing the
/// one before) and begins it anew, so a long run keeps at most twice the
/// limit on disk, the newest bytes last.
class ReceiveLog {
public:
    using Clock = std::chrono::steady_clock;

    /// Appends to `path`; an empty path logs nothing. `limitBytes`: see above.
    /// Throws std::system_error when the file cannot be opened.
    ReceiveLog(const std::string& path, Clock::time_point start, std::optional<size_t> limitBytes = std::nullopt);
    ~ReceiveLog();
    ReceiveLog(const ReceiveLog&) = delete;
    ReceiveLog& operator=(const ReceiveLog&) = delete;

    /// Throws std::system_error when the log cannot be moved or opened anew.
    void record(uint8_t byte, Clock::time_point now);

private:
    void open();
    void rotate();

    std::string m_path;
    std::FILE* m_file = nullptr;
    Clock::time_point m_start;
    std::optional<size_t> m_limit;
    size_t m_size = 0;  ///< bytes in the file
};

}  // namespace vmodule
