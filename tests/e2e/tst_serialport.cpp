// The real serial layer against the virtual module on a pseudo-terminal: what
// goes over the wire, the receive threshold, an open failure and a vanished
// device; then the main window's start-up identification end to end.
#include "RecordingDialogs.h"
#include "VirtualModuleProcess.h"
#include "WaitLimit.h"
#include "WindowControls.h"

#include "session/CaptureSession.h"
#include "session/QtSerialComm.h"
#include "window/Start.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

/// Runs each test in a folder of its own, where COM1 links to the module.
class TestSerialPort : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void framesGoOutByteForByte();
    void receiveEventAtThreshold();
    void missingPortFails();
    void vanishedDeviceRaisesAnError();
    void startUpIdentifiesTheModule_data();
    void startUpIdentifiesTheModule();

private:
    void openPort(QtSerialComm& comm, int threshold);

    std::unique_ptr<QTemporaryDir> folder;
    QString previousDirectory;
};

void TestSerialPort::init()
{
    folder = std::make_unique<QTemporaryDir>();
    previousDirectory = QDir::currentPath();
    QDir::setCurrent(folder->path());
}

void TestSerialPort::cleanup()
{
    QDir::setCurrent(previousDirectory);
    folder.reset();
}

void TestSerialPort::openPort(QtSerialComm& comm, int threshold)
{
    comm.setSettings(QStringLiteral("500000,n,8,1"));
    comm.setCommPort(1);
    comm.setInputMode(1);
    comm.setRThreshold(threshold);
    comm.setPortOpen(true);
}

void TestSerialPort::framesGoOutByteForByte()
{
    VirtualModuleProcess module(folder->path());
    QVERIFY2(!module.start({QStringLiteral("--no-reply")}).isEmpty(), qPrintable(module.errorText()));
    QtSerialComm comm;
    openPort(comm, 0);
    QVERIFY2(comm.PortOpen(), qPrintable(comm.LastError()));
    const QByteArray frame("\x0b\xff\x7f\x03\x04\x00\x00", 7);
    for (char byte : frame)
        comm.Output(QByteArray(1, byte));
    QTRY_COMPARE_WITH_TIMEOUT(module.receivedBytes(), frame, WaitLimitMs);
    comm.setPortOpen(false);
    comm.Output(QByteArray(1, '*'));  // closed: nothing goes out, nothing is raised
    QTest::qWait(50);
    QCOMPARE(module.receivedBytes(), frame);
}

void TestSerialPort::receiveEventAtThreshold()
{
    VirtualModuleProcess module(folder->path());
    QVERIFY(!module.start().isEmpty());
    QtSerialComm comm;
    openPort(comm, 3);
    QVERIFY(comm.PortOpen());
    QSignalSpy events(&comm, &SerialComm::OnComm);
    comm.Output(QByteArray("\x01\x00\x00\x05\x08\x00\x00", 7));  // input test 1: three bytes back
    QTRY_COMPARE_WITH_TIMEOUT(events.size(), 1, WaitLimitMs);
    QCOMPARE(comm.CommEvent(), SerialComm::CommEventReceive);
    QCOMPARE(comm.Input(), QByteArray("\x01\xff\xff", 3));
    QCOMPARE(comm.Input(), QByteArray());
}

void TestSerialPort::missingPortFails()
{
    // A link to an adapter that is not plugged in: the link is the user's
    // choice, so no other port (such as /dev/ttyS0) is opened in its place.
    QVERIFY(QFile::link(folder->filePath(QStringLiteral("ttyUSB0")), QStringLiteral("COM1")));
    QtSerialComm comm;
    comm.setCommPort(1);
    comm.setPortOpen(true);
    QVERIFY(!comm.PortOpen());
    QVERIFY(!comm.LastError().isEmpty());
}

void TestSerialPort::vanishedDeviceRaisesAnError()
{
    VirtualModuleProcess module(folder->path());
    QVERIFY(!module.start({QStringLiteral("--no-reply")}).isEmpty());
    QtSerialComm comm;
    openPort(comm, 4096);
    QVERIFY(comm.PortOpen());
    QSignalSpy events(&comm, &SerialComm::OnComm);
    QVERIFY(module.stop());  // the pseudo-terminal goes away, as a pulled adapter
    QTRY_COMPARE_WITH_TIMEOUT(events.size(), 1, WaitLimitMs);
    QCOMPARE(comm.CommEvent(), SerialComm::CommEventDeviceLost);
    QVERIFY(!comm.PortOpen());
}

void TestSerialPort::startUpIdentifiesTheModule_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("samples");
    QTest::addColumn<int>("sampleTimes");
    QTest::newRow("80 MHz, 4k") << QStringList{"--clock", "80", "--memory", "4k"} << 4000 << 16;
    QTest::newRow("50 MHz, 32k") << QStringList{"--clock", "50", "--memory", "32k"} << 32000 << 15;
}

void TestSerialPort::startUpIdentifiesTheModule()
{
    QFETCH(QStringList, options);
    QFETCH(int, samples);
    QFETCH(int, sampleTimes);

    VirtualModuleProcess module(folder->path());
    QVERIFY(!module.start(options).isEmpty());
    CaptureSession session(std::make_unique<QtSerialComm>());
    RecordingDialogs dialogs;
    Start window(session, dialogs);

    // 100 ms after start: nine bytes 240 and the identify frame 0,0,0,0,8,0,0.
    QTRY_COMPARE_WITH_TIMEOUT(module.receivedBytes(), QByteArray(9, char(240)) + QByteArray("\0\0\0\0\x08\0\0", 7),
                              WaitLimitMs);
    QTRY_COMPARE_WITH_TIMEOUT(dialogs.messages.size(), 1, WaitLimitMs);
    QVERIFY2(dialogs.messages[0].startsWith(QStringLiteral("Quennix ")), qPrintable(dialogs.messages[0]));
    QCOMPARE(session.identity().Sample_Anzahl, samples);
    QCOMPARE(session.identity().HW_Version, QStringLiteral("1.2"));
    QCOMPARE(session.identity().SW_Version, QStringLiteral("2.0"));
    QCOMPARE(WindowControls(window).list("B_Sampletime")->count(), sampleTimes);
    QVERIFY(!session.serial().PortOpen());
}

QTEST_MAIN(TestSerialPort)
#include "tst_serialport.moc"
