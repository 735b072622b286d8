// The conversation with the module with no window in the process: on a fake
// port for what is sent, and on the real port against the virtual module.
#include "FakeSerialComm.h"
#include "TestCaptures.h"
#include "VirtualModuleProcess.h"
#include "WaitLimit.h"

#include "core/Protocol.h"
#include "session/CaptureSession.h"
#include "session/QtSerialComm.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// The first two tests use FakeSession and look at how the session sets up the port and what it
// sends. The other two use ModuleSession, where replies come from another process, so they wait
// for the session's signals.
class TestCaptureSession : public QObject {
    Q_OBJECT
private slots:
    void openPortForAwaitedReply_data();
    void openPortForAwaitedReply();
    void startOnAPortThatWillNotOpenSendsNothing();
    void captureOfEachSizeWithoutWindow_data();
    void captureOfEachSizeWithoutWindow();
    void moduleTestsWithoutWindow();
};

namespace {

/// A session on a fake port that has not been identified yet.
struct FakeSession {
    CaptureSession session{std::make_unique<FakeSerialComm>()};
    // The session owns the port, and this reference only gives access to its test functions. It
    // must stay declared after the session, from which it is initialised.
    FakeSerialComm& serial = static_cast<FakeSerialComm&>(session.serial());
    QStringList messages;

    FakeSession()
    {
        session.setPort({1, 500000});
        QObject::connect(&session, &CaptureSession::message, &session,
                         [this](const QString& text) { messages << text; });
    }

    /// Identifies an 8000-sample module through the fake port, which answers
    /// no further reset, and forgets the reply's message.
    void identify8k()
    {
        // The answer has to be in place before reset() asks for it.
        serial.replyTo(Protocol::Identify, identificationFor(8000));
        QSignalSpy done(&session, &CaptureSession::identificationDone);
        session.reset(CaptureSetup{});
        QVERIFY(done.wait(WaitLimitMs));
        // A later reset now stays unanswered, so a test can inspect the open port while the
        // session is still waiting.
        serial.replyTo(Protocol::Identify, {});
        messages.clear();
    }
};

/// The virtual module linked as COM1 in a folder of its own, and a session on
/// the real serial port that talks to it.
struct ModuleSession {
    // Moves the whole process into the module's folder, since the session is given only port
    // number 1 and no path. A failed start is kept in `linked`, which the tests check first, with
    // the module's error text.
    explicit ModuleSession(const QStringList& moduleOptions)
        : module(folder.path())
        , previousDirectory(QDir::currentPath())
    {
        QDir::setCurrent(folder.path());
        linked
            = !module.start(QStringList{QStringLiteral("--baud"), QStringLiteral("4000000")} + moduleOptions).isEmpty();
        session.setPort({1, 500000});
        QObject::connect(&session, &CaptureSession::message, &session,
                         [this](const QString& text) { messages << text; });
    }
    // Runs before the members are destroyed, so the process has left the temporary folder by the
    // time that is removed.
    ~ModuleSession() { QDir::setCurrent(previousDirectory); }

    /// Resets and identifies the module; true when it named itself in the one
    /// message the identification shows, which is then forgotten.
    bool identify()
    {
        QSignalSpy done(&session, &CaptureSession::identificationDone);
        session.reset(CaptureSetup{});
        // The order of the conditions matters: wait() must succeed before the spy's first entry is
        // read, and the count must be 1 before the first message is.
        const bool named = done.wait(WaitLimitMs) && done.first().first().toBool() && messages.size() == 1
                           && messages.first().startsWith(QLatin1String(Protocol::ModuleName));
        messages.clear();
        return named;
    }

    // Members are built in this order and destroyed in reverse: the folder must exist before the
    // module takes its path and outlast it, and the session goes before the module it talks to.
    QTemporaryDir folder;
    VirtualModuleProcess module;
    QString previousDirectory;
    bool linked = false;
    CaptureSession session{std::make_unique<QtSerialComm>()};
    QStringList messages;
};

}  // namespace

