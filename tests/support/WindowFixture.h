#pragma once

#include "ViewedCapture.h"
#include "view/TraceView.h"

#include "FakeSerialComm.h"
#include "RecordingDialogs.h"
#include "WaitLimit.h"
#include "WindowControls.h"
#include "session/CaptureSession.h"
#include "window/Start.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

/// The main window on a fake port and recording dialogs, started in a folder
/// of its own (the settings file lives in the working directory). Optionally a
/// settings file with the given bytes is put there first. Tests work the
/// window through `ui` and watch the conversation through `session` and `serial`.
struct WindowFixture {
    explicit WindowFixture(const std::optional<QByteArray>& settingsFile = QByteArray("1\r\n500000\r\n"))
        : previousDirectory(enter(folder, settingsFile))
        , window(std::make_unique<Start>(session, dialogs))
        , ui(*window)
    {
    }

    ~WindowFixture()
    {
        window.reset();
        QDir::setCurrent(previousDirectory);
    }

    /// The identification text of an 80 MHz module with 4000 samples.
    static QByteArray identification4k()
    {
        return QByteArrayLiteral("Quennix 80MHz Hardware V1.2  4kB Firm. V2.0         \r\n");
    }

    /// Lets the fake module answer the start-up identification as an 80 MHz
    /// module with 4000 samples, waits until the window has taken it and
    /// forgets the message box that showed the reply. Call it before the
    /// start-up reset has gone out (100 ms after the window was made).
    void identify4k()
    {
        serial.replyTo(0, identification4k());
        QTRY_COMPARE_WITH_TIMEOUT(capture().Sample_Anzahl, int16_t(4000), WaitLimitMs);
        QCOMPARE(dialogs.messages, QStringList{QString::fromLatin1(identification4k())});
        dialogs.messages.clear();
    }

    /// Identifies a 4000-sample module, hides channel `hiddenChannel` and makes
    /// a demo capture (the down-counter), all through the window's controls.
    void demoCaptureWithout(int hiddenChannel)
    {
        identify4k();
        ui.trigger(QStringLiteral("Demo_Mode"));
        ui.click(QStringLiteral("Kanal(%1)").arg(hiddenChannel));
        ui.click(QStringLiteral("B_Start"));
        QTRY_VERIFY_WITH_TIMEOUT(capture().Flag_Daten, WaitLimitMs);
    }
    /// A timer of the session by its name: "Trigger_Timer" or "Timer_Auto".
    QTimer* sessionTimer(const char* name) { return session.findChild<QTimer*>(QLatin1String(name)); }
    const Capture& capture() const { return session.capture(); }
    /// The window's view state, as its trace view holds it.
    ViewState& view() { return window->findChild<TraceView*>(QStringLiteral("TraceView"))->viewState(); }
    /// The capture shown with the view over it, as a value.
    ViewedCapture shown() { return {capture(), view()}; }

    QTemporaryDir folder;
    QString previousDirectory;
    CaptureSession session{std::make_unique<FakeSerialComm>()};
    FakeSerialComm& serial = static_cast<FakeSerialComm&>(session.serial());
    RecordingDialogs dialogs;
    std::unique_ptr<Start> window;
    WindowControls ui;

private:
    /// Makes `folder` the working directory with the settings file in it;
    /// returns the working directory before.
    static QString enter(const QTemporaryDir& folder, const std::optional<QByteArray>& settingsFile)
    {
        const QString previous = QDir::currentPath();
        QDir::setCurrent(folder.path());
        if (settingsFile) {
            QFile ini(QStringLiteral("Quennix.ini"));
            if (ini.open(QIODevice::WriteOnly))
                ini.write(*settingsFile);
        }
        return previous;
    }
};
