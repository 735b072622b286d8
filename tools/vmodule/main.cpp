// quennix-vmodule: the virtual module. Plays the module's side of the serial
// link on a pseudo-terminal; see ModuleSession.h for the conversation and
// ModuleOptions.h for the command line.

#include "ModuleLoop.h"
#include "ModuleOptions.h"
#include "ModuleSession.h"
#include "PseudoTerminal.h"
#include "ReceiveLog.h"
#include "TerminalLink.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

volatile std::sig_atomic_t stopRequested = 0;

extern "C" void requestStop(int)
{
    stopRequested = 1;
}

/// Blocks SIGTERM and SIGINT and lets them set `stopRequested`; the module's
/// loop unblocks them only while it waits.
void catchStopSignals()
{
    struct sigaction action { };
    action.sa_handler = requestStop;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    sigprocmask(SIG_BLOCK, &stopSignals, nullptr);
}

/// Tells whoever started the module that it answers on `terminal` now.
void announce(const vmodule::PseudoTerminal& terminal)
{
    std::printf("ready %s\n", terminal.slavePath().c_str());
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    const vmodule::ParsedOptions parsed = vmodule::parseModuleOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (parsed.helpWanted) {
        std::fputs(vmodule::helpText().c_str(), stdout);
        return 0;
    }
    if (!parsed.options) {
        std::fprintf(stderr, "quennix-vmodule: %s\n%s", parsed.error.c_str(), vmodule::usageText().c_str());
        return 2;
    }
    const vmodule::ModuleOptions& options = *parsed.options;
    catchStopSignals();
    try {
        vmodule::ReceiveLog log(options.logPath, vmodule::ReceiveLog::Clock::now(), options.logLimit);
        vmodule::ModuleSession session(options);
        auto terminal = std::make_unique<vmodule::PseudoTerminal>();
        std::unique_ptr<vmodule::TerminalLink> link;
        if (!options.linkPath.empty())
            link = std::make_unique<vmodule::TerminalLink>(options.linkPath, terminal->slavePath());
        announce(*terminal);
        while (vmodule::runModule(options, session, *terminal, log, stopRequested)) {
            // A vanished module is like an adapter pulled out: the link to it
            // stays, pointing nowhere, as a user's COM1 link to a USB adapter
            // would. Plugged in again, the adapter is a new terminal device.
            if (link)
                link->leaveDangling();
            const std::optional<std::chrono::milliseconds> pause = session.reappearsAfter();
            if (!pause || !vmodule::waitWhileAway(*pause, stopRequested))
                break;
            terminal = std::make_unique<vmodule::PseudoTerminal>();
            if (link)
                link->pointTo(terminal->slavePath());
            session.reappear();
            announce(*terminal);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "quennix-vmodule: %s\n", error.what());
        return 1;
    }
    return 0;
}
