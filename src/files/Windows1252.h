#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

/// The program's files hold their characters as Windows-1252 bytes (German
/// umlauts take one byte each), whatever the system's own code page is.
namespace windows1252 {

/// One byte per character. A character that has no Windows-1252 byte is
/// written as "?" (one "?" also for a character outside the 16-bit plane).
QByteArray encode(QStringView text);

/// One character per byte. The five bytes the code page leaves undefined
/// (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the control characters of the same
/// value, so that every byte survives a round trip.
QString decode(QByteArrayView bytes);

}  // namespace windows1252
