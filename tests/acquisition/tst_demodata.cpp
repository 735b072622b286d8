/*
 * Checks the demo data: the clearing of the sample buffer, the counter pattern written into it and
 * the offset at which its samples begin. The pattern falls by one every 16 bytes, and counterValue
 * works it out separately as the yardstick. Some tests read the buffer directly, others through
 * sampleAt, which needs Daten_Offset set after the pattern is made.
 */
#include "acquisition/DemoData.h"
#include "core/CaptureState.h"

#include <QTest>

namespace {

/// A state as the identification leaves it for the given sample count.
CaptureState identifiedState(int samples)
{
    CaptureState state;
    state.capture.Sample_Anzahl = static_cast<int16_t>(samples);
    // 32000 samples get 16600 here too; what sets them apart is Flag_32k.
    state.capture.Puffer_Groesse = static_cast<int16_t>(samples == 4000 ? 4200 : samples == 8000 ? 8400 : 16600);
    state.Flag_32k = samples == 32000;
    return state;
}

/// The counter value of block `block` (blocks of 16 bytes from byte 0).
int counterValue(int block)
{
    // Block 0 holds 255, block 255 holds 0, and block 256 starts again at 255.
    return 255 - block % 256;
}

}  // namespace

class TestDemoData : public QObject {
    Q_OBJECT

private slots:
    void clearDaten_data();
    void clearDaten();
    void pattern_data();
    void pattern();
    void fourThousandSampleExample();
    void everySampleOfA32kDemoLiesInTheBuffer();
    void demoOffset_data();
    void demoOffset();
};

void TestDemoData::clearDaten_data()
{
    QTest::addColumn<int>("pufferGroesse");
    QTest::addColumn<int>("length");
    QTest::newRow("before the identification the buffer is one byte") << 0 << 1;
    QTest::newRow("4200 gives the indices 0 to 4200") << 4200 << 4201;
    QTest::newRow("16600 gives the indices 0 to 16600") << 16600 << 16601;
}

void TestDemoData::clearDaten()
{
    QFETCH(int, pufferGroesse);
    QFETCH(int, length);

    CaptureState state;
    state.capture.Puffer_Groesse = static_cast<int16_t>(pufferGroesse);
    // Longer than any expected length and filled with non-zero bytes, so a buffer merely shortened
    // or merely cleared fails.
    state.capture.Sample_Daten.assign(32768, 0xAA);
    Clear_Daten(state.capture);

    QCOMPARE(state.capture.Sample_Daten, std::vector<uint8_t>(static_cast<size_t>(length), 0));
}

void TestDemoData::pattern_data()
{
    QTest::addColumn<int>("pufferGroesse");
    QTest::addColumn<bool>("flag32k");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("blocks");
    QTest::addColumn<int>("lastValue");

    // 262 blocks fill 4192 bytes; the remaining 9 of the 4201 stay 0. The last block is number
    // 261, and 255 - 261 % 256 = 250.
    QTest::newRow("4200 bytes: 262 blocks, the last holds 250") << 4200 << false << 4201 << 262 << 250;
    // 8400 is exactly 525 blocks, yet only 524 are written: a block has to end below the buffer
    // size, and the last would end on it.
    QTest::newRow("8400 bytes: 524 blocks, the last holds 244") << 8400 << false << 8401 << 524 << 244;
    QTest::newRow("16600 bytes: 1037 blocks, the last holds 243") << 16600 << false << 16601 << 1037 << 243;
    // With the flag the length no longer follows the 16600. By the same rule 2047 blocks fill
    // 32752 bytes, and the last 16 stay 0.
    QTest::newRow("32k: 32768 bytes, the counter runs on to 2047 blocks") << 16600 << true << 32768 << 2047 << 1;
    QTest::newRow("before the identification no block is written") << 0 << false << 1 << 0 << 0;
    // The edge of that rule: a block ending at 16 is not below 16, but is below 17 in the next
    // row.
    QTest::newRow("16 bytes leave no room for a block") << 16 << false << 17 << 0 << 0;
    QTest::newRow("17 bytes take one block") << 17 << false << 18 << 1 << 255;
}

