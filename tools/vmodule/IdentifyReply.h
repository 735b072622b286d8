#pragma once

#include "ModuleOptions.h"

#include "core/Protocol.h"

#include <string>

namespace vmodule {

/// Length of the identify reply; the program reads exactly this many characters.
inline constexpr size_t IdentifyReplyLength = Protocol::IdentifyReplyLength;

/// What the module answers the identify frame with: 54 characters ending in
/// CR LF, the hardware version at characters 25-27 and the firmware version at
/// 41-43 (counting from 1), e.g. for 80 MHz, 4k, "1.2" and "2.0":
/// "Quennix 80MHz Hardware V1.2  4kB Firm. V2.0         \r\n".
std::string identifyReply(const ModuleOptions& options);

}  // namespace vmodule
