// The settings file (Quennix.ini): port number and baud rate.
//
// Input: byte 0 picks what the program held before (nothing, or a port and
// rate of its own), the rest is the file.
#include "FuzzCheck.h"
#include "core/PortSettings.h"
#include "link/SettingsFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    PortSettings state;
    if (data[0] & 1) {
        state.Com_Port = 7;
        state.Baudrate = 9600;
    }
    readSettings(QByteArray::fromRawData(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1)), state);
    fuzzCheck(state.Com_Port >= 1 && state.Com_Port <= 9, "the port is one of the menu's nine");
    fuzzCheck(state.Baudrate > 0, "the baud rate is positive");
    return 0;
}
