/*
 * Feeds the virtual module's identification replies to the program's own reply handler and hands
 * out the resulting states as shared constants. identify() goes from options to reply bytes to
 * handled state, then adds the time table of the clock found. identifiedModule() fills a static
 * table of all nine on its first call and returns references into it.
 */
#include "IdentifiedModule.h"

#include "IdentifyReply.h"
#include "ModuleOptions.h"
#include "acquisition/TimeBase.h"
#include "link/AwaitedReply.h"
#include "link/Identification.h"

#include <array>
#include <string>

namespace {

IdentifiedModule identify(int pick)
{
    IdentifiedModule module;
    if (pick == 0)
        return module;
    static constexpr std::array<const char*, 4> memories{"4k", "8k", "16k", "32k"};
    vmodule::ModuleOptions options;
    options.clockMHz = pick <= 4 ? 50 : 80;
    // Picks 1 to 4 and 5 to 8 each run through the four memories: pick 6 is 80 MHz with index (6 -
    // 1) % 4 = 1, so 8k.
    options.memory = vmodule::findMemoryVariant(memories[(pick - 1) % 4]);
    const std::string reply = vmodule::identifyReply(options);
    AwaitedReply awaited;
    const IdentificationOutcome outcome
        = handleIdentificationReply(module.state, awaited, QByteArray(reply.data(), qsizetype(reply.size())));
    if (outcome.clock != ModuleClock::Unknown) {
        const TimeTable table = timeTable(outcome.clock);
        module.identity.clock = outcome.clock;
        module.identity.Takt_Zeit = table.Takt_Zeit;
        module.identity.sampleTimes = table.entries;
        module.sizes.sampleTimes = int(table.entries.size());
    }
    return module;
}

}  // namespace

const IdentifiedModule& identifiedModule(uint8_t choice)
{
    // Identified once each; an input copies what it changes.
    static const std::array<IdentifiedModule, 9> modules = [] {
        std::array<IdentifiedModule, 9> all;
        for (int pick = 0; pick < 9; ++pick) {
            all[pick] = identify(pick);
            all[pick].unfilledCapture = all[pick].state.capture;
            all[pick].unfilledCapture.Sample_Daten.clear();
        }
        return all;
    }();
    return modules[choice % 9];
}
