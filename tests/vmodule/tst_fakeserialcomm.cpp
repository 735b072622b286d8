/*
 * Checks a fake serial port by writing command frames to it byte by byte and looking at the bytes,
 * events and errors that come back. Replies are set up before the frame is sent and are delivered
 * later from the Qt event loop, so the tests wait on `deliveryPending` with a time limit before
 * they read `Input` or the event log. Each test builds a port of its own, and no state passes
 * between them.
 */
#include "FakeSerialComm.h"
#include "WaitLimit.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// Builds a seven-byte command frame with 8 as its fifth byte. For example, `frame(11, '*', '*')`
// gives 0B 2A 2A 00 08 00 00. The size is passed on explicitly because zeros occur inside the
// frame.
QByteArray frame(uint8_t code, uint8_t pattern = 0, uint8_t mask = 0)
{
    const char bytes[] = {char(code), char(pattern), char(mask), 0, 8, 0, 0};
    return QByteArray(bytes, sizeof bytes);
}

/// Writes one byte per write, as the program sends its frames.
void sendBytes(FakeSerialComm& port, const QByteArray& bytes)
{
    for (const char byte : bytes)
        port.Output(QByteArray(1, byte));
}

/// The CommEvent of every OnComm raised, in order.
struct EventLog {
    explicit EventLog(FakeSerialComm& port)
    {
        // The lambda keeps the address of this log and the connection has no context object to end
        // it, so the log must stay in place for as long as the port can raise events.
        QObject::connect(&port, &SerialComm::OnComm, [this, &port] { events.append(port.CommEvent()); });
    }
    QList<int> events;
};

/// A line error, as a port numbers it.
constexpr int FramingError = 1004;

}  // namespace

/// The fake serial port: what it records, and that it replies and raises its
/// events the way the real port does.
class TestFakeSerialComm : public QObject {
    Q_OBJECT

private slots:
    // An empty size list delivers the reply in one piece, while a single 1 cuts all 54 bytes into
    // chunks of one. With sizes 10 and 44 and threshold 1, both chunks reach the threshold, hence
    // two events.
    void repliesArriveInChunksFromTheEventLoop_data()
    {
        QTest::addColumn<QList<int>>("chunkSizes");
        QTest::addColumn<int>("threshold");
        QTest::addColumn<int>("events");
        QTest::newRow("a whole reply reaches the threshold once") << QList<int>{} << 54 << 1;
        QTest::newRow("one byte at a time: the event comes with the last byte") << QList<int>{1} << 54 << 1;
        QTest::newRow("one byte at a time, threshold 1: an event per byte") << QList<int>{1} << 1 << 54;
        QTest::newRow("a split reply, threshold 1: an event per chunk") << QList<int>{10, 44} << 1 << 2;
        QTest::newRow("threshold 0 raises none") << QList<int>{} << 0 << 0;
    }

    void repliesArriveInChunksFromTheEventLoop()
    {
        QFETCH(QList<int>, chunkSizes);
        QFETCH(int, threshold);
        QFETCH(int, events);
        const QByteArray reply = QByteArray("Quennix 80MHz Hardware V1.2  4kB Firm. V2.0         \r\n");
        FakeSerialComm port;
        EventLog log(port);
        port.replyTo(0, reply);
        port.setChunkSizes(chunkSizes);
        port.setRThreshold(threshold);
        port.setPortOpen(true);

        // The nine bytes of 240 ahead of the frame must not be taken for the start of one;
        // otherwise the seven bytes of the frame would be misaligned and the reply would not
        // match.
        sendBytes(port, QByteArray(9, char(240)) + frame(0));
        QVERIFY2(port.deliveryPending(), "the reply must not arrive while the frame is written");
        QTRY_VERIFY_WITH_TIMEOUT(!port.deliveryPending(), WaitLimitMs);
        QCOMPARE(log.events, QList<int>(events, SerialComm::CommEventReceive));
        QCOMPARE(port.Input(), reply);
        // The first `Input` took the whole reply, so a second call must find nothing left.
        QCOMPARE(port.Input(), QByteArray());
    }

    void stopOutsideAFrameGetsItsReplyAndIsDataInsideOne()
    {
        FakeSerialComm port;
        port.replyTo(11, "first half ");
        port.replyToStop("second half");
        port.setPortOpen(true);
        // The pattern and mask bytes are themselves '*'. Were they taken for Stop, "second half"
        // would be sent too early and the first comparison would fail.
        sendBytes(port, frame(11, '*', '*'));
        QTRY_VERIFY_WITH_TIMEOUT(!port.deliveryPending(), WaitLimitMs);
        QCOMPARE(port.Input(), QByteArray("first half "));
        sendBytes(port, "*");
        QTRY_VERIFY_WITH_TIMEOUT(!port.deliveryPending(), WaitLimitMs);
        QCOMPARE(port.Input(), QByteArray("second half"));
    }

