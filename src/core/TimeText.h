#pragma once

#include <QString>

#include <cstdint>
#include <optional>

/// A time as a user writes it: a number with a dot or a comma before its
/// decimals, and a unit ns, us, µs, ms or s ("1us", "12.5ns", "0.0125us",
/// "1,25µs"; blanks around and before the unit are allowed).
struct TimeText {
    bool isTime = false;  ///< the text has that form
    /// The time in whole picoseconds; empty for a time of that form that is no
    /// whole number of picoseconds (`finerThanPicosecond`), or beyond 10^18 ps.
    std::optional<int64_t> picoseconds;
    bool finerThanPicosecond = false;

    // How it was written, for readers that allow less than a user types:
    bool decimalComma = false;   ///< a comma before the decimals ("1,5ms")
    bool bareSeparator = false;  ///< no digit on one side of the point or comma (".5ms", "1.ms")
};

/// Reads `text` as a time; `isTime` is false for any other text.
TimeText readTimeText(const QString& text);
