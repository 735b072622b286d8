#pragma once

#include "ModuleOptions.h"

#include <csignal>

namespace vmodule {

class PseudoTerminal;
class ReceiveLog;

/// Plays the module on the master side of `terminal` until `stopRequested`
/// becomes non-zero (set by the SIGTERM and SIGINT handlers, which must be
/// blocked outside the loop's wait) or until the module vanishes
/// (--vanish-after, a vanish fault), in which case the terminal is closed and
/// true is returned. Throws std::system_error when the terminal fails.
bool runModule(const ModuleOptions& options, PseudoTerminal& terminal, ReceiveLog& log,
               const volatile std::sig_atomic_t& stopRequested);

}  // namespace vmodule
