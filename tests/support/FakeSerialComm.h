#pragma once

#include "link/SerialComm.h"

#include "CommandFrame.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QStringList>

#include <cstdint>
#include <optional>

/// A serial port for tests, in place of the real one.
///
/// It records what the program does: every property write, in order, and every
/// byte written while the port is open. It behaves as scripted: opening
/// succeeds unless told to fail; when a written command frame completes (read
/// as the module reads frames), or "*" is written outside a frame, it replies
/// with the bytes scripted for that code. Replies arrive from the event loop
/// (one chunk per turn, in the chosen chunk sizes), never by waiting; `OnComm`
/// follows the rule of the real port: CommEvent 2 whenever bytes arrive and
/// the untaken count has reached an RThreshold above 0. Errors can be injected
/// as events with another CommEvent, and writes can fail after a number of bytes.
class FakeSerialComm : public SerialComm {
    Q_OBJECT
public:
    explicit FakeSerialComm(QObject* parent = nullptr);

    void setSettings(const QString& settings) override;
    void setCommPort(int port) override;
    void setInBufferSize(int bytes) override;
    void setInputLen(int bytes) override;
    void setSThreshold(int bytes) override;
    void setInputMode(int mode) override;
    void setRThreshold(int bytes) override;
    void setPortOpen(bool open) override;
    bool PortOpen() const override { return m_open; }
    QString LastError() const override { return m_lastError; }
    void Output(const QByteArray& bytes) override;
    QByteArray Input() override;
    void discardInput() override { m_received.clear(); }
    int CommEvent() const override { return m_commEvent; }

    // --- what the program did ---------------------------------------------------
    /// Every property write in order, as "Name=value": "Settings=500000,n,8,1",
    /// "CommPort=1", "RThreshold=54", "PortOpen=true" and so on.
    QStringList propertyWrites() const { return m_propertyWrites; }
    /// Every byte written while the port was open (and accepted).
    QByteArray written() const { return m_written; }
    /// Forgets the property writes and written bytes recorded so far.
    void clearRecords();

    QString settings() const { return m_settings; }
    int commPort() const { return m_commPort; }
    int inBufferSize() const { return m_inBufferSize; }
    int inputMode() const { return m_inputMode; }
    int rThreshold() const { return m_rThreshold; }

    // --- how the device behaves -------------------------------------------------
    /// Opening fails with `errorText` from now on; an empty text lets it succeed again.
    void failOpen(const QString& errorText);
    /// Each time a written frame with `commandCode` completes, replies `bytes`;
    /// empty bytes end the replies to that code.
    void replyTo(uint8_t commandCode, const QByteArray& bytes);
    /// Each time "*" is written outside a frame, replies `bytes` (the second
    /// half of a 32000-sample capture).
    void replyToStop(const QByteArray& bytes);
    /// Replies, and other deliveries, arrive in chunks of these sizes, one chunk
    /// per turn of the event loop; the last size repeats ({1}: one byte at a
    /// time). Empty (the default): each reply in one piece.
    void setChunkSizes(const QList<int>& sizes);
    /// Lets `bytes` arrive as if the module had sent them, in chunks as above.
    /// Bytes that arrive while the port is closed are lost.
    void deliver(const QByteArray& bytes);
    /// Raises `OnComm` with `commEvent` (a value other than 2) from the event
    /// loop, after everything already on its way, if the port is open then.
    /// CommEventDeviceLost closes the port first, as the real one does.
    void injectError(int commEvent);
    /// Accepts `bytes` more written bytes, then refuses every write with
    /// `errorText` as the last error (nothing recorded, nothing replied).
    void failWritesAfter(int bytes, const QString& errorText);
    /// True while deliveries or errors are still on their way.
    bool deliveryPending() const { return !m_deliveries.isEmpty(); }

private:
    /// Bytes to arrive, or (with bytes empty) an error event to raise.
    struct Delivery {
        QByteArray bytes;
        int commEvent = CommEventReceive;
    };

    void record(const QString& property, const QString& value);
    /// Opens or closes without recording a property write.
    void setPortOpenQuietly(bool open);
    void readWritten(uint8_t byte);
    void enqueue(const Delivery& delivery);
    void scheduleDelivery();
    void deliverNext();

    QStringList m_propertyWrites;
    QByteArray m_written;

    QString m_settings;
    int m_commPort = 1;
    int m_inBufferSize = 0;
    int m_inputMode = 0;
    int m_rThreshold = 0;
    bool m_open = false;
    QString m_lastError;
    int m_commEvent = 0;
    QByteArray m_received;  ///< arrived, not yet taken by Input()

    QString m_openError;
    std::optional<int> m_writesLeft;  ///< bytes still accepted before writes fail
    QString m_writeError;
    vmodule::FrameReader m_frames;
    QMap<uint8_t, QByteArray> m_frameReplies;
    std::optional<QByteArray> m_stopReply;
    QList<int> m_chunkSizes;
    QList<Delivery> m_deliveries;
    bool m_deliveryScheduled = false;  ///< a turn of the event loop will deliver the next one
};
