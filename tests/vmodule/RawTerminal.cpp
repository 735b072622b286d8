/*
 * Talks to a terminal device through a non-blocking descriptor in raw mode, with `poll` doing the
 * waiting. The constructor either opens and configures the device or leaves `m_fd` at -1, so check
 * `isOpen` before any transfer. `readUntilQuiet` is built on `read`, which latches `m_hungUp`;
 * from then on reads return empty at once.
 */
#include "RawTerminal.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

RawTerminal::RawTerminal(const QString& path)
{
    m_fd = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    termios settings{};
    const bool ok = m_fd >= 0 && ::tcgetattr(m_fd, &settings) == 0;
    cfmakeraw(&settings);
    if (!ok || ::tcsetattr(m_fd, TCSANOW, &settings) != 0)
        close();
}

RawTerminal::~RawTerminal()
{
    close();
}

void RawTerminal::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

bool RawTerminal::write(const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(m_fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (written < 0 && errno != EAGAIN && errno != EINTR)
            return false;
        if (written < 0) {
            // The output buffer is full or a signal came: wait up to a second for room, then offer
            // the same bytes again.
            pollfd room{m_fd, POLLOUT, 0};
            ::poll(&room, 1, 1000);
            continue;
        }
        done += written;
    }
    return true;
}

QByteArray RawTerminal::read(int count, int patienceMs)
{
    QByteArray bytes;
    while (bytes.size() < count && !m_hungUp) {
        pollfd input{m_fd, POLLIN, 0};
        if (::poll(&input, 1, patienceMs) <= 0)
            break;
        char buffer[4096];
        // Asking for no more than is still missing leaves later bytes in the terminal for the next
        // call.
        const ssize_t got = ::read(m_fd, buffer, size_t(qMin<qsizetype>(count - bytes.size(), sizeof buffer)));
        if (got > 0)
            bytes.append(buffer, got);
        else if (got == 0 || (errno != EAGAIN && errno != EINTR))
            m_hungUp = true;  // the master side is closed: EIO on Linux
    }
    return bytes;
}

QByteArray RawTerminal::readUntilQuiet(int quietMs)
{
    QByteArray bytes;
    for (QByteArray more = read(4096, quietMs); !more.isEmpty(); more = read(4096, quietMs))
        bytes += more;
    return bytes;
}
