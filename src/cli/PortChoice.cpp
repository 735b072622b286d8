#include "cli/PortChoice.h"

#include "cli/CliArguments.h"
#include "core/PortSettings.h"
#include "link/PortName.h"
#include "link/SettingsFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

/// The n of "COMn" (any case), as the menu entry "Com n" names the port; 0 for another text.
int comPortNumber(const QString& text)
{
    static const QRegularExpression name(QStringLiteral("^COM([0-9]+)$"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = name.match(text);
    if (!match.hasMatch())
        return 0;
    const int n = match.captured(1).toInt();
    if (n < 1 || n > 9)
        throw UsageError(
            QStringLiteral("--port erwartet 1 bis 9, COM1 bis COM9 oder den Pfad eines Geräts, nicht %1.").arg(text));
    return n;
}

/// A device file without its device behind it: a serial port the machine
/// does not have, an adapter whose driver is gone.
bool hasNoDevice(const QString& device)
{
    const int handle = ::open(QFile::encodeName(device).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (handle >= 0) {
        ::close(handle);
        return false;
    }
    return errno == ENODEV || errno == ENXIO || errno == ENOENT;
}

}  // namespace

PortChoice choosePort(const CliArguments& arguments)
{
    PortSettings settings;
    QFile ini(settingsFileName());
    if (ini.open(QIODevice::ReadOnly))
        readSettings(ini.readAll(), settings);
    else
        readSettings(QByteArray(), settings);  // the defaults

    PortChoice choice;
    choice.comPort = settings.Com_Port;
    choice.baudrate = arguments.number(QStringLiteral("--baud"), 1, INT32_MAX, settings.Baudrate);
    const QString port = arguments.text(QStringLiteral("--port"), QString());
    bool isNumber = false;
    port.toInt(&isNumber);
    if (port.isEmpty()) {
        choice.device = portDevice(choice.comPort);
    } else if (isNumber) {
        choice.comPort = static_cast<uint8_t>(arguments.number(QStringLiteral("--port"), 1, 9, 1));
        choice.device = portDevice(choice.comPort);
    } else if (const int n = comPortNumber(port)) {
        choice.comPort = static_cast<uint8_t>(n);
        choice.device = portDevice(n);
    } else {
        choice.comPort = 1;
        choice.device = port;
    }
    return choice;
}

QString portProblem(const QString& device)
{
    // exists() follows a link: a link to an unplugged adapter does not exist.
    if (!QFileInfo::exists(device) || hasNoDevice(device))
        return QStringLiteral("Die Schnittstelle %1 gibt es nicht (Modul angeschlossen?).").arg(device);
    if (::access(QFile::encodeName(device).constData(), R_OK | W_OK) != 0)
        return QStringLiteral("Keine Berechtigung für %1: der Benutzer muss zur Gruppe dialout gehören "
                              "(sudo adduser $USER dialout, danach neu anmelden).")
            .arg(device);
    return QStringLiteral("Die Schnittstelle %1 wird von einem anderen Programm benutzt.").arg(device);
}
