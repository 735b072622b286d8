/*
 * Joins a virtual module to the program's serial interface without a real port. Written bytes
 * reach the module at once, stamped with a clock that only passTime moves; its answers wait until
 * moduleSpeaks hands them to arrive, which buffers them and signals the program.
 */
#include "ModuleLine.h"

#include <algorithm>
#include <chrono>
#include <utility>

ModuleLine::ModuleLine(vmodule::ModuleSession& module)
    : m_module(module)
{
}

void ModuleLine::setPortOpen(bool open)
{
    // Opening an already open port keeps the untaken bytes.
    if (open != m_open)
        m_received.clear();
    m_open = open;
}

void ModuleLine::Output(const QByteArray& bytes)
{
    if (!m_open)
        return;
    for (const char byte : bytes)
        m_module.receive(static_cast<uint8_t>(byte), m_now);
}

QByteArray ModuleLine::Input()
{
    return std::exchange(m_received, QByteArray());
}

void ModuleLine::arrive(const QByteArray& bytes)
{
    if (!m_open || bytes.isEmpty())
        return;
    m_received += bytes;
    if (m_threshold > 0 && m_received.size() >= m_threshold)
        raise(CommEventReceive);
}

void ModuleLine::lineError(bool deviceLost)
{
    if (!m_open)
        return;
    if (deviceLost)
        setPortOpen(false);
    raise(deviceLost ? CommEventDeviceLost : 3);
}

void ModuleLine::passTime(int ms)
{
    m_now += std::chrono::milliseconds(ms);
    m_module.advance(m_now);
}

void ModuleLine::moduleSpeaks(size_t count)
{
    const std::span<const uint8_t> pending = m_module.pendingOutput();
    const size_t taken = std::min(count, pending.size());
    // Copied and marked as sent before arriving: a receive handler may write to the module at
    // once, while pending still points at its output.
    const QByteArray bytes(reinterpret_cast<const char*>(pending.data()), qsizetype(taken));
    m_module.sent(taken);
    arrive(bytes);
    if (m_module.vanished())
        lineError(true);
}

void ModuleLine::raise(int commEvent)
{
    // Stored before the signal, so a handler can read the cause through CommEvent().
    m_commEvent = commEvent;
    emit OnComm();
}
