/*
 * Checks findEdges, for one channel and for several in one pass, against hand-written edge lists
 * and against ReferenceMeasurement. The hand-written rows settle how a range treats edges and cut
 * pulses on a small fixed signal. Random and boundary signals then compare longer captures with
 * the sample-by-sample loops, including buffers that hold fewer samples than the capture claims.
 */
#include "ReferenceMeasurement.h"
#include "Waveforms.h"
#include "analysis/ChannelEdges.h"

#include <QTest>

#include <random>

// Lets QTest::addColumn and QFETCH carry these types in the row tables.
Q_DECLARE_METATYPE(std::vector<int>)
Q_DECLARE_METATYPE(std::vector<Pulse>)

namespace {

/// Channel 3 of 40 samples: low 0-9, high 10-19, low 20-24, high 25-39.
Capture fixture()
{
    // The runs add up to edges at 10 (rising), 20 (falling) and 25 (rising), the numbers that the
    // rows below build on.
    return captureOf(3, runsOf({10, 10, 5, 15}, false), 20);
}

}  // namespace

/// Which edges and pulses a range holds.
class TestChannelEdges : public QObject {
    Q_OBJECT

private slots:
    void rangeEdgesAndPulses_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<std::vector<int>>("edges");
        QTest::addColumn<bool>("firstRising");
        QTest::addColumn<std::vector<Pulse>>("pulses");

