#pragma once

#include "link/SerialComm.h"

#include <QSerialPort>

/// The serial port component on Qt Serial Port.
///
/// Received bytes collect in a buffer of our own; `OnComm` is raised when their
/// count reaches the receive threshold. While a handler of `OnComm` runs (it may
/// show a modal message box, which runs the event loop), no further `OnComm` is
/// raised; bytes that arrive meanwhile are checked again once it returns.
class QtSerialComm : public SerialComm {
    Q_OBJECT
public:
    explicit QtSerialComm(QObject* parent = nullptr);

    void setSettings(const QString& settings) override;
    void setCommPort(int port) override;
    /// Opens this device instead of the one of the port number; empty: by number.
    void setDevicePath(const QString& path) { m_devicePath = path; }
    /// The device the next opening opens.
    QString devicePath() const;
    void setInBufferSize(int) override { }  // Qt's buffer grows as needed
    void setInputLen(int) override { }      // Input always returns everything
    void setSThreshold(int) override { }    // no event on an empty send buffer
    void setInputMode(int) override { }     // text and binary both pass bytes unchanged
    void setRThreshold(int bytes) override;
    void setPortOpen(bool open) override;
    bool PortOpen() const override;
    QString LastError() const override { return m_lastError; }
    void Output(const QByteArray& bytes) override;
    QByteArray Input() override;
    void discardInput() override;
    int CommEvent() const override { return m_commEvent; }

signals:
    /// Bytes have arrived; `pending` of them wait to be taken.
    void bytesArrived(qsizetype pending);

private:
    void readAvailable();
    void portError(QSerialPort::SerialPortError error);
    void raise(int commEvent);
    void raiseIfThresholdReached();
    bool applySettings();

    QSerialPort m_port;
    QByteArray m_received;
    QString m_settings = QStringLiteral("9600,n,8,1");
    QString m_lastError;
    QString m_devicePath;
    int m_commPort = 1;
    int m_threshold = 0;
    int m_commEvent = 0;
    bool m_inHandler = false;
    int m_eventAfterHandler = 0;  ///< an event that came while a handler ran
};
