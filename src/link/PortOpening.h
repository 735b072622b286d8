#pragma once

#include <QString>

struct AwaitedReply;
struct CaptureState;

/// What Open_Port writes to the serial component before it opens the port.
struct PortOpenSettings {
    QString settings;      ///< "<Baudrate>,n,8,1"
    int commPort = 0;      ///< Com_Port
    int inBufferSize = 0;  ///< Puffer_Groesse
    int inputLen = 0;      ///< 0: one Input takes everything received
    int sThreshold = 0;    ///< 0: no event when the send buffer empties
    int inputMode = 0;     ///< 0 text, 1 binary
    int rThreshold = 0;    ///< bytes received before the receive event; 0 raises none

    friend bool operator==(const PortOpenSettings&, const PortOpenSettings&) = default;
};

/// The settings for the awaited reply, tested in this order: an identification
/// (Flag_Kennung) in text mode with 54 bytes, or 30 while `debugChecked`; an
/// input-test result (Flag_HW_Test) in binary mode with 3 bytes; otherwise
/// capture data in binary mode with Transfer_Laenge bytes, taken as a 16-bit
/// number (held at 32767, never wrapped).
PortOpenSettings portOpenSettings(const CaptureState& state, const AwaitedReply& awaited, bool debugChecked);
