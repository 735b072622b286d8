/*
 * Strict readers for option values: each accepts the whole text or returns nothing, so a caller
 * gets no half-read value.
 */
#include "OptionFields.h"

#include <charconv>

namespace vmodule {

std::optional<long> parseNumber(std::string_view text, long minimum, long maximum)
{
    long value = 0;
    const char* end = text.data() + text.size();
    const auto [rest, error] = std::from_chars(text.data(), end, value);
    // Reading stops at the first unusable character, so "12x" fails by rest != end; empty or
    // overflowing text fails by error.
    if (error != std::errc() || rest != end || value < minimum || value > maximum)
        return std::nullopt;
    return value;
}

std::optional<std::vector<std::string_view>> splitFields(std::string_view text, size_t most)
{
    std::vector<std::string_view> fields;
    for (size_t begin = 0;;) {
        const size_t colon = text.find(':', begin);
        fields.push_back(text.substr(begin, colon == std::string_view::npos ? colon : colon - begin));
        // A trailing colon leaves an empty last field, so "12:" is refused like ":3".
        if (fields.back().empty() || fields.size() > most)
            return std::nullopt;
        if (colon == std::string_view::npos)
            return fields;
        begin = colon + 1;
    }
}

}  // namespace vmodule
