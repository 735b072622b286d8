#include "ReferenceMeasurement.h"
#include "Waveforms.h"
#include "analysis/Glitches.h"

#include <QTest>

#include <random>

Q_DECLARE_METATYPE(std::vector<Glitch>)

/// Pulses shorter than the glitch width, over the whole capture.
class TestGlitches : public QObject {
    Q_OBJECT

private slots:
    /// Single samples at the other level: in the middle a glitch, at either
    /// end of the capture not (the capture may have cut a longer pulse there).
    void singleSamples_data()
    {
        QTest::addColumn<int>("samples");
        QTest::addColumn<int>("channel");
        QTest::addColumn<bool>("idleHigh");
        int row = 0;
        for (const int samples : ModuleSampleCounts) {
            for (const bool idleHigh : {false, true}) {
                const int channel = row++ % 8;
                QTest::addRow("%d samples, channel %d, idle %s", samples, channel, idleHigh ? "high" : "low")
                    << samples << channel << idleHigh;
            }
        }
    }

    void singleSamples()
    {
        QFETCH(int, samples);
        QFETCH(int, channel);
        QFETCH(bool, idleHigh);
        Levels levels(size_t(samples), idleHigh);
        for (const int at : {0, samples / 3, samples / 2, samples - 1})
            levels[size_t(at)] = !idleHigh;
        const GlitchList found = findGlitches(captureOf(channel, levels, 20), {channel});
        QCOMPARE(found.glitches,
                 (std::vector<Glitch>{{channel, samples / 3, samples / 3}, {channel, samples / 2, samples / 2}}));
        QCOMPARE(found.count(), 2);
    }

    /// Which pulses are shorter than the width.
    void width_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<std::vector<Glitch>>("glitches");
        // Channel 6 runs: 4 (cut), 1 at 4, 3 at 5-7, 2 at 8-9, 6, 1 at 16, 2 (cut).
        QTest::newRow("width 1: no pulse is shorter") << 1 << std::vector<Glitch>{};
        QTest::newRow("width 2: single samples") << 2 << std::vector<Glitch>{{6, 4, 4}, {6, 16, 16}};
        QTest::newRow("width 3: up to two") << 3 << std::vector<Glitch>{{6, 4, 4}, {6, 8, 9}, {6, 16, 16}};
        QTest::newRow("width 4: up to three") << 4 << std::vector<Glitch>{{6, 4, 4}, {6, 5, 7}, {6, 8, 9}, {6, 16, 16}};
    }

    void width()
    {
        QFETCH(int, width);
        QFETCH(std::vector<Glitch>, glitches);
        const Capture capture = captureOf(6, runsOf({4, 1, 3, 2, 6, 1, 2}, true), 20);
        QCOMPARE(findGlitches(capture, {6}, width).glitches, glitches);
    }

    /// A time is the fewest samples that last as long, at every sample time of
    /// both modules.
    void widthForTime_data()
    {
        QTest::addColumn<double>("samplePeriodNs");
        for (const double samplePeriodNs : allSamplePeriodsNs())
            QTest::addRow("%g ns", samplePeriodNs) << samplePeriodNs;
    }

    void widthForTime()
    {
        QFETCH(double, samplePeriodNs);
        const Capture capture = captureOf(std::vector<uint8_t>(4000, 0), samplePeriodNs);
        for (const int samples : {1, 2, 3, 10, 1000}) {
            // Exactly n samples long: pulses of fewer samples are shorter.
            QCOMPARE(glitchWidthForTime(samples * samplePeriodNs, capture), samples);
            // A little longer: n samples are shorter too.
            QCOMPARE(glitchWidthForTime((samples + 0.25) * samplePeriodNs, capture), samples + 1);
        }
        QCOMPARE(glitchWidthForTime(0, capture), 0);
    }

    void noWidthForTimeWithoutSamplePeriod()
    {
        QVERIFY(!glitchWidthForTime(100, captureOf(std::vector<uint8_t>(4000, 0), 0)));
    }

    /// Glitches of several channels in the order of the capture, and the steps
    /// of a key from glitch to glitch.
    void stepping()
    {
        std::vector<uint8_t> samples;
        paint(samples, 0, runsOf({10, 1, 29, 1, 59}, false));  // at 10 and 40
        paint(samples, 5, runsOf({40, 1, 20, 1, 38}, true));   // at 40 and 61
        paint(samples, 7, runsOf({5, 1, 94}, false));          // at 5
        const GlitchList found = findGlitches(captureOf(samples, 20), {7, 5, 0});
        QCOMPARE(found.glitches, (std::vector<Glitch>{{7, 5, 5}, {0, 10, 10}, {0, 40, 40}, {5, 40, 40}, {5, 61, 61}}));
        QCOMPARE(found.next(-1), (Glitch{7, 5, 5}));
        QCOMPARE(found.next(5), (Glitch{0, 10, 10}));
        QCOMPARE(found.next(10), (Glitch{0, 40, 40}));
        QCOMPARE(found.next(40), (Glitch{5, 61, 61}));
        QVERIFY(!found.next(61));
        QCOMPARE(found.previous(1000), (Glitch{5, 61, 61}));
        QCOMPARE(found.previous(61), (Glitch{5, 40, 40}));
        QCOMPARE(found.previous(40), (Glitch{0, 10, 10}));
        QVERIFY(!found.previous(5));
        QVERIFY(!GlitchList{}.next(0));
        QVERIFY(!GlitchList{}.previous(0));
    }

    /// Random captures of every size: the glitches are the short pulses found
    /// sample by sample. Wide glitch widths take pulses that begin thousands
    /// of samples before the edge that ends them, on every channel at once.
    void randomCaptures_data()
    {
        QTest::addColumn<int>("samples");
        QTest::addColumn<int>("width");
        int row = 0;
        for (const int samples : ModuleSampleCounts) {
            for (const int width : {2 + row++ % 3, 100, 5000, 100'000})
                QTest::addRow("%d samples, width %d", samples, width) << samples << width;
        }
    }

    void randomCaptures()
    {
        QFETCH(int, samples);
        QFETCH(int, width);
        std::mt19937 random(samples);
        std::vector<uint8_t> bytes(static_cast<size_t>(samples));
        // Each channel holds its level for a while, now and then for one sample only.
        uint8_t levels = 0;
        for (uint8_t& byte : bytes) {
            levels ^= uint8_t(random() % 7 == 0 ? 1u << random() % 8 : 0);
            byte = levels;
        }
        const Capture capture = captureOf(bytes, 12.5);
        const std::vector<int> channels{0, 1, 2, 3, 4, 5, 6, 7};
        std::vector<Glitch> expected;
        for (const int channel : channels) {
            const std::vector<int> edges = ReferenceMeasurement(capture, channel, 0, samples - 1).edges;
            for (size_t k = 0; k + 1 < edges.size(); ++k) {
                if (edges[k + 1] - edges[k] < width)
                    expected.push_back({channel, edges[k], edges[k + 1] - 1});
            }
        }
        std::sort(expected.begin(), expected.end(), [](const Glitch& a, const Glitch& b) {
            return a.first != b.first ? a.first < b.first : a.channel < b.channel;
        });
        const GlitchList found = findGlitches(capture, channels, width);
        QVERIFY(found.count() > 0);
        QCOMPARE(found.glitches, expected);
    }
};

QTEST_APPLESS_MAIN(TestGlitches)
#include "tst_glitches.moc"
