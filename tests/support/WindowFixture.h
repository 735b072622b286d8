#pragma once

#include "FakeSerialComm.h"
#include "RecordingDialogs.h"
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

/// The main window on a fake port and recording dialogs, started in a folder
/// of its own (the settings file lives in the working directory). Optionally a
/// settings file with the given bytes is put there first.
struct WindowFixture {
    explicit WindowFixture(const std::optional<QByteArray>& settingsFile = QByteArray("1\r\n500000\r\n"))
        : previousDirectory(QDir::currentPath())
    {
        QDir::setCurrent(folder.path());
        if (settingsFile) {
            QFile ini(QStringLiteral("Quennix.ini"));
            if (ini.open(QIODevice::WriteOnly))
                ini.write(*settingsFile);
        }
        window = std::make_unique<Start>(session, dialogs);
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
        QTRY_COMPARE(st().Sample_Anzahl, int16_t(4000));
        QCOMPARE(dialogs.messages, QStringList{QString::fromLatin1(identification4k())});
        dialogs.messages.clear();
    }

    /// Identifies a 4000-sample module, hides channel `hiddenChannel` and makes
    /// a demo capture (the down-counter), all through the window's controls.
    void demoCaptureWithout(int hiddenChannel)
    {
        identify4k();
        child<QAction>(QStringLiteral("Demo_Mode"))->trigger();
        QTest::mouseClick(child<QCheckBox>(QStringLiteral("Kanal(%1)").arg(hiddenChannel)), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(QStringLiteral("B_Start")), Qt::LeftButton);
        QTRY_VERIFY(st().Flag_Daten);
    }

    Start& start() { return *window; }
    /// A timer of the session by its name: "Trigger_Timer" or "Timer_Auto".
    QTimer* sessionTimer(const char* name) { return session.findChild<QTimer*>(QLatin1String(name)); }
    CaptureState& st() { return window->state(); }

    /// A child of the window by its objectName, e.g. child<QCheckBox>("Kanal(3)").
    template <typename T>
    T* child(const QString& name) const
    {
        return window->findChild<T*>(name);
    }

    QTemporaryDir folder;
    QString previousDirectory;
    CaptureSession session{std::make_unique<FakeSerialComm>()};
    FakeSerialComm& serial = static_cast<FakeSerialComm&>(session.serial());
    RecordingDialogs dialogs;
    std::unique_ptr<Start> window;
};
