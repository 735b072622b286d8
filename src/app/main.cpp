#include "core/QtUserDialogs.h"
#include "core/Start.h"
#include "link/QtSerialComm.h"

#include <QApplication>
#include <QScreen>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quennix"));
    QApplication::setApplicationVersion(QStringLiteral("1.2"));

    QtSerialComm serial;
    QtUserDialogs dialogs;
    Start window(serial, dialogs);
    dialogs.setParent(&window);

    // Centred on the screen at start.
    window.adjustSize();
    const QRect screen = window.screen()->availableGeometry();
    window.move(screen.center() - window.rect().center());
    window.show();
    return app.exec();
}
