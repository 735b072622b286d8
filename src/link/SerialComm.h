#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

/// The serial port component the program talks to the module through. It
/// mirrors the properties the program sets and reads (settings text, port
/// number, thresholds, open state, output, input, event code) and raises
/// `OnComm` on the user-interface thread.
///
/// What the program relies on:
/// - `OnComm` with `CommEvent() == CommEventReceive` is raised once the number of
///   received, not yet taken bytes reaches `RThreshold`; a threshold of 0 raises none.
/// - `Input()` takes everything received so far out of the buffer.
/// - Settings and thresholds also take effect on an open port.
/// - A failing write (opening a missing port, sending on a closed one) is
///   ignored; the caller reads `PortOpen()` and `LastError()` afterwards.
/// - A receive or line error raises `OnComm` with a `CommEvent()` other than 2.
class SerialComm : public QObject {
    Q_OBJECT
public:
    /// `CommEvent` after the receive threshold was reached.
    static constexpr int CommEventReceive = 2;
    /// Reading failed or the device went away while open (a USB adapter
    /// pulled); the port has been closed.
    static constexpr int CommEventDeviceLost = 1100;

    using QObject::QObject;

    /// "baud,parity,data,stop", e.g. "500000,n,8,1".
    virtual void setSettings(const QString& settings) = 0;
    /// Port number n: the device COMn (see QtSerialComm for the name on Linux).
    virtual void setCommPort(int port) = 0;
    virtual void setInBufferSize(int bytes) = 0;
    virtual void setInputLen(int bytes) = 0;
    virtual void setSThreshold(int bytes) = 0;
    /// 0 text, 1 binary; both deliver the bytes unchanged.
    virtual void setInputMode(int mode) = 0;
    virtual void setRThreshold(int bytes) = 0;
    /// Opens (true) or closes (false) the port; errors are remembered, not thrown.
    virtual void setPortOpen(bool open) = 0;
    virtual bool PortOpen() const = 0;
    /// Description of the last error of a write, for the user.
    virtual QString LastError() const = 0;
    /// Sends the bytes; nothing is sent on a closed port.
    virtual void Output(const QByteArray& bytes) = 0;
    /// Everything received so far, taken out of the buffer.
    virtual QByteArray Input() = 0;
    /// Drops every byte received and not yet taken, those the driver still
    /// holds included (what setting MSComm's InBufferCount to 0 did).
    virtual void discardInput() = 0;
    /// Why the last `OnComm` was raised.
    virtual int CommEvent() const = 0;

signals:
    void OnComm();
};
