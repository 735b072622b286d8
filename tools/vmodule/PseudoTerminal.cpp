#include "PseudoTerminal.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace vmodule {

namespace {

[[noreturn]] void throwSystemError(const char* what)
{
    throw std::system_error(errno, std::generic_category(), what);
}

}  // namespace

PseudoTerminal::PseudoTerminal()
{
    termios raw{};
    cfmakeraw(&raw);
    if (::openpty(&m_master, &m_slave, nullptr, &raw, nullptr) != 0)
        throwSystemError("openpty");
    const char* name = ::ttyname(m_slave);
    const int flags = ::fcntl(m_master, F_GETFL);
    if (name == nullptr || flags < 0 || ::fcntl(m_master, F_SETFL, flags | O_NONBLOCK) != 0) {
        const int error = errno;
        close();
        throw std::system_error(error, std::generic_category(), "pseudo-terminal set-up");
    }
    m_slavePath = name;
}

PseudoTerminal::~PseudoTerminal()
{
    close();
}

void PseudoTerminal::waitUntilRead(std::chrono::milliseconds limit) const
{
    // The kernel moves written bytes into the terminal's input queue a moment
    // after the write (later still on a busy machine), so the queue counts only
    // after a grace time, and must then be found empty twice in a row.
    constexpr auto grace = std::chrono::milliseconds(100);
    constexpr auto step = std::chrono::milliseconds(5);
    int emptyChecks = 0;
    for (auto waited = std::chrono::milliseconds(0); waited < limit && emptyChecks < 2; waited += step) {
        int unread = 0;
        if (::ioctl(m_slave, TIOCINQ, &unread) != 0)
            return;
        emptyChecks = unread == 0 && waited >= grace ? emptyChecks + 1 : 0;
        ::poll(nullptr, 0, int(step.count()));
    }
}

void PseudoTerminal::close()
{
    for (int* fd : {&m_master, &m_slave}) {
        if (*fd >= 0)
            ::close(*fd);
        *fd = -1;
    }
}

}  // namespace vmodule
