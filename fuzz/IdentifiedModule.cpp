#include "IdentifiedModule.h"

#include "IdentifyReply.h"
#include "ModuleOptions.h"
#include "link/Identification.h"

#include <array>
#include <string>

IdentifiedModule identifiedModule(uint8_t choice)
{
    IdentifiedModule module;
    const int pick = choice % 9;
    if (pick == 0)
        return module;
    static constexpr std::array<const char*, 4> memories{"4k", "8k", "16k", "32k"};
    vmodule::ModuleOptions options;
    options.clockMHz = pick <= 4 ? 50 : 80;
    options.memory = vmodule::findMemoryVariant(memories[(pick - 1) % 4]);
    const std::string reply = vmodule::identifyReply(options);
    const IdentificationOutcome outcome =
        handleIdentificationReply(module.state, QByteArray(reply.data(), qsizetype(reply.size())));
    if (outcome.sampleTimes)
        module.sizes.sampleTimes = int(outcome.sampleTimes->size());
    return module;
}
