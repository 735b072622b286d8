#pragma once

#include <cstdint>

/// The serial port the module is on and the rate of the link, as the settings
/// file holds them.
struct PortSettings {
    uint8_t Com_Port = 0;  ///< serial port number 1..9; 0 before the settings file was read
    int32_t Baudrate = 0;  ///< 0 before the settings file was read

    friend bool operator==(const PortSettings&, const PortSettings&) = default;
};