void TestCaptureSession::openPortForAwaitedReply_data()
{
    QTest::addColumn<QString>("phase");
    QTest::addColumn<bool>("debug");
    QTest::addColumn<int>("inputMode");
    QTest::addColumn<int>("threshold");
    QTest::newRow("identification in text mode after 54 characters") << "reset" << false << 0 << 54;
    QTest::newRow("identification with Debug after 30 characters") << "reset" << true << 0 << 30;
    // The last call in this row is an input test, which alone would give mode 1 and threshold 3.
    // The identification still owed wins, so mode 0 and threshold 54 are expected.
    QTest::newRow("identification outranks an input test") << "input test after a failed reset" << false << 0 << 54;
    QTest::newRow("input test in binary mode after 3 bytes") << "input test" << false << 1 << 3;
    QTest::newRow("capture data after one transfer") << "capture" << false << 1 << 8192;
}

// Brings the session into the wanted phase and then reads the port's settings while no reply has
// come. Debug is switched on only after the module has been identified.
void TestCaptureSession::openPortForAwaitedReply()
{
    QFETCH(QString, phase);
    QFETCH(bool, debug);
    QFETCH(int, inputMode);
    QFETCH(int, threshold);

    FakeSession f;
    f.identify8k();
    f.session.setDebug(debug);
    if (phase == QLatin1String("reset")) {
        f.session.reset(CaptureSetup{});
    } else if (phase == QLatin1String("input test after a failed reset")) {
        // The reset cannot open the port, so the identification stays pending, as Flag_Kennung
        // shows. The failure is then lifted and its message dropped, because the checks below
        // expect an open port and no messages.
        f.serial.failOpen(QStringLiteral("busy"));
        f.session.reset(CaptureSetup{});
        QVERIFY(f.session.awaited().Flag_Kennung);
        f.serial.failOpen(QString());
        f.messages.clear();
        f.session.startInputTest(1);
    } else if (phase == QLatin1String("input test")) {
        f.session.startInputTest(1);
    } else {
        f.session.start(CaptureSetup{});
    }
    QVERIFY(f.serial.PortOpen());
    QCOMPARE(f.serial.inputMode(), inputMode);
    QCOMPARE(f.serial.rThreshold(), threshold);
    // Leaves room for more than the 8192 bytes at which capture data is reported.
    QCOMPARE(f.serial.inBufferSize(), 8400);
    QCOMPARE(f.serial.settings(), QStringLiteral("500000,n,8,1"));
    QVERIFY(f.messages.isEmpty());
}

// The session must give up before writing a byte, and the port's error text must reach the user
// with the port number in front.
void TestCaptureSession::startOnAPortThatWillNotOpenSendsNothing()
{
    FakeSession f;
    f.serial.failOpen(QStringLiteral("busy"));
    f.session.start(CaptureSetup{});
    QVERIFY(f.serial.written().isEmpty());
    QCOMPARE(f.messages, QStringList{QStringLiteral("COM 1 Problem: busy")});
}

void TestCaptureSession::captureOfEachSizeWithoutWindow_data()
{
    QTest::addColumn<QString>("memory");
    QTest::addColumn<int>("samples");
    QTest::newRow("4k") << QStringLiteral("4k") << 4000;
    QTest::newRow("8k") << QStringLiteral("8k") << 8000;
    QTest::newRow("16k") << QStringLiteral("16k") << 16000;
    QTest::newRow("32k in two halves") << QStringLiteral("32k") << 32000;
}

