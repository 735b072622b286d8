// Where the glitch marks go on the trace area, and the range the measurement
// window measures.
#include "Waveforms.h"

#include "analysis/GlitchMarks.h"
#include "analysis/MeasuredRange.h"
#include "view/TraceMapping.h"
#include "view/ViewState.h"

#include <QTest>

// Each check runs once for every row added by the slot of the same name ending in _data, and
// QFETCH reads that row's columns by name. Expected pixels are worked out through SurfaceScale and
// TraceMapping instead of being written as numbers, so the same checks serve several window sizes
// and zooms.
class TestGlitchMarks : public QObject {
    Q_OBJECT
private slots:
    void marksLieBetweenTheTraces_data()
    {
        QTest::addColumn<int>("pixelHeight");
        // With 25 pixels as one pixel per unit, 401 pixels give 16.04 per unit, so this row
        // depends on how fractions are rounded.
        QTest::newRow("the trace area, 401 pixels") << 401;
        QTest::newRow("one pixel per unit") << 25;
        QTest::newRow("two pixels per unit") << 50;
        QTest::newRow("a tall area") << 1000;
    }
    void marksLieBetweenTheTraces()
    {
        QFETCH(int, pixelHeight);
        const SurfaceScale scale{1000, TraceMapping::Height, 800, pixelHeight};
        for (int k = 0; k < 8; ++k) {
            // Rows count downwards. The mark of channel k must end strictly above that channel's
            // high line and start strictly below the low line of channel k + 1, which is drawn
            // above it; sharing a row with either trace fails.
            const MarkRows rows = glitchMarkRows(k, scale);
            QVERIFY(rows.top <= rows.bottom);
            QVERIFY2(rows.bottom < scale.rowOf(TraceMapping::highY(k)), qPrintable(QString::number(k)));
            QVERIFY(rows.top >= 0);
            // Channel 7 has no trace above it, so only the top of the area bounds its mark.
            if (k < 7)
                QVERIFY2(rows.top > scale.rowOf(TraceMapping::lowY(k + 1)), qPrintable(QString::number(k)));
        }
    }

    void marksCoverTheirSamples_data()
    {
        QTest::addColumn<int>("samples");
        QTest::addColumn<int>("zoom");
        QTest::addColumn<int>("pixelWidth");
        QTest::newRow("32000 samples at zoom 1 on 900 pixels") << 32000 << 1 << 900;
        QTest::newRow("4000 samples at zoom 1 on 900 pixels") << 4000 << 1 << 900;
        QTest::newRow("4000 samples at zoom 64 on 900 pixels") << 4000 << 64 << 900;
        QTest::newRow("8000 samples at zoom 128 on 333 pixels") << 8000 << 128 << 333;
    }
    void marksCoverTheirSamples()
    {
        QFETCH(int, samples);
        QFETCH(int, zoom);
        QFETCH(int, pixelWidth);
        const Capture capture = captureOf(std::vector<uint8_t>(size_t(samples)), 12.5);
        ViewState view;
        view.Zoom = int16_t(zoom);
        // Half of the largest count used here, 16000, still fits into int16_t.
        view.Anzeige_Pos = int16_t(samples / 2);
        const TraceMapping mapping = TraceMapping::of(capture, view);
        const SurfaceScale scale{double(mapping.width()), TraceMapping::Height, pixelWidth, 401};
        const int middle = samples / 2;
        // Each entry gives the channel, the first and the last sample, with the last one included.
        // Only the entries of channels 3 and 7 may leave a run, and the runs keep the order of
        // this list.
        const GlitchList glitches{{{0, mapping.W - 5, mapping.W - 2},  // before the window: no mark
                                   {3, middle, middle},
                                   {7, middle + 1, middle + 2},
                                   {5, middle, middle}}};
        ChannelSelection shown{true, true, true, true, true, false, true, true};
        const PixelRuns marks = glitchMarkPixels(glitches, capture, view, shown, scale);
        QCOMPARE(marks.runs.size(), size_t(2));  // channel 5 is hidden
        for (const PixelRun& run : marks.runs) {
            QVERIFY(run.length >= 1);
            // A run refers to its pixels by offset and length in the shared pixel buffer.
            for (size_t p = run.offset; p < run.offset + size_t(run.length); ++p)
                QCOMPARE(marks.pixels[p], GlitchMarkPixel);
        }
        const auto column = [&](int sample) { return int(scale.columnOf(mapping.xOf(sample))); };
        QCOMPARE(marks.runs[0].left, column(middle));
        QCOMPARE(marks.runs[0].top, glitchMarkRows(3, scale).top);
        QCOMPARE(marks.runs[1].left, column(middle + 1));
        // The last sample is middle + 2, so the mark ends where middle + 3 begins. If both samples
        // fall into one column that width would be 0, and the mark still gets one pixel.
        QCOMPARE(marks.runs[1].left + marks.runs[1].length, std::max(column(middle + 3), column(middle + 1) + 1));
    }

    void rangeIsBetweenBothMarkers_data()
    {
        QTest::addColumn<int>("marker1");
        QTest::addColumn<int>("marker2");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<bool>("between");
        QTest::newRow("no marker: the whole capture") << 0 << 0 << 0 << 3999 << false;
        QTest::newRow("marker 1 alone: the whole capture") << 1200 << 0 << 0 << 3999 << false;
        QTest::newRow("marker 2 alone: the whole capture") << 0 << 1200 << 0 << 3999 << false;
        QTest::newRow("both, in order") << 100 << 2500 << 100 << 2500 << true;
        QTest::newRow("both, marker 2 first") << 3000 << 7 << 7 << 3000 << true;
        // Position 0 counts as no marker, and a single marker measures everything. Of two markers
        // the lower becomes the start, and 4100 is pulled back to the last sample, 3999.
        QTest::newRow("both, one beyond the capture") << 3000 << 4100 << 3000 << 3999 << true;
    }
    void rangeIsBetweenBothMarkers()
    {
        QFETCH(int, marker1);
        QFETCH(int, marker2);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(bool, between);
        const Capture capture = captureOf(std::vector<uint8_t>(4000), 12.5);
        ViewState view;
        view.Marker1_Pos = int16_t(marker1);
        view.Marker2_Pos = int16_t(marker2);
        const MeasuredRange range = measuredRange(capture, view);
        // The outer parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(range.samples, (SampleRange{from, to}));
        QCOMPARE(range.betweenMarkers, between);
    }
};

QTEST_MAIN(TestGlitchMarks)
#include "tst_glitchmarks.moc"
