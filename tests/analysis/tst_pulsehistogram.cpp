/*
 * Builds captures from lists of run lengths, sorts their pulses into histogram bars and checks the
 * bars against pulses found separately by referenceSpans. Fixed waves pin the bar width and count,
 * random waves check the general rules at every memory size, and checkBars holds what both have in
 * common. The remaining checks cover a capture without whole pulses, a limited range, stepping
 * from pulse to pulse within a bar, and the unit of the time axis.
 */
#include "ReferenceMeasurement.h"
#include "Waveforms.h"
#include "analysis/PulseHistogram.h"

#include <QTest>

#include <cmath>
#include <random>

// Lets QTest carry these types as data columns.
Q_DECLARE_METATYPE(PulseKind)
Q_DECLARE_METATYPE(std::vector<int>)

namespace {

/// The pulses (or periods) of `kind` on the channel, found here sample by
/// sample: first and last sample of each, in order.
std::vector<PulseSpan> referenceSpans(const Capture& capture, int channel, PulseKind kind)
{
    // Each entry of edges is the first sample of a new level, so a pulse runs from one edge to the
    // sample before the next.
    const ReferenceMeasurement reference(capture, channel, 0, capture.Sample_Anzahl - 1);
    const auto level = [&](int i) { return (capture.shownSample(i) >> channel & 1) == 1; };
    std::vector<PulseSpan> spans;
    const std::vector<int>& edges = reference.edges;
    // A pulse needs an edge at both ends, so the runs cut off by the start or end of the capture
    // never appear. Writing k + 1 < size also keeps an empty list from wrapping around, as size -
    // 1 would.
    for (size_t k = 0; k + 1 < edges.size(); ++k) {
        const bool high = level(edges[k]);
        if (kind == PulseKind::High && high)
            spans.push_back({edges[k], edges[k + 1] - 1});
        if (kind == PulseKind::Low && !high)
            spans.push_back({edges[k], edges[k + 1] - 1});
        // A period runs from a rising edge to the sample before the next rising edge, two edges
        // further on. For runs 3, 10, 30, 10 the first one covers samples 3 to 42.
        if (kind == PulseKind::Period && high && k + 2 < edges.size())
            spans.push_back({edges[k], edges[k + 2] - 1});
    }
    return spans;
}

}  // namespace

/// The bars of pulse widths and the pulses behind each.
class TestPulseHistogram : public QObject {
    Q_OBJECT

private slots:
    /// Every pulse lies in exactly one bar, the one its width belongs to, and
    /// the bars keep their pulses in the order of the capture.
    void everyPulseInItsBar_data()
    {
        QTest::addColumn<std::vector<int>>("runs");
        QTest::addColumn<PulseKind>("kind");
        QTest::addColumn<int>("binWidth");
        QTest::addColumn<int>("bins");

        // The runs start low, so the high pulses are 3-12, 43-52 and 83-92. The last run, 123-132,
        // reaches the end of the capture and is left out. Three equal widths need a single bar.
        QTest::newRow("a square wave's high pulses: one bar")
            << std::vector<int>{3, 10, 30, 10, 30, 10, 30, 10} << PulseKind::High << 1 << 1;
        QTest::newRow("its low pulses: one bar")
            << std::vector<int>{3, 10, 30, 10, 30, 10, 30, 10} << PulseKind::Low << 1 << 1;
        QTest::newRow("its periods") << std::vector<int>{3, 10, 30, 10, 30, 10, 30, 10} << PulseKind::Period << 1 << 1;
        // 9 pulses: three bars wanted, widths 4 to 6 take one each.
        QTest::newRow("close widths: one bar a width")
            << std::vector<int>{1, 4, 1, 5, 1, 6, 1, 4, 1, 5, 1, 6, 1, 4, 1, 5, 1, 6, 1} << PulseKind::High << 1 << 3;
        // 4 pulses of 10 to 40 samples: two bars of 16 samples.
        QTest::newRow("spread widths share bars")
            << std::vector<int>{5, 10, 1, 20, 1, 30, 1, 40, 5} << PulseKind::High << 16 << 2;
    }

    void everyPulseInItsBar()
    {
        QFETCH(std::vector<int>, runs);
        QFETCH(PulseKind, kind);
        QFETCH(int, binWidth);
        QFETCH(int, bins);
        const Capture capture = captureOf(4, runsOf(runs, false), 20);
        const PulseHistogram histogram = pulseHistogram(capture, 4, kind, SampleRange::whole(capture));
        QCOMPARE(histogram.kind, kind);
        // The bar width is the spread of widths divided among the wanted bars, rounded up. Widths
        // 10 to 40 are 31 values; for two bars that is 15.5, so 16, giving bars 10-25 and 26-41.
        QCOMPARE(histogram.binWidth, binWidth);
        QCOMPARE(int(histogram.bins.size()), bins);
        checkBars(histogram, referenceSpans(capture, 4, kind));
    }