// Runs a whole capture on the real port for each memory size: identify, start, wait for the data,
// then check the trigger position and the samples around it.
void TestCaptureSession::captureOfEachSizeWithoutWindow()
{
    QFETCH(QString, memory);
    QFETCH(int, samples);

    ModuleSession m({QStringLiteral("--memory"), memory});
    QVERIFY2(m.linked, qPrintable(m.module.errorText()));
    QVERIFY(m.identify());
    QCOMPARE(m.session.identity().Sample_Anzahl, samples);

    CaptureSetup setup;
    setup.triggerIndexes[5] = 1;  // channel 5 high: the slow counter's lowest bit rising
    setup.pretriggerCode = 4;     // 50 %
    QSignalSpy started(&m.session, &CaptureSession::captureStarted);
    QSignalSpy ready(&m.session, &CaptureSession::captureReady);
    m.session.start(setup);
    // Checked before any event loop runs, so the signal must come from within start() itself.
    QCOMPARE(started.size(), 1);
    QVERIFY(ready.wait(WaitLimitMs));
    QCOMPARE(ready.first().at(1).toBool(), false);
    QVERIFY(m.messages.isEmpty());
    QVERIFY(!m.session.serial().PortOpen());

    // The signal carries the capture the session holds.
    const Capture& capture = m.session.capture();
    QVERIFY(ready.first().first().value<Capture>() == capture);
    QVERIFY(capture.Flag_Daten);
    // With half the memory before the trigger, 4000 samples put it at 2000 and 32000 put it at
    // 16000.
    QCOMPARE(int(capture.Trigger_Pos), samples / 2);
    // 0x20 is bit 5, the triggering channel. It must be set at the trigger and clear one sample
    // earlier, so a position off by one fails.
    QVERIFY(*capture.sampleAt(capture.Trigger_Pos) & 0x20);
    QVERIFY(!(*capture.sampleAt(capture.Trigger_Pos - 1) & 0x20));
    // Samples count from 0, so this is the last one; for 32k it shows that the second half arrived
    // too.
    QVERIFY(capture.sampleAt(samples - 1).has_value());
    QCOMPARE(capture.HW_Version, QStringLiteral("1.2"));
    QVERIFY(capture.arrivedAt.isValid());
}

// Runs both input tests and then the test pattern on one session, with a module told to fail input
// 3. The failure is expected in the signal's arguments only, as no message may appear by the end.
void TestCaptureSession::moduleTestsWithoutWindow()
{
    ModuleSession m(
        {QStringLiteral("--memory"), QStringLiteral("4k"), QStringLiteral("--fail-input-test"), QStringLiteral("3")});
    QVERIFY2(m.linked, qPrintable(m.module.errorText()));
    QVERIFY(m.identify());

    QSignalSpy inputTests(&m.session, &CaptureSession::inputTestDone);
    m.session.startInputTest(1);
    QVERIFY(inputTests.wait(WaitLimitMs));
    QCOMPARE(inputTests.first().at(0).toInt(), 1);
    QCOMPARE(inputTests.first().at(2).toBool(), false);  // input 3 reads wrong
    m.session.startInputTest(2);
    QVERIFY(inputTests.wait(WaitLimitMs));
    // The spy keeps its earlier entries, so the second test's result is at index 1.
    QCOMPARE(inputTests.at(1).at(0).toInt(), 2);

    QSignalSpy ready(&m.session, &CaptureSession::captureReady);
    // The pattern arrives through captureReady like an ordinary capture, and its flag must be
    // cleared by then.
    m.session.startTestPattern();
    QVERIFY(ready.wait(WaitLimitMs));
    QVERIFY(m.session.capture().Flag_Daten);
    QVERIFY(!m.session.awaited().Flag_Pattern);
    // The test pattern's frame went out last, with every trigger bit set.
    const QByteArray received = m.module.receivedBytes();
    // The module's record also holds the frames sent before, so only the last 7 bytes are
    // compared. The length is given because the frame contains zero bytes.
    QCOMPARE(received.right(7), QByteArray::fromRawData("\x0a\xff\xff\x05\x08\x00\x00", 7));
    QVERIFY(m.messages.isEmpty());
}

QTEST_GUILESS_MAIN(TestCaptureSession)
#include "tst_capturesession.moc"
