#include "link/PortOpening.h"

#include "core/CaptureState.h"

PortOpenSettings portOpenSettings(const CaptureState& state, bool debugChecked)
{
    PortOpenSettings open;
    open.settings = QString::number(state.Baudrate) + QStringLiteral(",n,8,1");
    open.commPort = state.Com_Port;
    open.inBufferSize = state.Puffer_Groesse;
    if (state.Flag_Kennung) {
        open.inputMode = 0;
        open.rThreshold = debugChecked ? 30 : 54;
    } else if (state.Flag_HW_Test) {
        open.inputMode = 1;
        open.rThreshold = 3;
    } else {
        open.inputMode = 1;
        open.rThreshold = clampToInt16(state.Transfer_Laenge);
    }
    return open;
}
