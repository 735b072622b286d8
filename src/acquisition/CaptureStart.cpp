#include "acquisition/CaptureStart.h"

#include "acquisition/DemoData.h"
#include "core/CaptureState.h"
#include "link/AwaitedReply.h"
#include "core/Protocol.h"
#include "core/Rounding.h"

namespace {

void setTriggerBytes(CaptureState& state, const std::array<int, 8>& triggerIndexes)
{
    uint8_t pattern = 0;
    uint8_t mask = 0;
    for (int channel = 0; channel < 8; ++channel) {
        const auto bit = static_cast<uint8_t>(1u << channel);
        if (triggerIndexes[channel] != Trigger_L)
            pattern |= bit;
        if (triggerIndexes[channel] == Trigger_X)
            mask |= bit;
    }
    state.Befehl[1] = pattern;
    state.Befehl[2] = mask;
}

}  // namespace

void prepareStart(CaptureState& state, AwaitedReply& awaited, const std::array<int, 8>& triggerIndexes,
                  uint8_t sampleTimeCode, uint8_t pretriggerCode)
{
    Clear_Daten(state);
    state.Befehl[3] = sampleTimeCode;
    state.Befehl[4] = pretriggerCode;

    if (awaited.Flag_Pattern) {
        // Byte 0 stays the test-pattern code; every sample meets 255/255.
        state.Befehl[1] = 255;
        state.Befehl[2] = 255;
    } else if (!awaited.Flag_HW_Test && !awaited.Flag_Kennung) {
        state.Befehl[0] = Protocol::Capture;
        setTriggerBytes(state, triggerIndexes);
    }

    awaited.Flag_Pattern = false;
    state.Zoom = 1;
    // The pretrigger code counts the eighths of the capture after the trigger.
    const double eighth = state.Sample_Anzahl / 8.0;
    state.Trigger_Pos = clampToInt16(roundHalfEven((8 - pretriggerCode) * eighth));
    state.Marker1_Pos = 0;
    state.Marker2_Pos = 0;
    state.Flag_Anzeige = true;
}
