#include "cli/PortChoice.h"

#include "cli/CliArguments.h"
#include "core/PortSettings.h"
#include "link/PortName.h"
#include "link/SettingsFile.h"

#include <QFile>
#include <QFileInfo>

#include <unistd.h>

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
    } else {
        choice.comPort = 1;
        choice.device = port;
    }
    return choice;
}

QString portProblem(const QString& device)
{
    // exists() follows a link: a link to an unplugged adapter does not exist.
    if (!QFileInfo::exists(device))
        return QStringLiteral("Die Schnittstelle %1 gibt es nicht (Modul angeschlossen?).").arg(device);
    if (::access(QFile::encodeName(device).constData(), R_OK | W_OK) != 0)
        return QStringLiteral("Keine Berechtigung für %1: der Benutzer muss zur Gruppe dialout gehören "
                              "(sudo adduser $USER dialout, danach neu anmelden).")
            .arg(device);
    return QStringLiteral("Die Schnittstelle %1 wird von einem anderen Programm benutzt.").arg(device);
}
