/*
 * Turns the chosen settings into the command frame and then copies the frame back into the
 * capture, so the capture carries the settings it was requested with. Stamping comes last because
 * stampSetup reads Befehl, not the arguments.
 */
#include "acquisition/CaptureStart.h"

#include "acquisition/DemoData.h"
#include "core/CaptureState.h"
#include "core/Protocol.h"
#include "core/Rounding.h"
#include "link/AwaitedReply.h"

void prepareStart(CaptureState& state, AwaitedReply& awaited, const std::array<int, 8>& triggerIndexes,
                  uint8_t sampleTimeCode, uint8_t pretriggerCode)
{
    Clear_Daten(state.capture);
    state.Befehl[3] = sampleTimeCode;
    state.Befehl[4] = pretriggerCode;

    if (awaited.Flag_Pattern) {
        // Byte 0 stays the test-pattern code; every sample meets 255/255.
        state.Befehl[1] = 255;
        state.Befehl[2] = 255;
    } else if (!awaited.Flag_HW_Test && !awaited.Flag_Kennung) {
        state.Befehl[0] = Protocol::Capture;
        const TriggerBytes trigger = triggerBytes(triggerIndexes);
        state.Befehl[1] = trigger.pattern;
        state.Befehl[2] = trigger.mask;
    }

    // Cleared only once the branch above has read it, so the next start does not force 255/255
    // again.
    awaited.Flag_Pattern = false;
    // The pretrigger code counts the eighths of the capture after the trigger.
    const double eighth = state.capture.Sample_Anzahl / 8.0;
    // With 8000 samples and code 5 the mark lands at (8 - 5) * 1000 = 3000; code 8 puts it at 0.
    state.capture.Trigger_Pos = clampToInt16(roundHalfEven((8 - pretriggerCode) * eighth));
    stampSetup(state);
}

void stampSetup(CaptureState& state)
{
    Capture& capture = state.capture;
    capture.triggerPattern = state.Befehl[1];
    capture.triggerMask = state.Befehl[2];
    capture.sampleTimeCode = state.Befehl[3];
    capture.pretriggerCode = state.Befehl[4];
    // A code beyond the table gives period 0 instead of an out-of-range read.
    capture.Takt_Zeit = capture.sampleTimeCode < state.Takt_Zeit.size() ? state.Takt_Zeit[capture.sampleTimeCode] : 0;
}
