#pragma once

#include "ModuleOptions.h"

#include <chrono>
#include <csignal>

namespace vmodule {

class ModuleSession;
class PseudoTerminal;
class ReceiveLog;

/// Plays `session` on the master side of `terminal` until `stopRequested`
/// becomes non-zero (set by the SIGTERM and SIGINT handlers, which must be
/// blocked outside the loop's wait) or until the module vanishes
/// (--vanish-after, --vanish-at, a vanish fault), in which case the terminal
/// is closed and true is returned. Throws std::system_error when the
/// terminal fails.
bool runModule(const ModuleOptions& options, ModuleSession& session, PseudoTerminal& terminal, ReceiveLog& log,
               const volatile std::sig_atomic_t& stopRequested);

/// Waits `pause` while the module is away; false when `stopRequested` ended
/// the wait first.
bool waitWhileAway(std::chrono::milliseconds pause, const volatile std::sig_atomic_t& stopRequested);

}  // namespace vmodule
