#include "link/PortName.h"

#include <QFileInfo>

QString portDevice(int port)
{
    const QString name = QStringLiteral("COM%1").arg(port);
#ifdef Q_OS_WIN
    return name;
#else
    const QFileInfo local(name);
    if (local.exists())
        return local.absoluteFilePath();  // keep the link: it names the device
    return QStringLiteral("/dev/ttyS%1").arg(port - 1);
#endif
}
