/*
 * Reads the texts that describe a fault or a vanishing, and makes the noise bytes. Names are
 * looked up in two constant tables, and a text counts only when every field is valid and the kind
 * fits the phase; otherwise the parsers return nothing. The noise depends on its length alone, so
 * a shorter stream is the beginning of a longer one.
 */
#include "Fault.h"

#include "OptionFields.h"

#include <array>
#include <charconv>
#include <climits>
#include <string_view>

namespace vmodule {

namespace {

template <typename T> struct Named {
    std::string_view name;
    T value;
};

constexpr std::array<Named<FaultKind>, 6> kinds{{
    {"vanish", FaultKind::Vanish},
    {"garbage", FaultKind::Garbage},
    {"short", FaultKind::Short},
    {"long", FaultKind::Long},
    {"late", FaultKind::Late},
    {"cross", FaultKind::Cross},
}};

constexpr std::array<Named<FaultPhase>, FaultPhaseCount> phases{{
    {"identify", FaultPhase::Identify},
    {"input1", FaultPhase::InputTest1},
    {"input2", FaultPhase::InputTest2},
    {"pattern", FaultPhase::TestPattern},
    {"capture", FaultPhase::Capture},
    {"second-half", FaultPhase::SecondHalf},
}};

// Compares whole names, upper and lower case apart, so "Late" or an empty name finds nothing.
template <typename T, size_t N> std::optional<T> lookUp(const std::array<Named<T>, N>& table, std::string_view name)
{
    for (const Named<T>& entry : table) {
        if (entry.name == name)
            return entry.value;
    }
    return std::nullopt;
}

// Tells the phases sent as capture transfers from the identify and input test replies, which a
// late fault cannot strike.
bool strikesTransfers(FaultPhase phase)
{
    return phase == FaultPhase::TestPattern || phase == FaultPhase::Capture || phase == FaultPhase::SecondHalf;
}

}  // namespace

std::optional<Fault> parseFault(const std::string& text)
{
    const std::string_view all(text);
    const size_t first = all.find(':');
    if (first == std::string_view::npos)
        return std::nullopt;
    const size_t second = all.find(':', first + 1);
    const std::optional<FaultKind> kind = lookUp(kinds, all.substr(0, first));
    // For "garbage:input1:3" the colons are at 7 and 14, and 14 - 7 - 1 = 6 characters give
    // "input1". Without a second colon the count is huge and substr stops at the end of the text.
    const std::optional<FaultPhase> phase = lookUp(phases, all.substr(first + 1, second - first - 1));
    if (!kind || !phase)
        return std::nullopt;
    // The occurrence keeps its default of 1 unless a third field replaces it.
    Fault fault{*kind, *phase};
    if (second != std::string_view::npos) {
        const std::string_view number = all.substr(second + 1);
        const auto [rest, error] = std::from_chars(number.data(), number.data() + number.size(), fault.occurrence);
        // from_chars stops at the first character that is no digit, so the end must be compared
        // too: "2x" is refused, as are an empty number and one too large for an int.
        if (error != std::errc() || rest != number.data() + number.size() || fault.occurrence < 0)
            return std::nullopt;
    }
    if (fault.kind == FaultKind::Late && !strikesTransfers(fault.phase))
        return std::nullopt;
    if (fault.kind == FaultKind::Cross && fault.phase != FaultPhase::SecondHalf)
        return std::nullopt;
    return fault;
}

std::optional<VanishAt> parseVanishAt(std::string_view text)
{
    const std::optional<std::vector<std::string_view>> fields = splitFields(text, 2);
    if (!fields)
        return std::nullopt;
    const std::optional<long> capture = parseNumber(fields->front(), 1, LONG_MAX);
    if (!capture)
        return std::nullopt;
    VanishAt vanish{static_cast<uint64_t>(*capture), std::nullopt};
    if (fields->size() == 2) {
        // The pause may be 0 and at most one day, 86400000 ms.
        const std::optional<long> pause = parseNumber((*fields)[1], 0, 24L * 3600 * 1000);
        if (!pause)
            return std::nullopt;
        vanish.reappearAfter = std::chrono::milliseconds(*pause);
    }
    return vanish;
}

std::vector<uint8_t> lineNoise(size_t count)
{
    std::vector<uint8_t> noise(count);
    uint8_t value = 0x5D;
    for (uint8_t& byte : noise) {
        // The cast keeps the value modulo 256: 93 * 73 + 41 = 6830 gives 174, and the next step
        // gives 199. This multiplier and odd addend run through all 256 values before one repeats.
        value = static_cast<uint8_t>(value * 73 + 41);
        byte = value;
    }
    return noise;
}

}  // namespace vmodule
