#pragma once

#include <QString>

#include <optional>
#include <utility>

/// What a reader of outside input (a set-up text, a query, a rule file) made of
/// it: the value, or why there is none, in words for the user.
template <typename T, typename Error = QString> struct Parsed {
    std::optional<T> value;
    Error error;  ///< meaningful only without a value

    static Parsed success(T value) { return {std::move(value), {}}; }
    static Parsed failure(Error error) { return {std::nullopt, std::move(error)}; }

    explicit operator bool() const { return value.has_value(); }
};
