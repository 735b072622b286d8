/*
 * Runs the module program as a child process and reads its standard output and its log file.
 * `start` passes the link and log paths and blocks in `readReadyLine`, which takes the terminal
 * device from the next line of output; `waitUntilReadyAgain` later waits for a further such line.
 * `receivedBytes` parses the log files, and the destructor goes through `stop`, so the child is
 * ended with the object.
 */
#include "VirtualModuleProcess.h"

#include "WaitLimit.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>

VirtualModuleProcess::VirtualModuleProcess(const QString& folder)
    : m_folder(folder)
{
}

VirtualModuleProcess::~VirtualModuleProcess()
{
    stop();
}

QString VirtualModuleProcess::logPath() const
{
    return QDir(m_folder).filePath(QStringLiteral("vmodule.log"));
}

QString VirtualModuleProcess::start(const QStringList& arguments, const QString& linkName)
{
    const QString program = qEnvironmentVariable("QUENNIX_VMODULE");
    if (program.isEmpty()) {
        m_errorText = QStringLiteral("QUENNIX_VMODULE is not set (run the tests through ctest)");
        return {};
    }
    const QString linkPath = QDir(m_folder).filePath(linkName);
    m_process.setWorkingDirectory(m_folder);
    // Only standard output is left for `canReadLine`; the module's error output goes through to
    // the test's own.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(program,
                    QStringList{QStringLiteral("--link"), linkPath, QStringLiteral("--log"), logPath()} + arguments);

    if (!readReadyLine()) {
        stop();
        return {};
    }
    // Set only once the module is ready, so a failed first start leaves `linkPath` empty.
    m_linkPath = linkPath;
    return m_linkPath;
}

QString VirtualModuleProcess::waitUntilReadyAgain()
{
    return readReadyLine() ? m_slavePath : QString();
}

bool VirtualModuleProcess::readReadyLine()
{
    // One deadline spans all the waits, so output arriving in pieces without a line end cannot
    // extend the limit.
    const QDeadlineTimer deadline(WaitLimitMs);
    while (!m_process.canReadLine()) {
        if (!m_process.waitForReadyRead(int(deadline.remainingTime()))) {
            m_errorText = QStringLiteral("the module did not report ready: %1").arg(m_process.errorString());
            return false;
        }
    }
    const QByteArray line = m_process.readLine().trimmed();
    if (!line.startsWith("ready ")) {
        m_errorText = QStringLiteral("unexpected line from the module: %1").arg(QString::fromLocal8Bit(line));
        return false;
    }
    m_slavePath = QString::fromLocal8Bit(line.mid(6));
    return true;
}

QByteArray VirtualModuleProcess::receivedBytes() const
{
    QByteArray bytes;
    // The older log first, where --log-limit moved it.
    for (const QString& path : {logPath() + QStringLiteral(".1"), logPath()}) {
        QFile log(path);
        if (!log.open(QIODevice::ReadOnly))
            continue;
        // One line per byte: milliseconds, a blank, the byte's value.
        while (!log.atEnd()) {
            // A line without exactly two fields is skipped; "12 65" gives the byte 65.
            const QList<QByteArray> fields = log.readLine().trimmed().split(' ');
            if (fields.size() == 2)
                bytes.append(char(fields[1].toInt()));
        }
    }
    return bytes;
}

bool VirtualModuleProcess::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
    m_process.terminate();
    if (!m_process.waitForFinished(WaitLimitMs)) {
        // A module that does not end on SIGTERM is killed and counts as failed whatever its exit
        // code.
        m_process.kill();
        m_process.waitForFinished(WaitLimitMs);
        return false;
    }
    return m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
}
