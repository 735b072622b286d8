#pragma once

#include <array>
#include <cstdint>

struct AwaitedReply;
struct CaptureState;

/// List indexes of the trigger lists T_Kanal(0..7).
enum TriggerListIndex : int {
    Trigger_X = 0,  ///< don't care
    Trigger_H = 1,  ///< high
    Trigger_L = 2,  ///< low
};

/// What Start does before it talks to the module (or runs the demo): clears the
/// buffer, fills Befehl, resets the view and places the trigger mark.
///
/// - `triggerIndexes`: the selected list index of T_Kanal(n), see TriggerListIndex.
/// - `sampleTimeCode`: item data of the selected sample time (0 to 15).
/// - `pretriggerCode`: item data of the selected pretrigger, 8 for "  0,0%" down
///   to 1 for " 87,5%".
///
/// The trigger bytes follow the awaited reply: the test pattern sends 255/255,
/// a capture asked for by the user (or auto mode) gets code 11 and the pattern
/// and mask of the trigger lists, and a pending identification or input test
/// sends bytes 0 to 2 as they are. Afterwards Flag_Pattern is cleared, Zoom is
/// 1, both markers are removed and Flag_Anzeige is set.
void prepareStart(CaptureState& state, AwaitedReply& awaited, const std::array<int, 8>& triggerIndexes,
                  uint8_t sampleTimeCode, uint8_t pretriggerCode);
