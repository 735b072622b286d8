/*
 * Drives a serial line through QSerialPort and turns its byte stream into events. Arriving bytes
 * gather in one buffer; once it holds the receive threshold, OnComm is emitted, and the handler
 * learns the reason from CommEvent and takes the bytes with Input. Settings, port number and
 * threshold are stored beforehand, and opening the port puts them to use. Failures return no code
 * from the public calls but leave a text for LastError, so a caller checks PortOpen after opening.
 */
#include "session/QtSerialComm.h"

#include "link/PortName.h"

#include <QTimer>

#include <sys/file.h>

QtSerialComm::QtSerialComm(QObject* parent)
    : SerialComm(parent)
{
    connect(&m_port, &QSerialPort::readyRead, this, &QtSerialComm::readAvailable);
    connect(&m_port, &QSerialPort::errorOccurred, this, &QtSerialComm::portError);
}

void QtSerialComm::setSettings(const QString& settings)
{
    m_settings = settings;
    // A closed port only stores the text; setPortOpen applies it later.
    if (m_port.isOpen())
        applySettings();
}

void QtSerialComm::setCommPort(int port)
{
    if (m_port.isOpen()) {
        m_lastError = tr("Port ist bereits geöffnet");
        return;
    }
    m_commPort = port;
}

void QtSerialComm::setRThreshold(int bytes)
{
    // Bytes already waiting are not measured against the new value here; the next arrival does
    // that.
    m_threshold = bytes;
}

bool QtSerialComm::applySettings()
{
    // "baud,parity,data,stop"
    const QStringList parts = m_settings.split(u',');
    bool ok = parts.size() == 4;
    // toInt overwrites ok: "9600,n,8,1" gives 9600, "x,n,8,1" fails here, and "9600,n,8" has
    // already failed on its three parts.
    const int baud = ok ? parts[0].trimmed().toInt(&ok) : 0;
    if (!ok || baud <= 0) {
        m_lastError = tr("Ungültige Einstellungen: %1").arg(m_settings);
        return false;
    }
    const QString parityText = parts[1].trimmed().toLower();
    const QChar parity = parityText.isEmpty() ? QChar(u'n') : parityText.front();
    const QSerialPort::Parity parityValue = parity == u'e'   ? QSerialPort::EvenParity
                                            : parity == u'o' ? QSerialPort::OddParity
                                            : parity == u'm' ? QSerialPort::MarkParity
                                            : parity == u's' ? QSerialPort::SpaceParity
                                                             : QSerialPort::NoParity;
    const int dataBits = parts[2].trimmed().toInt();
    const bool twoStop = parts[3].trimmed() == QLatin1String("2");
    bool applied = m_port.setBaudRate(baud);
    // The setter stands before && so that it runs even when an earlier one failed.
    applied = m_port.setParity(parityValue) && applied;
    // Anything outside 5 to 8, including the 0 that unreadable text yields, becomes 8 data bits.
    applied = m_port.setDataBits(dataBits >= 5 && dataBits <= 8 ? QSerialPort::DataBits(dataBits) : QSerialPort::Data8)
              && applied;
    applied = m_port.setStopBits(twoStop ? QSerialPort::TwoStop : QSerialPort::OneStop) && applied;
    applied = m_port.setFlowControl(QSerialPort::NoFlowControl) && applied;
    if (!applied)
        m_lastError = m_port.errorString();
    return applied;
}

void QtSerialComm::setPortOpen(bool open)
{
    // Asking for the state the port already has leaves the waiting bytes untouched.
    if (open == m_port.isOpen()) {
        if (open)
            m_lastError = tr("Port ist bereits geöffnet");
        return;
    }
    m_received.clear();
    if (!open) {
        m_port.close();
        return;
    }
    m_port.setPortName(devicePath());
    if (!m_port.open(QIODevice::ReadWrite)) {
        m_lastError = m_port.errorString();
        return;
    }
    // Two programs on one module would take each other's replies. The lock
    // holds between programs that ask for it (a second Quennix, picocom), also
    // for root, whom the terminal's own exclusive mode lets through.
    if (::flock(m_port.handle(), LOCK_EX | LOCK_NB) != 0) {
        // LOCK_NB makes flock return at once instead of waiting for the holder.
        m_lastError = tr("Port wird von einem anderen Programm benutzt");
        m_port.close();
        return;
    }
    applySettings();
    // Like a UART that was closed, the port starts without anything older.
    m_port.clear();
}

QString QtSerialComm::devicePath() const
{
    return m_devicePath.isEmpty() ? portDevice(m_commPort) : m_devicePath;
}

bool QtSerialComm::PortOpen() const
{
    return m_port.isOpen();
}

void QtSerialComm::Output(const QByteArray& bytes)
{
    if (!m_port.isOpen()) {
        m_lastError = tr("Port ist nicht geöffnet");
        return;
    }
    m_port.write(bytes);
    m_port.flush();
}

QByteArray QtSerialComm::Input()
{
    // The buffer is left empty, so counting towards the threshold starts again from zero.
    return std::exchange(m_received, {});
}

void QtSerialComm::discardInput()
{
    // Old bytes can sit in the port and in m_received; either would count towards the next reply.
    if (m_port.isOpen())
        m_port.clear(QSerialPort::Input);
    m_received.clear();
}

void QtSerialComm::readAvailable()
{
    m_received += m_port.readAll();
    emit bytesArrived(m_received.size());
    raiseIfThresholdReached();
}

void QtSerialComm::raiseIfThresholdReached()
{
    // With a threshold of 10, 6 bytes raise nothing; 5 more raise the event with all 11 waiting.
    // Zero turns receive events off.
    if (m_threshold > 0 && m_received.size() >= m_threshold)
        raise(CommEventReceive);
}

void QtSerialComm::portError(QSerialPort::SerialPortError error)
{
    switch (error) {
    case QSerialPort::NoError:
        return;
    case QSerialPort::ReadError:
    case QSerialPort::ResourceError:
        if (!m_port.isOpen())
            return;
        // A pseudo-terminal or USB adapter that went away reports read errors
        // without end: close the port at once so the next open tries afresh,
        // and tell the program once.
        m_lastError = m_port.errorString();
        m_port.close();
        m_received.clear();
        QTimer::singleShot(0, this, [this] { raise(CommEventDeviceLost); });
        return;
    default:
        m_lastError = m_port.errorString();
        return;
    }
}

void QtSerialComm::raise(int commEvent)
{
    // One slot holds the postponed event: a lost device replaces a waiting receive, never the
    // reverse.
    if (m_inHandler) {
        // An error outranks a reached threshold, which is checked afresh anyway.
        if (commEvent != CommEventReceive || m_eventAfterHandler == 0)
            m_eventAfterHandler = commEvent;
        return;
    }
    // Set before the signal, since handlers read it through CommEvent.
    m_commEvent = commEvent;
    m_inHandler = true;
    emit OnComm();
    m_inHandler = false;
    if (const int next = std::exchange(m_eventAfterHandler, 0)) {
        QTimer::singleShot(0, this, [this, next] {
            // The handler may have taken the bytes meanwhile, so the count decides again.
            if (next == CommEventReceive)
                raiseIfThresholdReached();
            else
                raise(next);
        });
    }
}
