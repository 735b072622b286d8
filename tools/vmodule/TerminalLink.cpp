#include "TerminalLink.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>
#include <utility>
#include <vector>

namespace vmodule {

namespace {

/// Where the symbolic link `path` points; empty when it is none.
std::string linkTarget(const std::string& path)
{
    std::vector<char> buffer(4096);
    const ssize_t length = ::readlink(path.c_str(), buffer.data(), buffer.size());
    return length < 0 ? std::string() : std::string(buffer.data(), static_cast<size_t>(length));
}

}  // namespace

TerminalLink::TerminalLink(std::string linkPath, std::string target)
    : m_linkPath(std::move(linkPath))
    , m_target(std::move(target))
{
    struct stat existing { };
    if (::lstat(m_linkPath.c_str(), &existing) == 0 && !S_ISLNK(existing.st_mode))
        throw std::system_error(EEXIST, std::generic_category(), m_linkPath + " exists and is no symbolic link");
    makeLink(m_target);
}

void TerminalLink::pointTo(std::string target)
{
    m_target = std::move(target);
    makeLink(m_target);
    m_dangling = false;
}

void TerminalLink::makeLink(const std::string& target)
{
    // Made under a temporary name and renamed over the old link, so that the
    // name never points nowhere.
    const std::string temporary = m_linkPath + ".vmodule-" + std::to_string(::getpid());
    ::unlink(temporary.c_str());
    if (::symlink(target.c_str(), temporary.c_str()) != 0)
        throw std::system_error(errno, std::generic_category(), "symlink " + temporary);
    if (::rename(temporary.c_str(), m_linkPath.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        throw std::system_error(error, std::generic_category(), "rename to " + m_linkPath);
    }
}

void TerminalLink::leaveDangling()
{
    // The terminal's own name goes to the next pseudo-terminal opened on this
    // machine, another module's perhaps; a name that never exists cannot.
    makeLink(m_linkPath + ".vanished");
    m_dangling = true;
}

TerminalLink::~TerminalLink()
{
    remove();
}

void TerminalLink::remove()
{
    if (!m_linkPath.empty() && !m_dangling && linkTarget(m_linkPath) == m_target)
        ::unlink(m_linkPath.c_str());
    m_linkPath.clear();
}

}  // namespace vmodule
