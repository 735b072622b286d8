/*
 * Draws a full set of virtual module options from the fuzzer's bytes. The basic settings come
 * first, then one switch that sets at most one fault, then an optional signal variation and an
 * optional vanishing. Each draw uses up input, so adding, removing or reordering one changes what
 * the existing inputs mean.
 */
#include "ModuleChoice.h"

#include <array>
#include <string>

vmodule::ModuleOptions chosenModuleOptions(FuzzedDataProvider& input)
{
    static constexpr std::array<const char*, 4> memories{"4k", "8k", "16k", "32k"};
    vmodule::ModuleOptions options;
    options.memory = vmodule::findMemoryVariant(input.PickValueInArray(memories));
    options.clockMHz = input.ConsumeBool() ? 80 : 50;
    options.triggerDelayMs = input.ConsumeIntegralInRange(0, 300);
    // The value 5 leaves the module without a fault. Once the input is used up, each draw gives
    // its lowest value, so an empty input ends in case 0 with "vanish:identify:0", on a 4k module
    // at 50 MHz.
    switch (input.ConsumeIntegralInRange(0, 5)) {
    case 0: {
        // One reply of one phase misbehaves; the parser refuses the pairs that make no sense.
        static constexpr std::array<const char*, 6> kinds{"vanish", "garbage", "short", "long", "late", "cross"};
        static constexpr std::array<const char*, 6> phases{"identify", "input1",  "input2",
                                                           "pattern",  "capture", "second-half"};
        const std::string fault = std::string(input.PickValueInArray(kinds)) + ':' + input.PickValueInArray(phases)
                                  + ':' + std::to_string(input.ConsumeIntegralInRange(0, 3));
        options.fault = vmodule::parseFault(fault);
        break;
    }
    case 1:
        options.shortReply = input.ConsumeIntegralInRange<size_t>(0, 20000);
        break;
    case 2:
        options.vanishAfter = input.ConsumeIntegralInRange<size_t>(0, 40000);
        break;
    case 3:
        options.noReply = true;
        break;
    case 4:
        options.failingInput = input.ConsumeIntegralInRange(0, 7);
        break;
    default:
        break;
    }
    // From what the choice above left (none when nothing is left): a signal
    // varied between captures, and a vanishing at a capture.
    switch (input.ConsumeIntegralInRange(0, 3)) {
    case 1: {
        // Braces evaluate from left to right, so the channel, the position and the length are
        // drawn in the order written, and the number from 1 to 3 after them.
        const vmodule::Glitch glitch{input.ConsumeIntegralInRange(0, 7), input.ConsumeIntegralInRange(-4000L, 32000L),
                                     input.ConsumeIntegralInRange(1L, 64L)};
        options.variations.push_back({input.ConsumeIntegralInRange<uint64_t>(1, 3), glitch});
        break;
    }
    case 2: {
        const vmodule::StuckChannel stuck{input.ConsumeIntegralInRange(0, 7), input.ConsumeBool()};
        options.variations.push_back({input.ConsumeIntegralInRange<uint64_t>(1, 3), stuck});
        break;
    }
    case 3: {
        const vmodule::SpiByteChange change{input.ConsumeIntegralInRange(-2L, 400L), input.ConsumeIntegral<uint8_t>()};
        options.variations.push_back({input.ConsumeIntegralInRange<uint64_t>(1, 3), change});
        break;
    }
    default:
        break;
    }
    // Independent of both switches: an input that took case 2 above can have vanishAfter and
    // vanishAt set together.
    if (input.ConsumeBool())
        options.vanishAt = vmodule::VanishAt{input.ConsumeIntegralInRange<uint64_t>(1, 3),
                                             std::chrono::milliseconds(input.ConsumeIntegralInRange(0, 300))};
    return options;
}
