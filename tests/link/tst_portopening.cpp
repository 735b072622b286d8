/*
 * Checks the settings portOpenSettings derives for opening the port. The awaited reply chooses the
 * input mode and how many bytes raise a receive event; the port number, rate and buffer size come
 * from CaptureState. The two tables vary these groups separately, and the last slot checks the
 * text shown for a port problem.
 */
#include "core/CaptureState.h"
#include "link/AwaitedReply.h"
#include "link/LinkMessages.h"
#include "link/PortOpening.h"

#include <QTest>

namespace {

/// Which reply the flags say is awaited.
enum class Awaited { Identification, InputTest, Both, Data };

}  // namespace

Q_DECLARE_METATYPE(Awaited)

class TestPortOpening : public QObject {
    Q_OBJECT

private slots:
    void modeAndThreshold_data();
    void modeAndThreshold();
    void portAndLine_data();
    void portAndLine();
    void problemMessage();
};

void TestPortOpening::modeAndThreshold_data()
{
    QTest::addColumn<Awaited>("awaited");
    QTest::addColumn<bool>("debug");
    QTest::addColumn<int>("transferLaenge");
    QTest::addColumn<int>("inputMode");
    QTest::addColumn<int>("rThreshold");

    // 54 is the full length of the module's reply; with Debug, in the next row, 30 are enough.
    QTest::newRow("an identification waits in text mode for 54 bytes")
        << Awaited::Identification << false << 4096 << 0 << 54;
    QTest::newRow("with Debug an identification waits for 30 bytes")
        << Awaited::Identification << true << 4096 << 0 << 30;
    // Both flags are set, and the result equals the row with the identification alone.
    QTest::newRow("the identification takes precedence over the input test")
        << Awaited::Both << false << 4096 << 0 << 54;
    // Debug is on here and in the 4k row below without effect: it shortens only the wait for an
    // identification.
    QTest::newRow("an input test waits in binary mode for 3 bytes") << Awaited::InputTest << true << 4096 << 1 << 3;
    QTest::newRow("capture data wait for one 4k transfer") << Awaited::Data << true << 4096 << 1 << 4096;
    QTest::newRow("capture data wait for one 16k transfer") << Awaited::Data << false << 16384 << 1 << 16384;
    // Transfer_Laenge is still 0 then and is passed on as the threshold, which switches the event
    // off.
    QTest::newRow("before the identification no receive event comes") << Awaited::Data << false << 0 << 1 << 0;
    // 32767 is the largest signed 16-bit number; 40000 is cut to it instead of wrapping to a
    // negative threshold.
    QTest::newRow("a transfer length beyond 16 bits is held at 32767") << Awaited::Data << false << 40000 << 1 << 32767;
}

void TestPortOpening::modeAndThreshold()
{
    QFETCH(Awaited, awaited);
    QFETCH(bool, debug);
    QFETCH(int, transferLaenge);
    QFETCH(int, inputMode);
    QFETCH(int, rThreshold);

    CaptureState state;
    AwaitedReply reply;
    // Data sets neither flag: capture data are what is awaited when nothing else is.
    reply.Flag_Kennung = awaited == Awaited::Identification || awaited == Awaited::Both;
    reply.Flag_HW_Test = awaited == Awaited::InputTest || awaited == Awaited::Both;
    state.Transfer_Laenge = transferLaenge;

    const PortOpenSettings open = portOpenSettings(state, reply, debug);
    QCOMPARE(open.inputMode, inputMode);
    QCOMPARE(open.rThreshold, rThreshold);
}

void TestPortOpening::portAndLine_data()
{
    QTest::addColumn<int>("comPort");
    QTest::addColumn<int>("baudrate");
    QTest::addColumn<int>("pufferGroesse");
    QTest::addColumn<QString>("settings");

    QTest::newRow("the default port and rate") << 1 << 500000 << 8400 << "500000,n,8,1";
    QTest::newRow("another port and rate") << 3 << 9600 << 16600 << "9600,n,8,1";
    // A buffer size of 0 is passed on as it is, with no default put in its place.
    QTest::newRow("before the identification") << 9 << 115200 << 0 << "115200,n,8,1";
}

void TestPortOpening::portAndLine()
{
    QFETCH(int, comPort);
    QFETCH(int, baudrate);
    QFETCH(int, pufferGroesse);
    QFETCH(QString, settings);

    CaptureState state;
    state.port.Com_Port = static_cast<uint8_t>(comPort);
    state.port.Baudrate = baudrate;
    // The field has 16 bits, so a row's size must not exceed 32767.
    state.capture.Puffer_Groesse = static_cast<int16_t>(pufferGroesse);

    const PortOpenSettings open = portOpenSettings(state, AwaitedReply{}, false);
    // The text gives the rate, no parity, eight data bits and one stop bit; only the rate varies
    // between rows.
    QCOMPARE(open.settings, settings);
    QCOMPARE(open.commPort, comPort);
    QCOMPARE(open.inBufferSize, pufferGroesse);
    // These two stay 0 whatever the port, rate and buffer size.
    QCOMPARE(open.inputLen, 0);
    QCOMPARE(open.sThreshold, 0);
}

void TestPortOpening::problemMessage()
{
    QCOMPARE(LinkMessages::portProblem(3, QStringLiteral("No such file or directory")),
             QStringLiteral("COM 3 Problem: No such file or directory"));
}

QTEST_GUILESS_MAIN(TestPortOpening)
#include "tst_portopening.moc"
