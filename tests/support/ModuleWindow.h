#pragma once

#include "ViewedCapture.h"
#include "view/TraceView.h"

#include "RecordingDialogs.h"
#include "VirtualModuleProcess.h"
#include "WaitLimit.h"
#include "WindowControls.h"

#include "session/CaptureSession.h"
#include "session/QtSerialComm.h"
#include "window/Start.h"

#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

/// The module, the real port and the window, in a folder of their own where
/// COM1 links to the module.
struct ModuleWindow {
    explicit ModuleWindow(const QStringList& moduleOptions)
        : module(folder.path())
        , previousDirectory(QDir::currentPath())
        , linked(link(moduleOptions))
        , window(std::make_unique<Start>(session, dialogs))
        , ui(*window)
    {
    }
    ~ModuleWindow()
    {
        window.reset();
        QDir::setCurrent(previousDirectory);
    }

    /// Waits for the identification at start-up and closes its message box.
    bool identified()
    {
        if (!QTest::qWaitFor([this] { return !dialogs.messages.isEmpty(); }, WaitLimitMs))
            return false;
        const bool fromModule = dialogs.messages.first().startsWith(QStringLiteral("Quennix "));
        dialogs.messages.clear();
        return fromModule;
    }

    /// Bytes the module received after the reset and identify frame of start-up.
    QByteArray receivedAfterStartUp() const { return module.receivedBytes().mid(16); }

    bool idle() const { return ui.button("B_Start")->isEnabled() && !ui.button("B_Stop")->isEnabled(); }
    /// Whether a control shows as long as the window does.
    bool shown(const QString& name) const { return ui.widget(name)->isVisibleTo(window.get()); }
    const Capture& capture() const { return session.capture(); }
    /// The window's view state, as its trace view holds it.
    ViewState& view() { return window->findChild<TraceView*>(QStringLiteral("TraceView"))->viewState(); }
    /// The capture shown with the view over it, as a value.
    ViewedCapture shown() { return {capture(), view()}; }

    QTemporaryDir folder;
    VirtualModuleProcess module;
    QString previousDirectory;
    bool linked = false;
    CaptureSession session{std::make_unique<QtSerialComm>()};
    SerialComm& serial = session.serial();
    RecordingDialogs dialogs;
    std::unique_ptr<Start> window;
    WindowControls ui;

private:
    /// Enters the folder and starts the module there; true when COM1 links to it.
    bool link(const QStringList& moduleOptions)
    {
        QDir::setCurrent(folder.path());
        const QStringList options = QStringList{QStringLiteral("--baud"), QStringLiteral("4000000")} + moduleOptions;
        return !module.start(options).isEmpty();
    }
};