    void recordsPropertyWritesAndTheBytesWrittenWhileOpen()
    {
        FakeSerialComm port;
        port.Output("lost");
        port.setSettings("500000,n,8,1");
        port.setCommPort(3);
        port.setRThreshold(3);
        port.setPortOpen(true);
        // An attempt to change the port number while open still shows up in `propertyWrites`, but
        // `commPort` keeps 3.
        port.setCommPort(4);
        sendBytes(port, frame(1));
        port.setPortOpen(false);
        port.Output("lost too");

        QCOMPARE(port.propertyWrites(), QStringList({"Settings=500000,n,8,1", "CommPort=3", "RThreshold=3",
                                                     "PortOpen=true", "CommPort=4", "PortOpen=false"}));
        QCOMPARE(port.commPort(), 3);  // not changed while open
        QCOMPARE(port.written(), frame(1));
    }

    void anOpenThatFailsLeavesThePortClosed()
    {
        FakeSerialComm port;
        port.failOpen("Das Gerät ist nicht vorhanden");
        port.setPortOpen(true);
        QVERIFY(!port.PortOpen());
        QCOMPARE(port.LastError(), QString("Das Gerät ist nicht vorhanden"));
        // Passing `{}` lifts the failure, so the same object can be opened at the second try.
        port.failOpen({});
        port.setPortOpen(true);
        QVERIFY(port.PortOpen());
    }

    void closingLosesWhatIsOnItsWay()
    {
        FakeSerialComm port;
        EventLog log(port);
        port.replyTo(0, "Quennix");
        port.setRThreshold(1);
        port.setPortOpen(true);
        sendBytes(port, frame(0));
        port.setPortOpen(false);
        // Reopening before the event loop has run makes the check strict: a reply that survived
        // the close would now find an open port and raise an event.
        port.setPortOpen(true);
        QTRY_VERIFY_WITH_TIMEOUT(!port.deliveryPending(), WaitLimitMs);
        QCOMPARE(log.events, QList<int>());
        QCOMPARE(port.Input(), QByteArray());
    }

    void anInjectedErrorComesAfterWhatIsOnItsWay()
    {
        FakeSerialComm port;
        EventLog log(port);
        port.replyTo(1, QByteArray("\x01\xFF\xFF"));
        port.setRThreshold(3);
        port.setPortOpen(true);
        sendBytes(port, frame(1));
        // No event loop runs between the frame and the error, so both are pending together. The
        // three reply bytes meet the threshold of 3 and must be announced first.
        port.injectError(FramingError);
        QTRY_VERIFY_WITH_TIMEOUT(!port.deliveryPending(), WaitLimitMs);
        QCOMPARE(log.events, (QList<int>{SerialComm::CommEventReceive, FramingError}));
        QVERIFY(port.PortOpen());
    }

    void aLostDeviceClosesThePortBeforeItsEvent()
    {
        FakeSerialComm port;
        // Starts as true so that the test also fails when no event is raised at all.
        bool openDuringEvent = true;
        connect(&port, &SerialComm::OnComm, [&] { openDuringEvent = port.PortOpen(); });
        port.setPortOpen(true);
        port.deliver("half a capt");
        port.injectError(SerialComm::CommEventDeviceLost);
        QTRY_VERIFY_WITH_TIMEOUT(!port.deliveryPending(), WaitLimitMs);
        QVERIFY(!openDuringEvent);
        QCOMPARE(port.CommEvent(), SerialComm::CommEventDeviceLost);
        // The text delivered before the loss can no longer be read either.
        QCOMPARE(port.Input(), QByteArray());
    }

    void writesFailAfterTheirLimit()
    {
        FakeSerialComm port;
        port.replyTo(0, "Quennix");
        port.setPortOpen(true);
        port.failWritesAfter(5, "Schreibfehler");
        // The frame has seven bytes and the limit is five, so the last two are refused and the
        // frame stays incomplete.
        sendBytes(port, frame(0));
        QCOMPARE(port.written(), frame(0).first(5));
        QCOMPARE(port.LastError(), QString("Schreibfehler"));
        QVERIFY2(!port.deliveryPending(), "an incomplete frame gets no reply");
    }
};

// Creates a QCoreApplication, whose event loop the waiting macros need for the deliveries; no GUI
// is involved.
QTEST_GUILESS_MAIN(TestFakeSerialComm)
#include "tst_fakeserialcomm.moc"
