#pragma once

#include "core/TriggerPattern.h"

#include <array>
#include <cstdint>

struct AwaitedReply;
struct CaptureState;

/// What Start does before it talks to the module (or runs the demo): clears the
/// buffer, fills Befehl, places the trigger mark and stamps the capture with
/// the frame's set-up. Resetting the view (zoom 1, no markers) is the view's.
///
/// - `triggerIndexes`: the selected list index of T_Kanal(n), see TriggerListIndex.
/// - `sampleTimeCode`: item data of the selected sample time (0 to 15).
/// - `pretriggerCode`: item data of the selected pretrigger, 8 for "  0,0%" down
///   to 1 for " 87,5%".
///
/// The trigger bytes follow the awaited reply: the test pattern sends 255/255,
/// a capture asked for by the user (or auto mode) gets code 11 and the pattern
/// and mask of the trigger lists, and a pending identification or input test
/// sends bytes 0 to 2 as they are. Afterwards Flag_Pattern is cleared.
void prepareStart(CaptureState& state, AwaitedReply& awaited, const std::array<int, 8>& triggerIndexes,
                  uint8_t sampleTimeCode, uint8_t pretriggerCode);

/// Writes the frame's bytes 1 to 4 into the capture's set-up, with the period
/// its sample-time code has in the time table now in force.
void stampSetup(CaptureState& state);
