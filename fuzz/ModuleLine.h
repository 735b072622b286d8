#pragma once

#include "ModuleSession.h"
#include "link/SerialComm.h"

#include <QByteArray>

/// The serial port with the virtual module at its other end, for the fuzz
/// targets: what the program writes goes straight to the module, and the
/// module's answer arrives when the target lets it speak, in the chunks it
/// chooses. Follows QtSerialComm's rules: bytes arriving on a closed port are
/// lost, a receive event is raised when an arrival brings the untaken bytes to
/// the threshold, closing forgets them, a lost device closes the port first.
class ModuleLine : public SerialComm {
public:
    explicit ModuleLine(vmodule::ModuleSession& module);

    void setSettings(const QString&) override { }
    void setCommPort(int) override { }
    void setInBufferSize(int) override { }
    void setInputLen(int) override { }
    void setSThreshold(int) override { }
    void setInputMode(int) override { }
    void setRThreshold(int bytes) override { m_threshold = bytes; }
    void setPortOpen(bool open) override;
    bool PortOpen() const override { return m_open; }
    QString LastError() const override { return {}; }
    void Output(const QByteArray& bytes) override;
    QByteArray Input() override;
    void discardInput() override { m_received.clear(); }
    int CommEvent() const override { return m_commEvent; }

    /// Bytes coming in on the line, from the module or from noise.
    void arrive(const QByteArray& bytes);
    /// A receive event other than data: a line error, or the device gone.
    void lineError(bool deviceLost);
    /// Lets `ms` milliseconds pass for the module.
    void passTime(int ms);
    /// Up to `count` bytes of the module's pending answer go over the line; a
    /// module that has vanished takes the device away.
    void moduleSpeaks(size_t count);

private:
    void raise(int commEvent);

    vmodule::ModuleSession& m_module;
    vmodule::ModuleSession::Clock::time_point m_now{};
    bool m_open = false;
    int m_threshold = 0;
    int m_commEvent = 0;
    QByteArray m_received;
};
