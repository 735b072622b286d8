/*
 * Builds the capture session on a serial line, the dialogs and the window, then runs the event
 * loop. Session and dialogs are declared before the window that is given them, so they outlive it.
 */
#include "session/CaptureSession.h"
#include "session/QtSerialComm.h"
#include "window/QtTranslation.h"
#include "window/QtUserDialogs.h"
#include "window/Start.h"

#include <QApplication>
#include <QScreen>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quennix"));
    QApplication::setApplicationVersion(QStringLiteral(QUENNIX_VERSION));
    installQtGermanTranslation(app);

    CaptureSession session(std::make_unique<QtSerialComm>());
    QtUserDialogs dialogs;
    Start window(session, dialogs);
    // The window's constructor takes the dialogs, so their parent can only be set afterwards.
    dialogs.setParent(&window);

    // Centred on the screen at start.
    window.adjustSize();
    const QRect screen = window.screen()->availableGeometry();
    window.move(screen.center() - window.rect().center());
    window.show();
    return app.exec();
}