void TestDemoData::pattern()
{
    QFETCH(int, pufferGroesse);
    QFETCH(bool, flag32k);
    QFETCH(int, length);
    QFETCH(int, blocks);
    QFETCH(int, lastValue);

    CaptureState state;
    state.capture.Puffer_Groesse = static_cast<int16_t>(pufferGroesse);
    state.Flag_32k = flag32k;
    state.capture.Sample_Daten.assign(40000, 0xAA);
    Make_Pattern(state);

    QCOMPARE(int(state.capture.Sample_Daten.size()), length);
    for (int index = 0; index < length; ++index) {
        const int block = index / 16;
        // Bytes behind the last block must be 0, not the 0xAA from before.
        const int expected = block < blocks ? counterValue(block) : 0;
        // Compared by hand, so that a failure names the byte.
        if (state.capture.Sample_Daten[index] != expected)
            QFAIL(qPrintable(QStringLiteral("byte %1 is %2, not %3")
                                 .arg(index)
                                 .arg(state.capture.Sample_Daten[index])
                                 .arg(expected)));
    }
    // Ties counterValue itself to a number written in the table. Without blocks there is no last
    // one, and block -1 would give 256.
    if (blocks > 0)
        QCOMPARE(counterValue(blocks - 1), lastValue);
    // The flag is expected even when no block fitted.
    QVERIFY(state.capture.Flag_Daten);
}

void TestDemoData::fourThousandSampleExample()
{
    CaptureState state = identifiedState(4000);
    Make_Pattern(state);
    state.capture.Daten_Offset = demoDatenOffset(state.capture.Sample_Anzahl);

    const auto& bytes = state.capture.Sample_Daten;
    QCOMPARE(int(bytes[0]), 255);
    QCOMPARE(int(bytes[15]), 255);
    QCOMPARE(int(bytes[16]), 254);
    // Byte 4080 begins block 255, where the counter reaches 0; byte 4096 begins block 256 and
    // wraps to 255.
    QCOMPARE(int(bytes[4080]), 0);
    QCOMPARE(int(bytes[4095]), 0);
    QCOMPARE(int(bytes[4096]), 255);
    // The last byte of block 261; from 4192 on the buffer was only cleared.
    QCOMPARE(int(bytes[4191]), 250);
    QCOMPARE(int(bytes[4192]), 0);
    QCOMPARE(int(bytes[4200]), 0);
    QCOMPARE(int(state.capture.Daten_Offset), 20);
    // Sample 0 is byte 20, in block 1. Sample 11 is byte 31, the last of that block, and sample 12
    // is byte 32, the first of block 2.
    QCOMPARE(state.capture.sampleAt(0), std::optional<uint8_t>(254));
    QCOMPARE(state.capture.sampleAt(11), std::optional<uint8_t>(254));
    QCOMPARE(state.capture.sampleAt(12), std::optional<uint8_t>(253));
}

void TestDemoData::everySampleOfA32kDemoLiesInTheBuffer()
{
    CaptureState state = identifiedState(32000);
    Make_Pattern(state);
    state.capture.Daten_Offset = demoDatenOffset(state.capture.Sample_Anzahl);

    QCOMPARE(int(state.capture.Daten_Offset), 160);
    // The last sample is byte 160 + 31999 = 32159, still within the counter's 32752 bytes. A
    // buffer of 16601 bytes would end at sample 16440.
    for (int sample = 0; sample < state.capture.Sample_Anzahl; ++sample) {
        const int expected = counterValue((state.capture.Daten_Offset + sample) / 16);
        if (state.capture.sampleAt(sample) != std::optional<uint8_t>(expected))
            QFAIL(qPrintable(QStringLiteral("sample %1 does not carry the counter").arg(sample)));
    }
}

void TestDemoData::demoOffset_data()
{
    QTest::addColumn<int>("samples");
    QTest::addColumn<int>("offset");
    // The offset is the sample count divided by 200: 4000 / 200 = 20.
    QTest::newRow("4000 samples start at byte 20") << 4000 << 20;
    QTest::newRow("8000 samples start at byte 40") << 8000 << 40;
    QTest::newRow("16000 samples start at byte 80") << 16000 << 80;
    QTest::newRow("32000 samples start at byte 160") << 32000 << 160;
    QTest::newRow("no samples start at byte 0") << 0 << 0;
    // 100 / 200 = 0.5 and, in the next row, 300 / 200 = 1.5: halves go to the even neighbour, not
    // always up.
    QTest::newRow("a half rounds to the even 0") << 100 << 0;
    QTest::newRow("one and a half round to the even 2") << 300 << 2;
}

void TestDemoData::demoOffset()
{
    QFETCH(int, samples);
    QFETCH(int, offset);
    QCOMPARE(int(demoDatenOffset(static_cast<int16_t>(samples))), offset);
}

QTEST_GUILESS_MAIN(TestDemoData)
#include "tst_demodata.moc"
