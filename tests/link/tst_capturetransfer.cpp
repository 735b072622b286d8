/*
 * Hands takeCaptureTransfer transfers of one repeated byte and checks its result, the sample
 * buffer and the flag for the next transfer. Without Flag_32k one transfer replaces the buffer and
 * completes the capture. With it, two transfers fill the lower and upper 16384 elements of one
 * buffer, and Flag_32k_Teil2 in AwaitedReply carries between calls which half comes next. The size
 * of the buffer found counts too: a second half that meets a buffer of another size is taken as a
 * first.
 */
#include "core/CaptureState.h"
#include "link/AwaitedReply.h"
#include "link/CaptureTransfer.h"

#include <QTest>

#include <algorithm>

Q_DECLARE_METATYPE(CaptureTransferResult)

namespace {

QByteArray transferOf(int length, char value)
{
    return QByteArray(length, value);
}

/// Counts the bytes from `first` on (exclusive `end`) that do not hold `value`.
int bytesOtherThan(const std::vector<uint8_t>& bytes, size_t first, size_t end, uint8_t value)
{
    // `end` must not lie beyond the vector; the iterators are not checked here.
    return static_cast<int>(
        std::count_if(bytes.begin() + first, bytes.begin() + end, [value](uint8_t byte) { return byte != value; }));
}

}  // namespace

class TestCaptureTransfer : public QObject {
    Q_OBJECT

private slots:
    void singleTransferIsTakenAsItIs_data();
    void singleTransferIsTakenAsItIs();
    void halves_data();
    void halves();
};

void TestCaptureTransfer::singleTransferIsTakenAsItIs_data()
{
    QTest::addColumn<int>("length");
    QTest::newRow("a 4k transfer") << 4096;
    QTest::newRow("bytes that arrived after the threshold are kept") << 4100;
    QTest::newRow("a short transfer") << 10;
}

void TestCaptureTransfer::singleTransferIsTakenAsItIs()
{
    QFETCH(int, length);

    CaptureState state;
    // The old buffer differs in length from each row's transfer, so a copy into it would show:
    // after the 10-byte transfer it must hold 10 elements, not 4201.
    state.capture.Sample_Daten.assign(4201, 0);
    QByteArray transfer = transferOf(length, 7);
    // 200 does not fit a signed char, so a byte above 127 is compared as well, and the first byte
    // differs from the rest.
    transfer[0] = char(200);

    AwaitedReply awaited;
    QCOMPARE(takeCaptureTransfer(state, awaited, transfer), CaptureTransferResult::Complete);
    QCOMPARE(state.capture.Sample_Daten, std::vector<uint8_t>(transfer.begin(), transfer.end()));
}

void TestCaptureTransfer::halves_data()
{
    QTest::addColumn<bool>("secondHalfAwaited");
    QTest::addColumn<int>("bufferBefore");
    QTest::addColumn<int>("transferLength");
    QTest::addColumn<CaptureTransferResult>("result");
    QTest::addColumn<int>("copiedFrom");
    QTest::addColumn<int>("copied");

    QTest::newRow("a first half fills elements 0 to 16383")
        << false << 16601 << 16384 << CaptureTransferResult::FirstHalf << 0 << 16384;
    QTest::newRow("a second half fills elements 16384 to 32767")
        << true << 32768 << 16384 << CaptureTransferResult::Complete << 16384 << 16384;
    QTest::newRow("of a longer transfer only 16384 bytes are used")
        << false << 16601 << 16400 << CaptureTransferResult::FirstHalf << 0 << 16384;
    // Length does not decide the result: 100 bytes still count as a first half, and in the next
    // row as a second one that completes the capture.
    QTest::newRow("a short first half copies what there is")
        << false << 16601 << 100 << CaptureTransferResult::FirstHalf << 0 << 100;
    QTest::newRow("a short second half copies what there is")
        << true << 32768 << 100 << CaptureTransferResult::Complete << 16384 << 100;
    // The flag asks for a second half, but a buffer of 16601 elements holds no first half to add
    // to. The bytes go to element 0 and the result is FirstHalf.
    QTest::newRow("a second half into a cleared buffer starts a new capture")
        << true << 16601 << 16384 << CaptureTransferResult::FirstHalf << 0 << 16384;
    QTest::newRow("a second half into a one-byte buffer starts a new capture")
        << true << 1 << 16384 << CaptureTransferResult::FirstHalf << 0 << 16384;
}

void TestCaptureTransfer::halves()
{
    QFETCH(bool, secondHalfAwaited);
    QFETCH(int, bufferBefore);
    QFETCH(int, transferLength);
    QFETCH(CaptureTransferResult, result);
    QFETCH(int, copiedFrom);
    QFETCH(int, copied);

    // The two values differ from each other and from 0, so kept, received and cleared elements can
    // be told apart.
    constexpr uint8_t Before = 0x11;
    constexpr uint8_t Received = 0x5A;
    CaptureState state;
    state.Flag_32k = true;
    AwaitedReply awaited;
    awaited.Flag_32k_Teil2 = secondHalfAwaited;
    state.capture.Sample_Daten.assign(static_cast<size_t>(bufferBefore), Before);

    QCOMPARE(takeCaptureTransfer(state, awaited, transferOf(transferLength, char(Received))), result);

    const bool firstHalf = result == CaptureTransferResult::FirstHalf;
    // Set after a first half and cleared after a second, whatever it was before the call.
    QCOMPARE(awaited.Flag_32k_Teil2, firstHalf);
    // Comes before the range checks: a failed QCOMPARE leaves the slot, so bytesOtherThan gets no
    // range beyond the buffer.
    QCOMPARE(state.capture.Sample_Daten.size(), Protocol::TwoHalvesLength);
    // Sample_Daten2 keeps the transfer uncut: 16400 bytes in the row where only 16384 reach the
    // capture.
    QCOMPARE(int(state.Sample_Daten2.size()), transferLength);
    // For the short second half this is 16384 + 100 = 16484: elements 0 to 16383 and 16484 to
    // 32767 must still hold 0x11.
    const size_t copyEnd = static_cast<size_t>(copiedFrom + copied);
    QCOMPARE(bytesOtherThan(state.capture.Sample_Daten, copiedFrom, copyEnd, Received), 0);
    // A first half starts from zeros; a second half keeps what the first left.
    const uint8_t untouched = firstHalf ? 0 : Before;
    QCOMPARE(bytesOtherThan(state.capture.Sample_Daten, 0, copiedFrom, untouched), 0);
    QCOMPARE(bytesOtherThan(state.capture.Sample_Daten, copyEnd, Protocol::TwoHalvesLength, untouched), 0);
}

QTEST_GUILESS_MAIN(TestCaptureTransfer)
#include "tst_capturetransfer.moc"
