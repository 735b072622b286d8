#pragma once

#include <array>
#include <cstdint>

/// What the user chose for the next capture, as the command frame carries it.
struct CaptureSetup {
    /// The trigger list of channel 0 to 7: a TriggerListIndex (X, H or L).
    std::array<int, 8> triggerIndexes{};
    /// Sample-time code 0 to 15 of the identified clock.
    uint8_t sampleTimeCode = 0;
    /// 8 for "  0,0%" down to 1 for " 87,5%" pretrigger.
    uint8_t pretriggerCode = 8;
};

/// What the "Test" menu selects before a module test: every trigger "X", no
/// pretrigger and sample-time code 5 (also list index 5 of the sample times).
inline constexpr CaptureSetup ModuleTestSetup{{}, 5, 8};
