#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

/// The channels that change from one byte to the next along bytes[0] …
/// bytes[count − 1]: the OR of bytes[i] XOR bytes[i − 1] for i from 1 to
/// count − 1 (bit k for channel k). Eight bytes at a time, as a column of a
/// long capture holds tens of samples or more; the last eight overlap the
/// ones before rather than going on byte by byte, which an OR allows.
inline uint8_t changesAlong(const uint8_t* bytes, size_t count)
{
    const auto eightFrom = [bytes](size_t i) {
        uint64_t current = 0;
        uint64_t previous = 0;
        std::memcpy(&current, bytes + i, sizeof current);
        std::memcpy(&previous, bytes + i - 1, sizeof previous);
        return current ^ previous;
    };
    uint64_t changed = 0;
    if (count > 8) {
        for (size_t i = 1; i + 8 < count; i += 8)
            changed |= eightFrom(i);
        changed |= eightFrom(count - 8);
    } else {
        for (size_t i = 1; i < count; ++i)
            changed |= static_cast<uint64_t>(bytes[i] ^ bytes[i - 1]);
    }
    for (int shift = 32; shift >= 8; shift /= 2)
        changed |= changed >> shift;
    return static_cast<uint8_t>(changed);
}
