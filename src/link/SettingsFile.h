#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

struct PortSettings;

/// The settings file, in the working directory.
inline QString settingsFileName()
{
    return QStringLiteral("Quennix.ini");
}

constexpr uint8_t DefaultComPort = 1;
constexpr int32_t DefaultBaudrate = 500000;

/// Reads Com_Port and Baudrate from the settings file's bytes. The first item is
/// the port, the second the baud rate; an item ends at a comma or a line end
/// (CR LF, LF or CR) and blanks around its number are skipped.
///
/// An item that cannot be used leaves its variable as it was: one that is
/// missing (empty or truncated file), not a decimal integer, a port outside 1
/// to 9 (the "Interface" menu has no entry to check for it) or a baud rate
/// that is not a positive 32-bit number. A variable that holds no usable
/// value either (0 before the first reading) then takes its default, 1 or
/// 500000, so the program always has a port to check and a rate to open with.
void readSettings(const QByteArray& content, PortSettings& port);

/// The "Laden" command without choosing the port: reads the file at `path` into
/// Com_Port and Baudrate; when it cannot be opened, sets the defaults 1 and
/// 500000 and writes them to `path` at once (a failure of that write is ignored).
void loadSettingsFile(const QString& path, PortSettings& port);

/// The "Speichern" command: writes Com_Port and Baudrate to `path` in decimal,
/// each on a line of its own ended by CR LF ("1\r\n500000\r\n"). An existing
/// file is replaced only once the new one is complete; false when the file
/// could not be written.
bool saveSettingsFile(const QString& path, const PortSettings& port);
