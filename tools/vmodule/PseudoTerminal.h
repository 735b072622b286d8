#pragma once

#include <chrono>
#include <string>

namespace vmodule {

/// A pseudo-terminal pair in raw mode (nothing echoed or translated). The
/// module reads and writes the master side, without blocking; the program
/// opens the slave device. We keep a slave descriptor open ourselves, so the
/// master never sees a hang-up when the program closes and reopens the port.
class PseudoTerminal {
public:
    /// Opens the pair; throws std::system_error when it cannot.
    PseudoTerminal();
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    int masterFd() const { return m_master; }
    /// The device the program opens, e.g. /dev/pts/3.
    const std::string& slavePath() const { return m_slavePath; }

    /// Waits until the program has read everything sent to it, at most `limit`.
    void waitUntilRead(std::chrono::milliseconds limit) const;

    /// Closes both sides: to the program the device is gone.
    void close();

private:
    int m_master = -1;
    int m_slave = -1;
    std::string m_slavePath;
};

}  // namespace vmodule