    /// Many widely spread widths: at most MaxHistogramBins bars, the square
    /// root of the count when fewer, over random waves of every memory size.
    void barCount_data()
    {
        QTest::addColumn<int>("samples");
        QTest::addColumn<int>("longest");
        QTest::addColumn<PulseKind>("kind");
        int row = 0;
        for (const int samples : ModuleSampleCounts) {
            for (const int longest : {3, 50, 2000}) {
                // Three lengths and three kinds advance together, so each length meets the same
                // kind at every memory size: 3 with kind 0, 50 with kind 1, 2000 with kind 2.
                const auto kind = PulseKind(row++ % 3);
                QTest::addRow("%d samples, runs of 1 to %d, kind %d", samples, longest, int(kind))
                    << samples << longest << kind;
            }
        }
    }

    void barCount()
    {
        QFETCH(int, samples);
        QFETCH(int, longest);
        QFETCH(PulseKind, kind);
        // The seed depends only on the row, and mt19937 with a plain remainder gives the same runs
        // on every platform, so a failing row can be repeated.
        std::mt19937 random(samples + longest);
        std::vector<int> runs;
        for (int total = 0; total < samples; total += runs.back())
            runs.push_back(int(random() % unsigned(longest)) + 1);
        Levels levels = runsOf(runs, false);
        // The last run may reach past the wanted size; cut it off so that the capture has exactly
        // that many samples.
        levels.resize(size_t(samples));
        const Capture capture = captureOf(0, levels, 12.5);
        const std::vector<PulseSpan> spans = referenceSpans(capture, 0, kind);
        const PulseHistogram histogram = pulseHistogram(capture, 0, kind, SampleRange::whole(capture));
        // The code below reads the first span and the first bar, so stop here if there is none.
        QVERIFY(!spans.empty());

        int shortest = spans.front().width();
        int widest = shortest;
        for (const PulseSpan& span : spans) {
            shortest = std::min(shortest, span.width());
            widest = std::max(widest, span.width());
        }
        // The square root is rounded up: 10 pulses want 4 bars. Since the bar width is rounded up
        // to whole samples, there may be fewer bars than wanted but not more.
        const int wanted = std::min(int(std::ceil(std::sqrt(double(spans.size())))), MaxHistogramBins);
        QVERIFY(int(histogram.bins.size()) <= wanted);
        QCOMPARE(histogram.bins.front().lowest, shortest);
        QVERIFY(histogram.bins.back().highest >= widest);
        // The bar before the last must end below the widest pulse, so there is no surplus bar at
        // the end.
        QVERIFY(histogram.bins.back().highest - histogram.binWidth < widest);
        // When there are no more different widths than wanted bars, each width gets its own bar.
        if (widest - shortest < wanted)
            QCOMPARE(histogram.binWidth, 1);
        checkBars(histogram, spans);
    }

    void noPulseNoBar()
    {
        // A single edge at sample 100: both runs touch an end of the capture, so neither is a
        // whole pulse.
        const Capture capture = captureOf(2, runsOf({100, 100}, false), 20);
        for (const PulseKind kind : {PulseKind::High, PulseKind::Low, PulseKind::Period}) {
            const PulseHistogram histogram = pulseHistogram(capture, 2, kind, SampleRange::whole(capture));
            QVERIFY(histogram.bins.empty());
            QCOMPARE(histogram.pulseCount(), 0);
            QVERIFY(!histogram.timeAxis());
        }
    }

    /// A range cuts the pulses at its ends off the histogram.
    void rangeCutsPulses()
    {
        // High pulses at 10-19, 40-59, 80-109.
        const Capture capture = captureOf(1, runsOf({10, 10, 20, 20, 20, 30, 30}, false), 20);
        // The range starts inside the first pulse and ends inside the third. Neither is counted in
        // part, which leaves 40-59.
        const PulseHistogram histogram = pulseHistogram(capture, 1, PulseKind::High, {15, 100});
        QCOMPARE(histogram.pulseCount(), 1);
        QCOMPARE(histogram.bins.front().pulses.front(), (PulseSpan{40, 59}));
    }

