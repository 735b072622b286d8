/*
 * Joins the module's name, clock, versions and memory text into the identify reply and brings it
 * to its fixed length.
 */
#include "IdentifyReply.h"

#include "core/Protocol.h"

namespace vmodule {

std::string identifyReply(const ModuleOptions& options)
{
    std::string reply = Protocol::ModuleName + std::to_string(options.clockMHz) + "MHz Hardware V"
                        + options.hardwareVersion + std::string(options.memory->identifyText) + " Firm. V"
                        + options.firmwareVersion;
    // Pads with spaces, or cuts, leaving two places for CR LF.
    reply.resize(IdentifyReplyLength - 2, ' ');
    return reply + "\r\n";
}

}  // namespace vmodule
