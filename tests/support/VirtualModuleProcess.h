#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

/// The virtual module (quennix-vmodule, whose path ctest puts into the
/// environment variable QUENNIX_VMODULE) running for one test in a folder of
/// the test's: it links a name in that folder to its pseudo-terminal and logs
/// every byte it receives to "vmodule.log" there. Stopped when destroyed.
class VirtualModuleProcess {
public:
    /// `folder`: the working folder; the link and the log go there.
    explicit VirtualModuleProcess(const QString& folder);
    ~VirtualModuleProcess();
    VirtualModuleProcess(const VirtualModuleProcess&) = delete;
    VirtualModuleProcess& operator=(const VirtualModuleProcess&) = delete;

    /// Starts the module with `arguments` (its options besides --link and --log)
    /// and waits until it reports "ready". Returns the link's path
    /// (`folder`/`linkName`), or an empty text when it did not start (see
    /// `errorText`).
    QString start(const QStringList& arguments = {}, const QString& linkName = QStringLiteral("COM1"));

    /// Waits for the module to report "ready" again, on a new terminal after
    /// it vanished and reappeared (--vanish-at N:MS). Returns the new terminal
    /// device (also `slavePath` from now on), or an empty text when none came
    /// (see `errorText`).
    QString waitUntilReadyAgain();

    /// Why `start` failed.
    QString errorText() const { return m_errorText; }
    /// The link, as `start` returned it.
    QString linkPath() const { return m_linkPath; }
    /// The terminal device the link points to (/dev/pts/N).
    QString slavePath() const { return m_slavePath; }
    QString logPath() const;

    /// Every byte the module has received so far, read back from its log
    /// (with --log-limit: those its two logs still hold).
    QByteArray receivedBytes() const;

    bool isRunning() const { return m_process.state() != QProcess::NotRunning; }
    /// The module's process id while it runs (for a look at /proc), else 0.
    qint64 processId() const { return m_process.processId(); }
    /// Stops it with SIGTERM and waits for its end; true when it exited with 0.
    bool stop();
    /// The exit code once it has ended by itself (e.g. after --vanish-after).
    int exitCode() const { return m_process.exitCode(); }

private:
    /// Reads the next line and takes the device from "ready DEVICE"; false
    /// (with `errorText`) when none came.
    bool readReadyLine();

    QString m_folder;
    QProcess m_process;
    QString m_linkPath;
    QString m_slavePath;
    QString m_errorText;
};