    /// A click on a bar goes to its first pulse; a key steps on to the next
    /// one of the bar and back.
    void stepThroughABar()
    {
        // High pulses of 2 samples at 10, 30, 50; of 5 at 20 and 40.
        const Capture capture = captureOf(3, runsOf({10, 2, 8, 5, 5, 2, 8, 5, 5, 2, 8}, false), 20);
        const PulseHistogram histogram = pulseHistogram(capture, 3, PulseKind::High, SampleRange::whole(capture));
        // Five pulses: three bars wanted, so the widths 2 to 5 share bars of 2.
        QCOMPARE(histogram.binWidth, 2);
        const HistogramBin& narrow = histogram.bins.front();
        QCOMPARE(narrow.lowest, 2);
        QCOMPARE(narrow.highest, 3);
        QCOMPARE(narrow.pulses, (std::vector<PulseSpan>{{10, 11}, {30, 31}, {50, 51}}));
        // Both directions compare only the first sample of a pulse, strictly. So 30 steps on to
        // 50, and 31, though still inside the pulse at 30, steps back to 30. At either end there
        // is no result and no wrapping around.
        QCOMPARE(narrow.nextAfter(10), (PulseSpan{30, 31}));
        QCOMPARE(narrow.nextAfter(29), (PulseSpan{30, 31}));
        QCOMPARE(narrow.nextAfter(30), (PulseSpan{50, 51}));
        QVERIFY(!narrow.nextAfter(50));
        QCOMPARE(narrow.previousBefore(50), (PulseSpan{30, 31}));
        QCOMPARE(narrow.previousBefore(31), (PulseSpan{30, 31}));
        QVERIFY(!narrow.previousBefore(10));
        QCOMPARE(histogram.bins.back().pulses, (std::vector<PulseSpan>{{20, 24}, {40, 44}}));
    }

    /// The axis takes the readouts' unit of the longest width, at every sample
    /// time of both modules.
    void timeAxis_data()
    {
        QTest::addColumn<double>("samplePeriodNs");
        for (const double samplePeriodNs : allSamplePeriodsNs())
            QTest::addRow("%g ns", samplePeriodNs) << samplePeriodNs;
    }

    void timeAxis()
    {
        QFETCH(double, samplePeriodNs);
        // High pulses of 40 to 87 samples.
        const Capture capture = captureOf(0, runsOf({3, 40, 3, 87, 3, 60, 3}, false), samplePeriodNs);
        const PulseHistogram histogram = pulseHistogram(capture, 0, PulseKind::High, SampleRange::whole(capture));
        const std::optional<TimeAxis> axis = histogram.timeAxis();
        QVERIFY(axis);
        // The unit follows the upper end of the last bar. At 12.5 ns the 87 samples already make
        // 1087.5 ns, so the axis is in µs with 0.0125 units per sample. Exactly 1000 of a unit
        // would still keep it.
        const double longestNs = histogram.bins.back().highest * samplePeriodNs;
        const auto [unit, nsPerUnit] = longestNs > 1e9   ? std::pair{QStringLiteral("s"), 1e9}
                                       : longestNs > 1e6 ? std::pair{QStringLiteral("ms"), 1e6}
                                       : longestNs > 1e3 ? std::pair{QStringLiteral("\u00B5s"), 1e3}
                                                         : std::pair{QStringLiteral("ns"), 1.0};
        QCOMPARE(axis->unit, unit);
        QCOMPARE(axis->unitsPerSample, samplePeriodNs / nsPerUnit);
        QCOMPARE(histogram.samplePeriodNs, samplePeriodNs);
    }

    void noTimeAxisWithoutSamplePeriod()
    {
        // A period of 0 means unknown; the pulses could be counted, but their widths have no time
        // to show.
        const Capture capture = captureOf(0, runsOf({3, 40, 3, 87, 3}, false), 0);
        QVERIFY(!pulseHistogram(capture, 0, PulseKind::High, SampleRange::whole(capture)).timeAxis());
    }

private:
    // Checks that the bars are equally wide, follow each other without a gap, and hold exactly the
    // given spans. A failing macro returns only from this function, not from the caller, so
    // callers run it as their last step.
    static void checkBars(const PulseHistogram& histogram, const std::vector<PulseSpan>& spans)
    {
        QCOMPARE(histogram.pulseCount(), int(spans.size()));
        std::vector<PulseSpan> placed;
        for (size_t b = 0; b < histogram.bins.size(); ++b) {
            const HistogramBin& bin = histogram.bins[b];
            QCOMPARE(bin.highest - bin.lowest + 1, histogram.binWidth);
            if (b > 0)
                QCOMPARE(bin.lowest, histogram.bins[b - 1].highest + 1);
            for (size_t k = 0; k < bin.pulses.size(); ++k) {
                // Together with the adjoining bars this allows each pulse only one possible bar.
                QVERIFY(bin.pulses[k].width() >= bin.lowest && bin.pulses[k].width() <= bin.highest);
                if (k > 0)
                    QVERIFY(bin.pulses[k - 1].first < bin.pulses[k].first);
            }
            placed.insert(placed.end(), bin.pulses.begin(), bin.pulses.end());
        }
        // Put back into capture order, the pulses of all bars must equal the reference list, which
        // shows a missing pulse as well as a doubled one.
        std::sort(placed.begin(), placed.end(),
                  [](const PulseSpan& a, const PulseSpan& b) { return a.first < b.first; });
        QCOMPARE(placed, spans);
    }
};

QTEST_APPLESS_MAIN(TestPulseHistogram)
#include "tst_pulsehistogram.moc"
