#pragma once

#include <QString>

#include <cstdint>

class CliArguments;

/// The serial port and baud rate a command talks to the module on.
struct PortChoice {
    /// The file opened: COMn in the working directory, /dev/ttyS<n-1>, or a
    /// path as given (a relative one from the working directory).
    QString device;
    uint8_t comPort = 1;  ///< the port number (1 for a path)
    int32_t baudrate = 0;
};

/// `--port N` (1 to 9) or `--port COMn` opens as the window's "Com n" does,
/// `--port PATH` that path; `--baud B` sets the rate. What is not given comes from "Quennix.ini"
/// in the working directory when it exists (it is only read), else port 1 at
/// 500000 baud. Throws UsageError.
PortChoice choosePort(const CliArguments& arguments);

/// Why `device` could not be opened, in the user's words: it does not exist
/// (nor a device behind it), the user may not use it (the group dialout), or
/// another program has it.
QString portProblem(const QString& device);
