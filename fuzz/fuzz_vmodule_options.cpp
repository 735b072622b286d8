// The virtual module's command line: its options and the values of its
// signal variations and vanishing.
//
// Input: the arguments, separated by NUL bytes. Options that are read are
// checked against their ranges, and the ranges a varied 4k capture names lie
// in the capture, in order.
#include "CaptureVariation.h"
#include "FuzzCheck.h"
#include "ModuleOptions.h"

#include <string>
#include <variant>
#include <vector>

namespace {

bool keepsItsRanges(const vmodule::SignalVariation& variation)
{
    if (variation.every < 1)
        return false;
    if (const auto* glitch = std::get_if<vmodule::Glitch>(&variation.change))
        return glitch->channel >= 0 && glitch->channel < 8 && glitch->width >= 1;
    if (const auto* stuck = std::get_if<vmodule::StuckChannel>(&variation.change))
        return stuck->channel >= 0 && stuck->channel < 8;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<std::string> arguments(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            arguments.emplace_back();
        else
            arguments.back() += static_cast<char>(data[i]);
    }
    const vmodule::ParsedOptions parsed = vmodule::parseModuleOptions(arguments);
    if (!parsed.options) {
        fuzzCheck(parsed.helpWanted || !parsed.error.empty(), "a refused command line says why");
        return 0;
    }
    vmodule::ModuleOptions options = *parsed.options;
    fuzzCheck(options.memory != nullptr, "the options name a memory");
    fuzzCheck(!options.vanishAt || options.vanishAt->capture >= 1, "the vanishing capture counts from 1");
    if (options.variations.empty())
        return 0;
    for (const vmodule::SignalVariation& variation : options.variations)
        fuzzCheck(keepsItsRanges(variation), "a variation keeps its values' ranges");

    options.memory = vmodule::findMemoryVariant("4k");
    const vmodule::CommandFrame frame{11, 0xFF, 0xFF, 0, static_cast<uint8_t>(1 + size % 8), 0, 0};
    const std::vector<vmodule::SampleRange> ranges = vmodule::variedRanges(options, 1 + size % 6, frame);
    for (size_t i = 0; i < ranges.size(); ++i) {
        const vmodule::SampleRange& range = ranges[i];
        fuzzCheck(range.first >= 0 && range.first < range.end && range.end <= 4000, "a range lies in the capture");
        if (i > 0) {
            const vmodule::SampleRange& before = ranges[i - 1];
            fuzzCheck(before.channel < range.channel || (before.channel == range.channel && before.end < range.first),
                      "ranges are ordered and apart");
        }
    }
    return 0;
}
