#pragma once

#include "WaitLimit.h"

#include <QByteArray>
#include <QString>

/// The program's end of the line in the tests of the virtual module: the
/// terminal opened with plain termios in raw mode, nothing echoed or translated.
class RawTerminal {
public:
    /// Opens `path` (the module's link); see `isOpen`.
    explicit RawTerminal(const QString& path);
    ~RawTerminal();
    RawTerminal(const RawTerminal&) = delete;
    RawTerminal& operator=(const RawTerminal&) = delete;

    bool isOpen() const { return m_fd >= 0; }
    void close();

    /// Writes all of `bytes`; false on an error.
    bool write(const QByteArray& bytes);

    /// Reads `count` bytes, waiting at most `patienceMs` for each next byte.
    /// Returns fewer when none came in time or the line was gone (`hungUp`).
    QByteArray read(int count, int patienceMs = WaitLimitMs);

    /// Everything that arrives until nothing more has come for `quietMs`.
    QByteArray readUntilQuiet(int quietMs);

    /// True once a read found the other end gone.
    bool hungUp() const { return m_hungUp; }

private:
    int m_fd = -1;
    bool m_hungUp = false;
};
