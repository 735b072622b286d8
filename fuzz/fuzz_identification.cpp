// The module's identification reply.
//
// Input: byte 0 picks the module identified before (IdentifiedModule.h), the
// rest is the reply as the receive handler takes it.
#include "FuzzCheck.h"
#include "IdentifiedModule.h"
#include "acquisition/TimeBase.h"
#include "link/AwaitedReply.h"
#include "link/Identification.h"
#include "link/PortOpening.h"

// Gives one reply to the parser alone and to the handler that updates a capture state left by an
// earlier identification, then holds the two results against each other. A reply not from the
// module ends the run once the sample count is seen unchanged; otherwise the updated sizes,
// buffer, clock and port settings must fit together.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    IdentifiedModule module = identifiedModule(data[0]);
    CaptureState& state = module.state;
    // Wraps the input without copying it, so it is valid only during this call; a one-byte input
    // gives an empty reply.
    const QByteArray reply = QByteArray::fromRawData(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));

    const Identification parsed = parseIdentification(reply);
    fuzzCheck(parsed.HW_Version.size() <= 3 && parsed.SW_Version.size() <= 3, "a version has three characters");
    // Read before the handler runs, because that works on this same state.
    const int16_t samplesBefore = state.capture.Sample_Anzahl;
    AwaitedReply awaited;
    const IdentificationOutcome outcome = handleIdentificationReply(state, awaited, reply);
    fuzzCheck(outcome.fromModule == parsed.fromModule, "the outcome follows the parsed reply");
    if (!outcome.fromModule) {
        fuzzCheck(state.capture.Sample_Anzahl == samplesBefore, "a reply from elsewhere keeps the sizes");
        return 0;
    }
    const int samples = state.capture.Sample_Anzahl;
    fuzzCheck(samples == 4000 || samples == 8000 || samples == 16000 || samples == 32000, "a row of the sizes table");
    fuzzCheck(state.Flag_32k == (samples == 32000), "only 32000 samples arrive in halves");
    // A Puffer_Groesse of 4200, for example, needs 4201 elements.
    fuzzCheck(state.capture.Sample_Daten.size() == size_t(state.capture.Puffer_Groesse) + 1, "the buffer is cleared");
    // An unknown clock is an accepted outcome, so no list is looked up for it.
    if (outcome.clock != ModuleClock::Unknown) {
        const qsizetype entries = timeTable(outcome.clock).entries.size();
        fuzzCheck(entries == 15 || entries == 16, "a sample-time list of a known clock");
    }
    fuzzCheck(portOpenSettings(state, AwaitedReply{}, false).rThreshold > 0,
              "an identified module's capture raises a receive event");
    return 0;
}
