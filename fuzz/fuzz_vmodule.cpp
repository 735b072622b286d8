// The virtual module's side of the line: its frame reader and the answers it
// gives, with every fault option.
//
// Input: eight bytes of options (ModuleChoice.h), then pairs of a byte from
// the program and a control byte: how much of the pending answer goes out, how
// much time passes. A module that vanishes comes back when its options say so.
#include "FuzzCheck.h"
#include "ModuleChoice.h"
#include "ModuleSession.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <chrono>
#include <optional>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 8)
        return 0;
    FuzzedDataProvider optionBytes(data, 8);
    const vmodule::ModuleOptions options = chosenModuleOptions(optionBytes);
    vmodule::ModuleSession module(options);
    auto now = vmodule::ModuleSession::Clock::time_point{};

    for (size_t i = 8; i + 1 < size; i += 2) {
        if (module.vanished()) {
            // Plugged in again after its pause, or gone for good.
            const std::optional<std::chrono::milliseconds> pause = module.reappearsAfter();
            if (!pause)
                break;
            now += *pause;
            module.reappear();
            fuzzCheck(module.pendingOutput().empty(), "a module come back has something left to send");
        }
        module.receive(data[i], now);
        const uint8_t control = data[i + 1];
        static constexpr std::array<int, 4> stepsMs{0, 1, 10, 1000};
        now += std::chrono::milliseconds(stepsMs[(control >> 2) & 3]);
        module.advance(now);
        if (const auto deadline = module.nextDeadline())
            fuzzCheck(*deadline > now, "a passed deadline has been acted on");

        const size_t pending = module.pendingOutput().size();
        static constexpr std::array<int, 4> shares{0, 1, 2, 4};  // none, one byte, half, all
        const int share = shares[control & 3];
        const size_t count = share == 0 ? 0 : share == 1 ? std::min<size_t>(1, pending) : pending * share / 4;
        module.sent(count);
    }
    return 0;
}
