/*
 * Derives the serial settings from the port data, the module's sizes and the kind of reply
 * awaited, which decides input mode and receive threshold.
 */
#include "link/PortOpening.h"

#include "core/CaptureState.h"
#include "core/Protocol.h"
#include "core/Rounding.h"
#include "link/AwaitedReply.h"

PortOpenSettings portOpenSettings(const CaptureState& state, const AwaitedReply& awaited, bool debugChecked)
{
    PortOpenSettings open;
    open.settings = QString::number(state.port.Baudrate) + QStringLiteral(",n,8,1");
    open.commPort = state.port.Com_Port;
    open.inBufferSize = state.capture.Puffer_Groesse;
    if (awaited.Flag_Kennung) {
        open.inputMode = 0;
        open.rThreshold = debugChecked ? Protocol::IdentifyReplyLengthDebug : Protocol::IdentifyReplyLength;
    } else if (awaited.Flag_HW_Test) {
        open.inputMode = 1;
        open.rThreshold = Protocol::InputTestReplyLength;
    } else {
        open.inputMode = 1;
        // Transfer_Laenge has 32 bits: 40000 becomes 32767 here, where plain wrapping would give
        // -25536.
        open.rThreshold = clampToInt16(state.Transfer_Laenge);
    }
    return open;
}
