#include "ModuleOptions.h"

#include "core/Protocol.h"

#include <array>
#include <charconv>
#include <functional>
#include <map>
#include <type_traits>

namespace vmodule {

namespace {

constexpr MemoryVariant variant(std::string_view name, const Protocol::MemoryRow& row, std::string_view identifyText)
{
    return {name, row.sampleCount, row.transferLength, row.twoHalves ? 2 : 1, identifyText};
}

constexpr std::array<MemoryVariant, 4> memoryVariants{{
    variant("4k", Protocol::MemoryRows[0], "  4kB"),
    variant("8k", Protocol::MemoryRows[1], " 8kB "),
    variant("16k", Protocol::MemoryRows[2], " 16kB"),
    variant("32k", Protocol::MemoryRows[3], " 32kB"),
}};

/// The whole text as a number in [minimum, maximum], or nothing.
std::optional<long> parseNumber(const std::string& text, long minimum, long maximum)
{
    long value = 0;
    const char* end = text.data() + text.size();
    const auto [rest, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || rest != end || value < minimum || value > maximum)
        return std::nullopt;
    return value;
}

/// The type a number option is stored as: the value type of an optional one.
template <typename T>
struct Stored {
    using type = T;
};
template <typename T>
struct Stored<std::optional<T>> {
    using type = T;
};
template <typename T>
using StoredType = typename Stored<T>::type;

}  // namespace

const MemoryVariant* findMemoryVariant(std::string_view name)
{
    for (const MemoryVariant& variant : memoryVariants) {
        if (variant.name == name)
            return &variant;
    }
    return nullptr;
}

ParsedOptions parseModuleOptions(const std::vector<std::string>& arguments)
{
    ModuleOptions options;
    // Each option with a value: reads it into `options`; false when the value is wrong.
    using ValueReader = std::function<bool(const std::string&)>;
    const auto number = [](auto& target, long minimum, long maximum) -> ValueReader {
        return [&target, minimum, maximum](const std::string& text) {
            const std::optional<long> value = parseNumber(text, minimum, maximum);
            if (value)
                target = static_cast<StoredType<std::remove_reference_t<decltype(target)>>>(*value);
            return value.has_value();
        };
    };
    const auto version = [](std::string& target) -> ValueReader {
        return [&target](const std::string& text) {
            target = text;
            return text.size() == 3;
        };
    };
    const std::map<std::string, ValueReader> valueOptions{
        {"--link", [&](const std::string& text) { options.linkPath = text; return !text.empty(); }},
        {"--clock", [&](const std::string& text) {
             options.clockMHz = text == "50" ? 50 : 80;
             return text == "50" || text == "80";
         }},
        {"--memory", [&](const std::string& text) {
             options.memory = findMemoryVariant(text);
             return options.memory != nullptr;
         }},
        {"--hw", version(options.hardwareVersion)},
        {"--sw", version(options.firmwareVersion)},
        {"--baud", number(options.baud, 1, 100'000'000)},
        {"--log", [&](const std::string& text) { options.logPath = text; return !text.empty(); }},
        {"--trigger-delay-ms", number(options.triggerDelayMs, 0, 24L * 3600 * 1000)},
        {"--fail-input-test", number(options.failingInput, 0, 7)},
        {"--short-reply", number(options.shortReply, 0, 1'000'000)},
        {"--vanish-after", number(options.vanishAfter, 0, 1'000'000)},
        {"--fault", [&](const std::string& text) {
             options.fault = parseFault(text);
             return options.fault.has_value();
         }},
    };
    const std::map<std::string, std::function<void()>> switches{
        {"--garbage", [&] { options.fault = Fault{FaultKind::Garbage, FaultPhase::Identify, 0}; }},
        {"--no-reply", [&] { options.noReply = true; }},
        {"--i2c", [&] { options.i2cBus = true; }},
    };

    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& name = arguments[i];
        if (const auto sw = switches.find(name); sw != switches.end()) {
            sw->second();
            continue;
        }
        const auto reader = valueOptions.find(name);
        if (reader == valueOptions.end())
            return {std::nullopt, "unknown option " + name};
        if (i + 1 == arguments.size())
            return {std::nullopt, name + " needs a value"};
        const std::string& value = arguments[++i];
        if (!reader->second(value))
            return {std::nullopt, "invalid value for " + name + ": " + value};
    }
    return {options, {}};
}

std::string usageText()
{
    return "usage: quennix-vmodule [--link NAME] [--clock 50|80] [--memory 4k|8k|16k|32k]\n"
           "                       [--hw X.Y] [--sw X.Y] [--baud N] [--log FILE]\n"
           "                       [--trigger-delay-ms N] [--fail-input-test BIT] [--i2c]\n"
           "                       [--garbage] [--short-reply N] [--vanish-after N] [--no-reply]\n"
           "                       [--fault vanish|garbage|short|long|late|cross:identify|input1|input2|\n"
           "                                pattern|capture|second-half[:N]]\n";
}

}  // namespace vmodule
