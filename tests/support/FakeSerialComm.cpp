/*
 * Plays the serial device from inside the event loop. Property setters log each write and keep
 * some of the values for the test to read back. Output passes accepted bytes one by one to the
 * frame reader; a completed frame, or a stop byte between frames, looks up its scripted reply,
 * which is cut into chunks and queued. A zero timer takes one queued delivery per turn and raises
 * OnComm from there, so no reply arrives inside the write that caused it.
 */
#include "FakeSerialComm.h"

#include <QTimer>

FakeSerialComm::FakeSerialComm(QObject* parent)
    : SerialComm(parent)
{
}

void FakeSerialComm::record(const QString& property, const QString& value)
{
    m_propertyWrites.append(property + u'=' + value);
}

void FakeSerialComm::setSettings(const QString& settings)
{
    record(QStringLiteral("Settings"), settings);
    m_settings = settings;
}

void FakeSerialComm::setCommPort(int port)
{
    // Recorded before the check, so a refused change appears in the list as well.
    record(QStringLiteral("CommPort"), QString::number(port));
    // As on the real port, the number cannot change while the port is open.
    if (m_open) {
        m_lastError = QStringLiteral("port already open");
        return;
    }
    m_commPort = port;
}

void FakeSerialComm::setInBufferSize(int bytes)
{
    record(QStringLiteral("InBufferSize"), QString::number(bytes));
    m_inBufferSize = bytes;
}

void FakeSerialComm::setInputLen(int bytes)
{
    record(QStringLiteral("InputLen"), QString::number(bytes));
}

void FakeSerialComm::setSThreshold(int bytes)
{
    record(QStringLiteral("SThreshold"), QString::number(bytes));
}

void FakeSerialComm::setInputMode(int mode)
{
    record(QStringLiteral("InputMode"), QString::number(mode));
    m_inputMode = mode;
}

void FakeSerialComm::setRThreshold(int bytes)
{
    record(QStringLiteral("RThreshold"), QString::number(bytes));
    m_rThreshold = bytes;
}

void FakeSerialComm::setPortOpen(bool open)
{
    record(QStringLiteral("PortOpen"), open ? QStringLiteral("true") : QStringLiteral("false"));
    // Opening twice leaves an error text, closing twice does nothing; neither touches bytes
    // already received or queued.
    if (open == m_open) {
        if (open)
            m_lastError = QStringLiteral("port already open");
        return;
    }
    if (open && !m_openError.isEmpty()) {
        m_lastError = m_openError;
        return;
    }
    setPortOpenQuietly(open);
}

void FakeSerialComm::setPortOpenQuietly(bool open)
{
    // Like a UART, a port (re)opened starts with nothing received and no frame begun.
    m_open = open;
    m_received.clear();
    m_frames = {};
    if (!open) {
        // What was still on its way is lost with the closed port.
        m_deliveries.clear();
    }
}

void FakeSerialComm::Output(const QByteArray& bytes)
{
    if (!m_open) {
        m_lastError = QStringLiteral("port not open");
        return;
    }
    for (const char byte : bytes) {
        // Without a limit the optional is empty and differs from 0. With a limit of 3, a 5-byte
        // write records three bytes, sets the error and drops the other two; the count stays at 0,
        // so later writes fail too.
        if (m_writesLeft == 0) {
            m_lastError = m_writeError;
            return;
        }
        if (m_writesLeft)
            --*m_writesLeft;
        m_written.append(byte);
        readWritten(static_cast<uint8_t>(byte));
    }
}

void FakeSerialComm::readWritten(uint8_t byte)
{
    // Inside a frame the same value is ordinary data and must reach the reader.
    if (byte == Protocol::StopByte && !m_frames.insideFrame()) {
        if (m_stopReply)
            deliver(*m_stopReply);
        return;
    }
    if (const std::optional<vmodule::CommandFrame> frame = m_frames.take(byte)) {
        const auto reply = m_frameReplies.constFind((*frame)[0]);
        if (reply != m_frameReplies.cend())
            deliver(*reply);
    }
}

QByteArray FakeSerialComm::Input()
{
    return std::exchange(m_received, {});
}

void FakeSerialComm::clearRecords()
{
    m_propertyWrites.clear();
    m_written.clear();
}

void FakeSerialComm::failOpen(const QString& errorText)
{
    m_openError = errorText;
}

void FakeSerialComm::replyTo(uint8_t commandCode, const QByteArray& bytes)
{
    if (bytes.isEmpty())
        m_frameReplies.remove(commandCode);
    else
        m_frameReplies.insert(commandCode, bytes);
}

void FakeSerialComm::replyToStop(const QByteArray& bytes)
{
    m_stopReply = bytes;
}

void FakeSerialComm::setChunkSizes(const QList<int>& sizes)
{
    m_chunkSizes = sizes;
}

void FakeSerialComm::deliver(const QByteArray& bytes)
{
    qsizetype begin = 0;
    for (qsizetype chunk = 0; begin < bytes.size(); ++chunk) {
        // Sizes {3, 5} cut 12 bytes into 3, 5 and 4: the last size repeats and mid() stops at the
        // end. The minimum of 1 keeps a size of 0 from looping forever.
        const qsizetype size
            = m_chunkSizes.isEmpty() ? bytes.size() : qMax(1, m_chunkSizes.value(chunk, m_chunkSizes.last()));
        enqueue({bytes.mid(begin, size)});
        begin += size;
    }
}

void FakeSerialComm::injectError(int commEvent)
{
    enqueue({QByteArray(), commEvent});
}

void FakeSerialComm::failWritesAfter(int bytes, const QString& errorText)
{
    m_writesLeft = bytes;
    m_writeError = errorText;
}

void FakeSerialComm::enqueue(const Delivery& delivery)
{
    m_deliveries.append(delivery);
    scheduleDelivery();
}

void FakeSerialComm::scheduleDelivery()
{
    if (m_deliveryScheduled || m_deliveries.isEmpty())
        return;
    m_deliveryScheduled = true;
    QTimer::singleShot(0, this, &FakeSerialComm::deliverNext);
}

void FakeSerialComm::deliverNext()
{
    m_deliveryScheduled = false;
    if (m_deliveries.isEmpty())
        return;  // the port was closed meanwhile
    const Delivery delivery = m_deliveries.takeFirst();
    // Schedules the next turn before OnComm is emitted, so deliveries go on even while a handler
    // runs an event loop of its own.
    scheduleDelivery();
    if (!m_open)
        return;
    if (delivery.commEvent != CommEventReceive) {
        // As the real port does, a lost device leaves the port closed.
        if (delivery.commEvent == CommEventDeviceLost)
            setPortOpenQuietly(false);
        m_commEvent = delivery.commEvent;
        emit OnComm();
        return;
    }
    m_received += delivery.bytes;
    // With a threshold of 54 and chunks of 20, the first two arrive silently and the third raises
    // the event at 60 bytes.
    if (m_rThreshold > 0 && m_received.size() >= m_rThreshold) {
        m_commEvent = CommEventReceive;
        emit OnComm();
    }
}
