#pragma once

#include <string>

namespace vmodule {

/// A symbolic link such as COM1 to the terminal device, for as long as the
/// module runs. A stale symbolic link of that name is replaced; any other file
/// of that name is left alone (the constructor throws).
class TerminalLink {
public:
    /// Makes `linkPath` point to `target`; throws std::system_error when it cannot.
    TerminalLink(std::string linkPath, std::string target);
    /// Removes the link, unless something else has taken its name meanwhile.
    ~TerminalLink();
    TerminalLink(const TerminalLink&) = delete;
    TerminalLink& operator=(const TerminalLink&) = delete;

    void remove();
    /// Points the link at a device that is gone, as a user's link to a pulled
    /// USB adapter does, and leaves it so when this object goes.
    void leaveDangling();
    /// Points the link at `target` from now on, as at the start: a new
    /// terminal after the old one has vanished.
    void pointTo(std::string target);

private:
    void makeLink(const std::string& target);

    std::string m_linkPath;
    std::string m_target;
    bool m_dangling = false;
};

}  // namespace vmodule
