#pragma once

#include "cli/PortChoice.h"
#include "session/CaptureSession.h"

#include <QSet>
#include <QStringList>

#include <functional>

class CliArguments;
class QtSerialComm;

/// The options of every command that talks to the module: --port, --baud, --timeout.
QSet<QString> moduleOptions();

/// Their lines in a usage text.
QString moduleOptionsHelp();

/// `--timeout S`: the seconds each step waits for the module (1 … 86400; 5
/// when not given). Throws UsageError.
int moduleTimeout(const CliArguments& arguments);

/// The capture session on the real port, run to an end for a command: each
/// step waits for its reply, at most `timeoutSeconds`, and ends early when the
/// user interrupts. Failures throw CommandFailure with a clear text.
class ModuleConversation : public QObject {
    Q_OBJECT
public:
    ModuleConversation(const PortChoice& port, int timeoutSeconds);

    CaptureSession& session() { return m_session; }

    /// Resets the module and waits for its identification.
    void identify();
    /// Captures `count` times with `setup`, one after the other as auto mode
    /// does; `ready(i, capture)` is called with each capture, aligned on its
    /// trigger (i = 1 … count).
    void capture(const CaptureSetup& setup, int count, const std::function<void(int, const Capture&)>& ready);
    /// Called from `ready`: the run ends after this capture, with "*" as Stop
    /// sends it when another capture would follow.
    void endRun() { m_runEnds = true; }
    /// Whether the user interrupted (requestInterrupt was called).
    static bool interrupted();
    /// Ends the waiting step of whatever conversation runs: "*" goes out as
    /// Stop sends it and the port closes. Safe to call from a signal handler.
    static void requestInterrupt();
    /// Show how many bytes of a transfer have arrived (on a terminal).
    void showProgress(bool on) { m_progress = on; }

private:
    enum class Outcome { Pending, Done, TimedOut, Interrupted, Failed };
    /// Runs the event loop until the step ends; throws unless it is Done.
    void waitForStep(const QString& what);
    void fail(const QString& text);

    PortChoice m_port;
    int m_timeoutSeconds;
    QtSerialComm* m_serial;
    CaptureSession m_session;
    Outcome m_outcome = Outcome::Pending;
    QString m_failure;
    QStringList m_identificationNotes;
    bool m_progress = false;
    bool m_runEnds = false;
};
