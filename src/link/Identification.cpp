/*
 * Turns the module's identification reply into versions, clock and memory sizes and applies them
 * to the capture state. Parsing changes no state; the handler stores the raw reply, stops if it is
 * foreign, and otherwise sets the sizes and clears the buffers for the next capture.
 */
#include "link/Identification.h"

#include "core/CaptureState.h"
#include "core/Protocol.h"
#include "link/AwaitedReply.h"
#include "link/LinkMessages.h"

void applyModuleMemory(CaptureState& state, const ModuleMemory& memory)
{
    state.capture.Sample_Anzahl = memory.Sample_Anzahl;
    state.capture.Puffer_Groesse = memory.Puffer_Groesse;
    state.Transfer_Laenge = memory.Transfer_Laenge;
    if (!memory.Speicher_Text.isEmpty())
        state.capture.Speicher_Text = memory.Speicher_Text;
    state.Flag_32k = memory.Flag_32k;

    // Puffer_Groesse is the highest index, so 32767 gives 32768 elements.
    const size_t bufferLength = static_cast<size_t>(memory.Puffer_Groesse) + 1;
    state.capture.Sample_Daten.assign(bufferLength, 0);
    if (memory.Flag_32k)
        state.Sample_Daten2.assign(bufferLength, 0);
}

Identification parseIdentification(const QByteArray& reply)
{
    Identification identification;
    identification.fromModule = reply.contains(Protocol::ModuleName);
    // Latin-1 makes one character of each byte, so the fixed positions below are byte offsets. A
    // reply of 26 bytes leaves two characters for HW_Version and none for SW_Version.
    const QString text = QString::fromLatin1(reply);
    identification.HW_Version = text.mid(24, 3);
    identification.SW_Version = text.mid(40, 3);
    if (reply.contains(" 80MHz Hardware"))
        identification.clock = ModuleClock::MHz80;
    else if (reply.contains(" 50MHz Hardware"))
        identification.clock = ModuleClock::MHz50;
    identification.memory = findModuleMemory(reply);
    return identification;
}

IdentificationOutcome handleIdentificationReply(CaptureState& state, AwaitedReply& awaited, const QByteArray& reply)
{
    // Stored before the origin is known, so a foreign reply stays in Sample_Daten, while a
    // module's reply is replaced by zeros in applyModuleMemory.
    state.capture.Sample_Daten.assign(reply.begin(), reply.end());
    const Identification identification = parseIdentification(reply);
    IdentificationOutcome outcome;
    if (!identification.fromModule)
        return outcome;

    outcome.fromModule = true;
    state.capture.HW_Version = identification.HW_Version;
    state.capture.SW_Version = identification.SW_Version;
    outcome.clock = identification.clock;
    if (identification.clock == ModuleClock::Unknown)
        outcome.messages.append(LinkMessages::clockNotSupported());
    outcome.messages.append(QString::fromLatin1(reply));

    state.Flag_32k = false;
    // A flag left set could meet a freshly zeroed buffer of 32768 bytes, and takeCaptureTransfer
    // would then file the next first half as a second.
    awaited.Flag_32k_Teil2 = false;
    state.capture.Daten_Offset = 20;
    if (identification.memory) {
        applyModuleMemory(state, *identification.memory);
    } else {
        applyModuleMemory(state, unrecognisedModuleMemory());
        outcome.messages.append(LinkMessages::memoryNotSupported());
    }
    return outcome;
}
