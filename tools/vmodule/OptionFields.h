#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace vmodule {

/// The whole text as a decimal number in [minimum, maximum], or nothing.
std::optional<long> parseNumber(std::string_view text, long minimum, long maximum);

/// The fields of an option value such as "12:3:-40", split at its colons: at
/// least one, at most `most`, none empty; nothing otherwise.
std::optional<std::vector<std::string_view>> splitFields(std::string_view text, size_t most);

}  // namespace vmodule