        // Pulses are start, length and level. The low run before 10 and the high run from 25 each
        // have one edge only, so neither counts as a pulse.
        QTest::newRow("the whole capture: the runs at both ends are cut")
            << 0 << 39 << std::vector<int>{10, 20, 25} << true << std::vector<Pulse>{{10, 10, true}, {20, 5, false}};
        QTest::newRow("an edge on the range's first sample counts")
            << 10 << 39 << std::vector<int>{10, 20, 25} << true << std::vector<Pulse>{{10, 10, true}, {20, 5, false}};
        // `to` is inclusive: with 24 instead of 25 the closing edge and the low pulse would be
        // lost.
        QTest::newRow("markers on two rising edges hold one full period")
            << 10 << 25 << std::vector<int>{10, 20, 25} << true << std::vector<Pulse>{{10, 10, true}, {20, 5, false}};
        // The edge at 10 lies outside now, so the first edge found is the falling one at 20 and
        // firstRising turns false.
        QTest::newRow("a range one sample after an edge cuts its pulse")
            << 11 << 39 << std::vector<int>{20, 25} << false << std::vector<Pulse>{{20, 5, false}};
        QTest::newRow("a range ending before an edge cuts the pulse before it")
            << 0 << 24 << std::vector<int>{10, 20} << true << std::vector<Pulse>{{10, 10, true}};
        QTest::newRow("a range inside one pulse has no edge")
            << 12 << 18 << std::vector<int>{} << false << std::vector<Pulse>{};
        // Sample 20 is compared with sample 19, which lies outside the range, so even a range of
        // one sample can hold an edge.
        QTest::newRow("a single sample on an edge")
            << 20 << 20 << std::vector<int>{20} << false << std::vector<Pulse>{};
        QTest::newRow("a range beyond both ends is clamped") << -100 << 1000 << std::vector<int>{10, 20, 25} << true
                                                             << std::vector<Pulse>{{10, 10, true}, {20, 5, false}};
        // Clamping moves only the end, to 39, which leaves 40 to 39, a range without samples.
        QTest::newRow("a range wholly after the capture is empty")
            << 40 << 100 << std::vector<int>{} << false << std::vector<Pulse>{};
        QTest::newRow("a range wholly before the capture is empty")
            << -50 << -1 << std::vector<int>{} << false << std::vector<Pulse>{};
        QTest::newRow("from after to is empty") << 30 << 5 << std::vector<int>{} << false << std::vector<Pulse>{};
    }

    void rangeEdgesAndPulses()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(std::vector<int>, edges);
        QFETCH(bool, firstRising);
        QFETCH(std::vector<Pulse>, pulses);

        const ChannelEdges found = findEdges(fixture(), 3, {from, to});
        QCOMPARE(found.channel, 3);
        QCOMPARE(found.edges, edges);
        // Without an edge there is no first direction, so the flag is left unchecked in that case.
        if (!edges.empty())
            QCOMPARE(found.firstRising, firstRising);
        QCOMPARE(found.pulses(), pulses);
        // Edges alternate in direction, so the two counts must add up to the length of the list.
        QCOMPARE(found.risingCount() + found.fallingCount(), int(edges.size()));
        const ReferenceMeasurement reference(fixture(), 3, from, to);
        QCOMPARE(found.risingCount(), reference.rising);
        QCOMPARE(found.fallingCount(), reference.falling);
    }

    /// Other channels change at other samples and leave channel 3's edges alone.
    void otherChannelsDoNotAddEdges()
    {
        Capture capture = fixture();
        // 0xF7 is every bit except bit 3. Setting it on odd samples makes the other seven channels
        // change at each sample while channel 3 keeps its runs.
        for (size_t i = 0; i < capture.Sample_Daten.size(); ++i)
            capture.Sample_Daten[i] |= uint8_t(i % 2 ? 0xF7 : 0x00);
        QCOMPARE(findEdges(capture, 3, {0, 39}).edges, (std::vector<int>{10, 20, 25}));
    }

    /// Samples the buffer lacks read low, as the view draws them.
    void missingSamplesReadLow_data()
    {
        QTest::addColumn<int>("offset");
        QTest::newRow("buffer starts before sample 0") << 5;
        QTest::newRow("buffer starts after sample 0") << -7;
        QTest::newRow("buffer ends early") << 0;
    }

    void missingSamplesReadLow()
    {
        QFETCH(int, offset);
        // All bytes are 0xFF, so edges come only from where the buffer starts or ends. Offset 5
        // gives a falling edge at 295, offset -7 a rising one at 7 and a falling one at 307,
        // offset 0 a falling one at 300.
        Capture capture = captureOf(std::vector<uint8_t>(300, 0xFF), 12.5);
        capture.Daten_Offset = offset;
        capture.Sample_Anzahl = 320;  // the last samples are never in the buffer
        for (int channel = 0; channel < 8; ++channel) {
            const ChannelEdges found = findEdges(capture, channel, SampleRange::whole(capture));
            QCOMPARE(found.edges, ReferenceMeasurement(capture, channel, 0, 319).edges);
            // Two empty lists would compare equal above and prove nothing.
            QVERIFY(!found.edges.empty());
        }
    }

    /// One pass over all channels finds what a pass per channel finds, in the
    /// order the channels were asked for, twice when asked twice.
    void allChannelsInOnePass_data()
    {
        QTest::addColumn<int>("samples");
        for (const int samples : ModuleSampleCounts)
            QTest::addRow("%d random samples", samples) << samples;
    }

    void allChannelsInOnePass()
    {
        QFETCH(int, samples);
        // Seeding with the sample count gives the same bytes on each run, so a failure can be
        // repeated.
        std::mt19937 random(samples);
        std::vector<uint8_t> bytes(static_cast<size_t>(samples));
        for (uint8_t& byte : bytes)
            byte = static_cast<uint8_t>(random());
        const Capture capture = captureOf(bytes, 20);
        // Out of order and with channel 3 twice, so results have to follow the request and not the
        // channel number.
        const std::vector<int> channels{7, 0, 3, 3, 5, 1, 6, 2, 4};
        // For 4000 samples this is 571 to 3200, a range that starts away from a multiple of eight.
        const SampleRange range{samples / 7, samples - samples / 5};
        const std::vector<ChannelEdges> found = findEdges(capture, channels, range);
        QCOMPARE(found.size(), channels.size());
        for (size_t k = 0; k < channels.size(); ++k) {
            QCOMPARE(found[k].channel, channels[k]);
            QCOMPARE(found[k].edges, ReferenceMeasurement(capture, channels[k], range.from, range.to).edges);
            QCOMPARE(found[k].firstRising, findEdges(capture, channels[k], range).firstRising);
        }
    }

    /// Edges on either side of a word's or a block's boundary, captures of a
    /// few samples and ranges that begin or end in the middle of a word: all
    /// found where the plain pass finds them.
    void wordAndBlockBoundaries_data() { addBoundaryRows(); }

    void wordAndBlockBoundaries()
    {
        const auto [capture, from, to] = fetchBoundaryCase(20);
        const std::vector<int> channels{0, 1, 2, 3, 4, 5, 6, 7};
        const std::vector<ChannelEdges> found = findEdges(capture, channels, SampleRange{from, to});
        for (const int channel : channels) {
            const ReferenceMeasurement reference(capture, channel, from, to);
            // The list asks for 0 to 7 in order, so the channel number is also the index of its
            // result.
            QCOMPARE(found[size_t(channel)].edges, reference.edges);
            QCOMPARE(findEdges(capture, channel, SampleRange{from, to}).edges, reference.edges);
            // The level at an edge is the level after it, so a high sample there means that the
            // first edge rises.
            if (!reference.edges.empty())
                QCOMPARE(found[size_t(channel)].firstRising,
                         (capture.shownSample(reference.edges.front()) >> channel & 1) == 1);
        }
    }

    /// A buffer that ends within a block: the samples after it read low.
    void bufferEndingWithinABlock()
    {
        Capture capture = captureOf(boundarySamples(BoundarySignal::LongRuns, 4100), 20);
        capture.Sample_Anzahl = 5000;
        // The 4100 bytes end at shown sample 4069, because sample 0 reads byte 30. Samples 4070 to
        // 4999 have to read low, and the change falls short of sample 4096.
        capture.Daten_Offset = 30;
        for (const int channel : {0, 3, 7}) {
            const ChannelEdges found = findEdges(capture, channel, SampleRange::whole(capture));
            QCOMPARE(found.edges, ReferenceMeasurement(capture, channel, 0, 4999).edges);
        }
    }

    void channelOutsideTheByteHasNoEdges()
    {
        const Capture capture = captureOf(std::vector<uint8_t>{0, 0xFF, 0, 0xFF}, 20);
        // A channel number outside 0 to 7 still takes its place in the result, with an empty edge
        // list, so the result for channel 2 stays at index 2.
        const std::vector<ChannelEdges> found = findEdges(capture, {-1, 8, 2}, SampleRange::whole(capture));
        QVERIFY(found[0].edges.empty());
        QVERIFY(found[1].edges.empty());
        QCOMPARE(found[2].edges, (std::vector<int>{1, 2, 3}));
    }
};

QTEST_APPLESS_MAIN(TestChannelEdges)
#include "tst_channeledges.moc"
