/*
 * Checks the lines traceSegments() returns for a range of samples, as coordinates and colours,
 * without drawing them. The tests build a capture from a few bytes, ask for a range, and either
 * compare the result with lines made by level() and edge() or examine its lines one by one.
 * Comparing whole vectors fixes the order as well: sample by sample, channel 0 first, and a
 * channel's edge before its level.
 */
#include "ViewedCapture.h"
#include "view/TraceSegments.h"

#include <QTest>

#include <algorithm>
#include <vector>

using Bytes = std::vector<uint8_t>;
using Segments = std::vector<TraceSegment>;
// addColumn() and QFETCH pass the values through QVariant, which needs these types registered as
// metatypes.
Q_DECLARE_METATYPE(Bytes)
Q_DECLARE_METATYPE(Segments)
Q_DECLARE_METATYPE(ChannelSelection)

/// Shows the lines in a failed comparison.
char* toString(const Segments& segments)
{
    QString text;
    for (const TraceSegment& s : segments)
        text += QStringLiteral("(%1,%2)-(%3,%4) %5; ")
                    .arg(s.x1)
                    .arg(s.y1)
                    .arg(s.x2)
                    .arg(s.y2)
                    .arg(uint32_t(s.colour), 6, 16, QLatin1Char('0'));
    // Qt Test frees the returned text with delete[], so it must be a copy from qstrdup(), not a
    // pointer into the local string.
    return qstrdup(qPrintable(text));
}

namespace {

constexpr ChannelSelection AllChannels{true, true, true, true, true, true, true, true};
constexpr ChannelSelection OnlyChannel0{true, false, false, false, false, false, false, false};

/// A 4000-sample capture whose buffer holds `bytes` from index 0, viewed at
/// zoom 1 from W = 0.
ViewedCapture captureOf(Bytes bytes)
{
    ViewedCapture state;
    state.capture.Sample_Anzahl = 4000;
    state.view.Zoom = 1;
    // With 4000 samples shown, W = 1999 - 2000 + 1 = 0, so x in the expected lines equals the
    // sample index.
    state.view.Anzeige_Pos = 1999;
    state.capture.Sample_Daten = std::move(bytes);
    return state;
}

/// A buffer of pseudo-random bytes whose channels hold their level for runs
/// of 1 to 16 samples.
Bytes busyBytes(size_t count)
{
    Bytes bytes(count);
    uint32_t seed = 12345;
    uint8_t value = 0;
    for (size_t i = 0; i < count; ++i) {
        // Unsigned arithmetic wraps modulo 2^32, and the fixed seed gives the same bytes on every
        // run.
        seed = seed * 1103515245u + 12345u;
        // Flips one channel in about a quarter of the samples, so neighbouring bytes differ in at
        // most one bit.
        if ((seed >> 16) % 4 == 0)
            value ^= uint8_t(1u << ((seed >> 20) % 8));
        bytes[i] = value;
    }
    return bytes;
}

// The line ends at x + 1, where the next sample's level begins, so the trace has no gaps.
TraceSegment level(int x, int y, ViewColour colour)
{
    return {x, y, x + 1, y, colour};
}

TraceSegment edge(int x, int channel, ViewColour colour)
{
    // Runs from the low to the high y for falling edges too, so only the colour tells the
    // direction. Channel 3, for example, goes from 14 to 13.
    return {x, 23 - 3 * channel, x, 22 - 3 * channel, colour};
}

}  // namespace

