#pragma once

#include <array>
#include <cstdint>

/// List indexes of the trigger lists T_Kanal(0..7).
enum TriggerListIndex : int {
    Trigger_X = 0,  ///< don't care
    Trigger_H = 1,  ///< high
    Trigger_L = 2,  ///< low
};

/// Bytes 1 and 2 of the capture frame.
struct TriggerBytes {
    uint8_t pattern = 0;  ///< bit n set: channel n triggers high (or is don't care)
    uint8_t mask = 0;     ///< bit n set: channel n is don't care
};

/// The frame's trigger bytes for the selected list index of each channel
/// (see TriggerListIndex): "L" clears the pattern bit, "X" sets the mask bit.
constexpr TriggerBytes triggerBytes(const std::array<int, 8>& triggerIndexes)
{
    TriggerBytes bytes;
    for (int channel = 0; channel < 8; ++channel) {
        const auto bit = static_cast<uint8_t>(1u << channel);
        if (triggerIndexes[channel] != Trigger_L)
            bytes.pattern |= bit;
        if (triggerIndexes[channel] == Trigger_X)
            bytes.mask |= bit;
    }
    return bytes;
}
