#pragma once

#include <QString>

/// Texts of the message boxes that the conversation with the module shows.
namespace LinkMessages {

/// An identification whose receive event reported an error.
inline QString transferError()
{
    return QStringLiteral("Übertragungsfehler!");
}

/// A data or input-test reply whose receive event reported `commEvent` (not 2).
inline QString transferError(int commEvent)
{
    return QStringLiteral("Übertragungsfehler! ") + QString::number(commEvent);
}

/// Shown first by every identification while the "Debug" entry is checked.
inline QString debugOn()
{
    return QStringLiteral("### Debug ON ###");
}

/// The identification names neither the 50 MHz nor the 80 MHz clock.
inline QString clockNotSupported()
{
    return QStringLiteral("Speichertakt nicht unterstützt!");
}

/// The identification names no known memory size.
inline QString memoryNotSupported()
{
    return QStringLiteral("Speichergröße nicht unterstützt!");
}

/// The port `comPort` could not be opened; `error` is the serial component's
/// description of the failure.
inline QString portProblem(int comPort, const QString& error)
{
    return QStringLiteral("COM ") + QString::number(comPort) + QStringLiteral(" Problem: ") + error;
}

/// The port's device went away while the program waited for the module (a
/// USB adapter pulled out).
inline QString deviceLost(int comPort)
{
    return QStringLiteral("COM ") + QString::number(comPort)
           + QStringLiteral(" Problem: Verbindung zum Modul unterbrochen!");
}

/// "Speichern" of the "System" menu could not write the settings file.
inline QString settingsNotSaved(const QString& fileName)
{
    return fileName + QStringLiteral(" konnte nicht gespeichert werden!");
}

}  // namespace LinkMessages