/// The lines that draw the traces of a range of samples.
class TestTraceSegments : public QObject {
    Q_OBJECT

private slots:
    void segmentsOfSmallRanges_data()
    {
        QTest::addColumn<Bytes>("bytes");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<Segments>("expected");

        constexpr auto Y = ViewColour::Yellow;
        constexpr auto Wh = ViewColour::White;
        Bytes risingAt10(20, 0);
        std::fill(risingAt10.begin() + 10, risingAt10.end(), 1);
        QTest::newRow("a rising edge at 10 joins the white and the yellow level")
            << risingAt10 << 9 << 10 << Segments{level(9, 23, Wh), edge(10, 0, Y), level(10, 22, Y)};
        // An edge takes the colour of the level it leads to: white for low, yellow for high.
        QTest::newRow("a falling edge is white")
            << Bytes{1, 1, 0} << 1 << 2 << Segments{level(1, 22, Y), edge(2, 0, Wh), level(2, 23, Wh)};
        QTest::newRow("the first sample of a range gets no edge")
            << risingAt10 << 10 << 11 << Segments{level(10, 22, Y), level(11, 22, Y)};
        // Bytes exist for samples 0 and 1 only. Samples -2, -1, 2 and 3 count as low, which gives
        // a rising edge at 0 and a falling one at 2.
        QTest::newRow("samples outside the buffer are drawn low")
            << Bytes{1, 1} << -2 << 3
            << Segments{level(-2, 23, Wh), level(-1, 23, Wh), edge(0, 0, Y),    level(0, 22, Y),
                        level(1, 22, Y),   edge(2, 0, Wh),    level(2, 23, Wh), level(3, 23, Wh)};
        QTest::newRow("a range ending before it starts draws nothing") << risingAt10 << 10 << 9 << Segments{};
    }
    void segmentsOfSmallRanges()
    {
        QFETCH(Bytes, bytes);
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(Segments, expected);
        const ViewedCapture state = captureOf(bytes);

        QCOMPARE(traceSegments(state.capture, state.view, OnlyChannel0, first, last), expected);
    }

    void byte0x80DrawsChannel7HighAndTheOthersLow()
    {
        const ViewedCapture state = captureOf(Bytes(10, 0x80));

        const auto segments = traceSegments(state.capture, state.view, AllChannels, 0, 2);

        Segments expected;
        for (int x = 0; x <= 2; ++x) {
            // The low rows 23 - 3 * k of channels 0 to 6; channel 7 is high at 22 - 21 = 1. The
            // byte never changes, so no edges are expected.
            for (int y : {23, 20, 17, 14, 11, 8, 5})
                expected.push_back(level(x, y, ViewColour::White));
            expected.push_back(level(x, 1, ViewColour::Yellow));
        }
        QCOMPARE(segments, expected);
    }

    void oneSampleDrawsOneLevelPerChannelAndNoEdge()
    {
        // Both neighbours of sample 1 differ from it in all eight bits, so a look outside the
        // range would show up as vertical lines.
        const ViewedCapture state = captureOf({0xFF, 0x00, 0xFF});

        const auto segments = traceSegments(state.capture, state.view, AllChannels, 1, 1);

        QCOMPARE(segments.size(), size_t(8));
        for (const TraceSegment& s : segments) {
            QCOMPARE(s.y1, s.y2);
            QVERIFY(s.colour == ViewColour::White);
        }
    }

    void aHiddenChannelLeavesItsRowBlack()
    {
        const ViewedCapture state = captureOf(busyBytes(200));
        ChannelSelection shown = AllChannels;
        shown[3] = false;

        const auto segments = traceSegments(state.capture, state.view, shown, 0, 199);

        std::array<int, 8> linesPerRow{};
        // Channel k uses y 22 - 3k and 23 - 3k, and both divide to row 7 - k. Channel 3 has 13 and
        // 14, hence row 4.
        for (const TraceSegment& s : segments)
            ++linesPerRow[std::min(s.y1, s.y2) / 3];
        QCOMPARE(linesPerRow[7 - 3], 0);
        // Each shown channel has 200 levels, one per sample; edges can only add to that.
        for (int row : {0, 1, 2, 3, 5, 6, 7})
            QVERIFY2(linesPerRow[row] >= 200, qPrintable(QStringLiteral("row %1 is not drawn").arg(row)));
    }

    void positionsCountFromTheWindowStartOfTheView()
    {
        ViewedCapture state = captureOf(Bytes(4000, 0));
        state.view.Zoom = 8;
        // The start is 2000 - 250 + 1 = 1751, so sample 1800 must appear at x = 1800 - 1751 = 49.
        state.view.Anzeige_Pos = 2000;  // b = 500, W = 1751

        const auto segments = traceSegments(state.capture, state.view, OnlyChannel0, 1800, 1800);

        QCOMPARE(segments, Segments{level(49, 23, ViewColour::White)});
    }
};

QTEST_GUILESS_MAIN(TestTraceSegments)
#include "tst_tracesegments.moc"
