#include "IdentifyReply.h"

#include "link/Protocol.h"

namespace vmodule {

std::string identifyReply(const ModuleOptions& options)
{
    std::string reply = Protocol::ModuleName + std::to_string(options.clockMHz) + "MHz Hardware V"
                        + options.hardwareVersion + std::string(options.memory->identifyText)
                        + " Firm. V" + options.firmwareVersion;
    reply.resize(IdentifyReplyLength - 2, ' ');
    return reply + "\r\n";
}

std::string garbageReply()
{
    // A fixed pseudo-random byte stream: bytes of every value, no text.
    std::string noise(IdentifyReplyLength, '\0');
    uint8_t value = 0x5D;
    for (char& byte : noise) {
        value = static_cast<uint8_t>(value * 73 + 41);
        byte = static_cast<char>(value);
    }
    return noise;
}

}  // namespace vmodule
