#include "link/PortName.h"

#include <QFileInfo>

QString portDevice(int port)
{
    const QString name = QStringLiteral("COM%1").arg(port);
#ifdef Q_OS_WIN
    return name;
#else
    // A link whose device has gone (an adapter pulled) still names the
    // user's choice: opening it fails instead of reaching another port.
    const QFileInfo local(name);
    if (local.exists() || local.isSymLink())
        return local.absoluteFilePath();  // keep the link: it names the device
    return QStringLiteral("/dev/ttyS%1").arg(port - 1);
#endif
}
