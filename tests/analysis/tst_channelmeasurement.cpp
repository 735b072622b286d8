/*
 * Checks measureChannels against two sources: the numbers a signal was built from, and the plain
 * loops of ReferenceMeasurement. Signals are mostly built as level lists, painted into one bit of
 * the sample bytes and wrapped in a Capture, which is then measured over a range.
 * compareWithReference recomputes the same channel and range and passes the width lists to
 * compareStatistics, which checks the figures in samples and in seconds. A failed check inside
 * these helpers returns from the helper alone, so loops over channels ask
 * QTest::currentTestFailed() before going on.
 */
#include "ReferenceMeasurement.h"
#include "Waveforms.h"
#include "analysis/ChannelMeasurement.h"

#include <CaptureBuilder.h>
#include <SyntheticSignals.h>

#include <QTest>

#include <random>

// Needed for the rows of nothingToMeasure_data(), which hold whole captures.
Q_DECLARE_METATYPE(Capture)
Q_DECLARE_METATYPE(std::vector<int>)

namespace {

// Relative comparison within one part in 10^9, for results that depend on the order of
// floating-point operations.
bool close(double actual, double expected)
{
    // The 1e-12 floor keeps the tolerance above zero when 0 is expected, though at 1e-21 that is
    // close to demanding equality. Periods in seconds start at 1.25e-8, well above the floor. A
    // NaN fails, since comparisons with it are false.
    return std::abs(actual - expected) <= 1e-9 * std::max(std::abs(expected), 1e-12);
}

// A macro, so that the message can quote the compared expression and a failure returns from the
// calling function. Both arguments are evaluated more than once and must have no side effects. 17
// significant digits are enough to tell any two doubles apart.
#define COMPARE_CLOSE(actual, expected)                                                                                \
    QVERIFY2(                                                                                                          \
        close(actual, expected),                                                                                       \
        qPrintable(                                                                                                    \
            QStringLiteral("%1 is %2, expected %3").arg(#actual).arg(actual, 0, 'g', 17).arg(expected, 0, 'g', 17)))

/// A measured width in samples and in seconds against its plain computation.
void compareStatistics(const std::optional<Statistics>& samples, const std::optional<Statistics>& seconds,
                       const std::vector<int>& widths, double samplePeriodNs)
{
    const std::optional<ReferenceStatistics> expected = referenceStatistics(widths);
    QCOMPARE(samples.has_value(), expected.has_value());
    // Seconds need both a width to convert and a known sample period; a period of 0 must give no
    // value rather than zeros.
    QCOMPARE(seconds.has_value(), expected.has_value() && samplePeriodNs > 0);
    if (!expected)
        return;
    QCOMPARE(samples->count, expected->count);
    // Minimum and maximum are whole sample counts, which a double holds exactly. Mean and
    // deviation carry rounding and get the tolerance.
    QCOMPARE(samples->min, expected->min);
    QCOMPARE(samples->max, expected->max);
    COMPARE_CLOSE(samples->mean, expected->mean);
    COMPARE_CLOSE(samples->sd, expected->sd);
    if (!seconds)
        return;
    // Seconds per sample: 12.5 ns becomes 1.25e-8. Scaling a width scales its deviation by the
    // same factor, so one multiplier serves all four figures.
    const double second = samplePeriodNs / 1e9;
    QCOMPARE(seconds->count, expected->count);
    COMPARE_CLOSE(seconds->min, expected->min * second);
    COMPARE_CLOSE(seconds->mean, expected->mean * second);
    COMPARE_CLOSE(seconds->max, expected->max * second);
    COMPARE_CLOSE(seconds->sd, expected->sd * second);
}

/// Everything measured on `channel` over from … to against the plain computation.
void compareWithReference(const Capture& capture, const std::optional<ChannelMeasurement>& measured, int channel,
                          int from, int to)
{
    const ReferenceMeasurement reference(capture, channel, from, to);
    // A measurement exists exactly when the range holds an edge. One edge is enough, even though
    // it yields neither a pulse nor a period.
    QCOMPARE(measured.has_value(), !reference.edges.empty());
    if (!measured)
        return;
    QCOMPARE(measured->rising, reference.rising);
    QCOMPARE(measured->falling, reference.falling);
    compareStatistics(measured->period, measured->periodSeconds(), reference.periods, capture.Takt_Zeit);
    compareStatistics(measured->high, measured->highSeconds(), reference.highWidths, capture.Takt_Zeit);
    compareStatistics(measured->low, measured->lowSeconds(), reference.lowWidths, capture.Takt_Zeit);
    QCOMPARE(measured->duty.has_value(), reference.duty.has_value());
    if (reference.duty)
        COMPARE_CLOSE(*measured->duty, *reference.duty);
    // Frequency needs a complete period and a known sample period. Because a mismatch returns
    // here, the period list below cannot be empty when its statistics are dereferenced.
    QCOMPARE(measured->frequencyHz().has_value(), !reference.periods.empty() && capture.Takt_Zeit > 0);
    if (measured->frequencyHz()) {
        const double meanPeriodSamples = referenceStatistics(reference.periods)->mean;
        // The inverse of the mean period, not the mean of inverses: 40 samples of 25 ns are 1000
        // ns, which gives 1 MHz.
        COMPARE_CLOSE(*measured->frequencyHz(), 1e9 / (meanPeriodSamples * capture.Takt_Zeit));
    }
}

std::optional<ChannelMeasurement> measureOne(const Capture& capture, int channel, SampleRange range)
{
    // front() relies on getting one row for the one channel asked for, also when that channel has
    // nothing to measure.
    return measureChannels(capture, {channel}, range).front().measurement;
}

}  // namespace

/// Edge counts, widths, periods, frequency and duty cycle of channels.
class TestChannelMeasurement : public QObject {
    Q_OBJECT

private slots:
    /// A square wave measures its own period and duty cycle at every sample
    /// time of both modules and every memory size.
    void squareWaves_data()
    {
        QTest::addColumn<int>("samples");
        QTest::addColumn<int>("period");
        QTest::addColumn<int>("high");
        QTest::addColumn<double>("samplePeriodNs");
        QTest::addColumn<int>("channel");
        struct Wave {
            int period;
            int high;
        };
        int row = 0;
        for (const int samples : ModuleSampleCounts) {
            // From the shortest wave that can alternate, one sample high and one low, up to 1000
            // samples, of which a capture of 4000 still holds three full periods.
            for (const Wave wave : {Wave{2, 1}, Wave{3, 1}, Wave{10, 3}, Wave{97, 50}, Wave{1000, 250}}) {
                for (const double samplePeriodNs : allSamplePeriodsNs()) {
                    // The running row number spreads the rows over all eight channels without
                    // multiplying the table by eight.
                    const int channel = row++ % 8;
                    QTest::addRow("%d samples, period %d high %d, %g ns, channel %d", samples, wave.period, wave.high,
                                  samplePeriodNs, channel)
                        << samples << wave.period << wave.high << samplePeriodNs << channel;
                }
            }
        }
    }

    void squareWaves()
    {
        QFETCH(int, samples);
        QFETCH(int, period);
        QFETCH(int, high);
        QFETCH(double, samplePeriodNs);
        QFETCH(int, channel);
        // The phase of a third of a period makes most waves start inside a run, so the capture
        // opens with a cut run that must not enter the widths. For period 10 with 3 high the phase
        // is 3, and the capture starts low.
        const Capture capture = captureOf(channel, squareWave(samples, period, high, period / 3), samplePeriodNs);
        const std::optional<ChannelMeasurement> measured = measureOne(capture, channel, SampleRange::whole(capture));
        QVERIFY(measured);
        QCOMPARE(measured->period->min, double(period));
        QCOMPARE(measured->period->max, double(period));
        // Equal periods must give exactly zero: QCOMPARE has no tolerance left when one side is 0.
        QCOMPARE(measured->period->sd, 0.0);
        QCOMPARE(measured->high->mean, double(high));
        QCOMPARE(measured->low->mean, double(period - high));
        // Cut runs at the ends would shift this ratio, so it holds only if the duty cycle is taken
        // over full periods.
        COMPARE_CLOSE(*measured->duty, double(high) / period);
        COMPARE_CLOSE(*measured->frequencyHz(), 1e9 / (period * samplePeriodNs));
        COMPARE_CLOSE(measured->periodSeconds()->mean, period * samplePeriodNs * 1e-9);
        compareWithReference(capture, measured, channel, 0, samples - 1);
    }

    /// Periods that vary around their mean: σ over all of them (population),
    /// worked out here from the deviations the wave was built with.
    void jitter_data()
    {
        QTest::addColumn<int>("period");
        QTest::addColumn<std::vector<int>>("deviations");
        QTest::addColumn<double>("samplePeriodNs");
        QTest::addColumn<int>("samples");

        const std::vector<std::pair<const char*, std::vector<int>>> jitters{
            {"one sample either way", {-1, 1}},
            {"-2 to 2", {-2, -1, 0, 1, 2}},
            {"rare long period", {0, 0, 0, 0, 0, 0, 0, 9}},
            {"skewed", {-3, 0, 0, 1, 1, 1}},
        };
        const QList<double> samplePeriods{12.5, 20, 1000, 1250000};
        int row = 0;
        for (const auto& [name, deviations] : jitters) {
            for (const int period : {20, 101, 5000}) {
                const double samplePeriodNs = samplePeriods[row % samplePeriods.size()];
                // Enough samples for a few periods of every deviation.
                int samples = ModuleSampleCounts[row++ % ModuleSampleCounts.size()];
                // Periods of 20 and 101 fit at once. For 5000 the goal of 60000 samples is out of
                // reach, and doubling stops at 32000, which holds six periods.
                while (samples < 12 * period && samples < ModuleSampleCounts.last())
                    samples *= 2;
                QTest::addRow("%s around %d, %g ns, %d samples", name, period, samplePeriodNs, samples)
                    << period << deviations << samplePeriodNs << samples;
            }
        }
    }

    void jitter()
    {
        QFETCH(int, period);
        QFETCH(std::vector<int>, deviations);
        QFETCH(double, samplePeriodNs);
        QFETCH(int, samples);

        // Low lead-in, then whole periods (high a fixed 10 samples), then the
        // last rising edge and high to the end: every period built is a full one.
        const int high = 10;
        // The seven low samples put the first rising edge at sample 7, where the first period
        // begins.
        std::vector<int> runs{7};
        std::vector<int> periods;
        // The margin of 15 covers the largest deviation, 9, and leaves at least seven samples
        // after the last period, so its closing edge lies inside the capture.
        for (int built = runs[0]; built + period + 15 < samples;) {
            const int p = period + deviations[periods.size() % deviations.size()];
            periods.push_back(p);
            runs.push_back(high);
            // The smallest period is 20 − 3 = 17, which still leaves seven low samples. With a
            // shorter base period this run could vanish or go negative.
            runs.push_back(p - high);
            built += p;
        }
        Levels levels = runsOf(runs, false);
        // The last run is low, so filling the rest with high creates the rising edge that
        // completes the last period. Filling with low would lose one period from the count.
        levels.resize(static_cast<size_t>(samples), true);
        const Capture capture = captureOf(5, levels, samplePeriodNs);

        double mean = 0;
        for (const int p : periods)
            mean += p;
        mean /= double(periods.size());
        double variance = 0;
        for (const int p : periods)
            variance += (p - mean) * (p - mean) / double(periods.size());

        const std::optional<ChannelMeasurement> measured = measureOne(capture, 5, SampleRange::whole(capture));
        QVERIFY(measured && measured->period);
        QCOMPARE(measured->period->count, int(periods.size()));
        COMPARE_CLOSE(measured->period->mean, mean);
        COMPARE_CLOSE(measured->period->sd, std::sqrt(variance));
        COMPARE_CLOSE(measured->periodSeconds()->sd, std::sqrt(variance) * samplePeriodNs * 1e-9);
        QCOMPARE(measured->high->sd, 0.0);
        // Each low run is its period minus a fixed 10 samples. A constant shift leaves the
        // deviation unchanged, so low and period share one σ.
        COMPARE_CLOSE(measured->low->sd, std::sqrt(variance));
        // With 10 high samples in each period the total ratio is 10n over the sum of periods,
        // which is 10 / mean.
        COMPARE_CLOSE(*measured->duty, high / mean);
        compareWithReference(capture, measured, 5, 0, samples - 1);
    }

    /// A channel without an edge in the range has nothing to measure.
    void nothingToMeasure_data()
    {
        QTest::addColumn<Capture>("capture");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");

        QTest::newRow("a low line") << captureOf(std::vector<uint8_t>(4000, 0x00), 12.5) << 0 << 3999;
        QTest::newRow("a high line") << captureOf(std::vector<uint8_t>(8000, 0xFF), 20.0) << 0 << 7999;
        // This wave is high for samples 0 to 49, so its first edge, at 50, lies after the range.
        QTest::newRow("a range inside a pulse") << captureOf(2, squareWave(4000, 100, 50), 20) << 10 << 40;
        QTest::newRow("an empty capture") << Capture{} << 0 << 100;
        QTest::newRow("a range after the capture") << captureOf(2, squareWave(4000, 10, 5), 20) << 5000 << 6000;
        Capture missing = captureOf(std::vector<uint8_t>(100, 0xFF), 20);
        // Sample 0 would read byte 200 of a buffer of 100, so no shown sample reaches the data
        // although the bytes are all 0xFF.
        missing.Daten_Offset = 200;
        missing.Sample_Anzahl = 4000;
        QTest::newRow("no sample in the buffer reads low everywhere") << missing << 0 << 3999;
    }

    void nothingToMeasure()
    {
        QFETCH(Capture, capture);
        QFETCH(int, from);
        QFETCH(int, to);
        // One row per channel still comes back; it is the measurement inside that has to be
        // absent.
        for (const MeasuredChannel& row : measureChannels(capture, {0, 1, 2, 3, 4, 5, 6, 7}, {from, to}))
            QVERIFY2(!row.measurement, qPrintable(QStringLiteral("channel %1").arg(row.channel)));
    }

    /// Too few edges for a pulse or a period: what there is, and nothing else.
    void fewEdges_data()
    {
        QTest::addColumn<std::vector<int>>("runs");
        QTest::addColumn<bool>("firstLevel");
        QTest::addColumn<int>("rising");
        QTest::addColumn<int>("falling");
        QTest::addColumn<int>("highCount");
        QTest::addColumn<int>("lowCount");
        QTest::addColumn<int>("periodCount");

        QTest::newRow("one rising edge") << std::vector<int>{50, 50} << false << 1 << 0 << 0 << 0 << 0;
        QTest::newRow("one falling edge") << std::vector<int>{50, 50} << true << 0 << 1 << 0 << 0 << 0;
        QTest::newRow("a high pulse") << std::vector<int>{50, 20, 30} << false << 1 << 1 << 1 << 0 << 0;
        // Starting high, the edges fall at 5, rise at 25 and fall at 55: a low pulse of 20 and a
        // high one of 30, but a single rising edge and thus no period.
        QTest::newRow("a low pulse and a high one, no period")
            << std::vector<int>{5, 20, 30, 10} << true << 1 << 2 << 1 << 1 << 0;
        // The same runs starting low rise at 5, fall at 25 and rise at 55. That completes one
        // period of 50 samples with 20 of them high.
        QTest::newRow("one full period") << std::vector<int>{5, 20, 30, 10} << false << 2 << 1 << 1 << 1 << 1;
    }

    void fewEdges()
    {
        QFETCH(std::vector<int>, runs);
        QFETCH(bool, firstLevel);
        QFETCH(int, rising);
        QFETCH(int, falling);
        QFETCH(int, highCount);
        QFETCH(int, lowCount);
        QFETCH(int, periodCount);
        const Capture capture = captureOf(6, runsOf(runs, firstLevel), 12.5);
        const std::optional<ChannelMeasurement> measured = measureOne(capture, 6, SampleRange::whole(capture));
        QVERIFY(measured);
        QCOMPARE(measured->rising, rising);
        QCOMPARE(measured->falling, falling);
        // An absent statistic is counted as 0 here; compareWithReference() below also checks that
        // it is absent and not present with a count of 0.
        QCOMPARE(measured->high ? measured->high->count : 0, highCount);
        QCOMPARE(measured->low ? measured->low->count : 0, lowCount);
        QCOMPARE(measured->period ? measured->period->count : 0, periodCount);
        QCOMPARE(measured->duty.has_value(), periodCount > 0);
        QCOMPARE(measured->frequencyHz().has_value(), periodCount > 0);
        compareWithReference(capture, measured, 6, 0, capture.Sample_Anzahl - 1);
    }

    /// Without a sample period the widths stay in samples and no time is given.
    void unknownSamplePeriod()
    {
        // A sample period of 0 stands for unknown. The duty cycle, 10 of 40 samples, is a ratio
        // and needs no time.
        const Capture capture = captureOf(1, squareWave(4000, 40, 10), 0);
        const std::optional<ChannelMeasurement> measured = measureOne(capture, 1, SampleRange::whole(capture));
        QVERIFY(measured);
        QCOMPARE(measured->period->mean, 40.0);
        QCOMPARE(*measured->duty, 0.25);
        QVERIFY(!measured->periodSeconds());
        QVERIFY(!measured->highSeconds());
        QVERIFY(!measured->lowSeconds());
        QVERIFY(!measured->frequencyHz());
    }

    /// Ranges between two markers cut pulses at either end; what remains is
    /// measured as the plain computation has it.
    void rangeBetweenMarkers_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        // Besides ordinary ranges there are a single sample, two neighbouring ones, and ranges
        // reaching past one or both ends that have to be clamped.
        for (const auto& [from, to] : std::vector<std::pair<int, int>>{{0, 15999},
                                                                       {1, 15998},
                                                                       {100, 200},
                                                                       {123, 4567},
                                                                       {5000, 5001},
                                                                       {7777, 7777},
                                                                       {-50, 20000},
                                                                       {15000, 30000},
                                                                       {3333, 12345}})
            QTest::addRow("%d to %d", from, to) << from << to;
    }

    void rangeBetweenMarkers()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        // A fixed seed gives all rows the same signal, so they differ in their range alone.
        std::mt19937 random(42);
        std::vector<int> runs;
        // Runs last 1 to 40 samples. The step adds the run just pushed, so the loop ends at 16000
        // or up to 39 samples beyond.
        for (int total = 0; total < 16000; total += runs.back())
            runs.push_back(int(random() % 40) + 1);
        Levels levels = runsOf(runs, true);
        // Cuts off what the last run added beyond 16000, so that the length matches the ranges in
        // the table.
        levels.resize(16000);
        const Capture capture = captureOf(0, levels, 25);
        compareWithReference(capture, measureOne(capture, 0, {from, to}), 0, from, to);
    }

    /// All eight channels at once, each a different wave, measure as each alone.
    void eightChannels_data()
    {
        QTest::addColumn<int>("samples");
        QTest::addColumn<double>("samplePeriodNs");
        QTest::addColumn<bool>("random");
        int row = 0;
        for (const int samples : ModuleSampleCounts) {
            for (const bool random : {false, true}) {
                // Taking the sample time from the running row number avoids a table four times as
                // long.
                const double samplePeriodNs = QList<double>{12.5, 20, 1000, 1250000}[row++ % 4];
                QTest::addRow("%d samples, %g ns, %s", samples, samplePeriodNs, random ? "random" : "square waves")
                    << samples << samplePeriodNs << random;
            }
        }
    }

    void eightChannels()
    {
        QFETCH(int, samples);
        QFETCH(double, samplePeriodNs);
        QFETCH(bool, random);
        std::vector<uint8_t> bytes(static_cast<size_t>(samples));
        if (random) {
            std::mt19937 generator(samples);
            for (uint8_t& byte : bytes)
                byte = static_cast<uint8_t>(generator());
        } else {
            for (int channel = 0; channel < 8; ++channel) {
                // Periods run from 3 samples on channel 0 to 122 on channel 7, with 1 to 36 of
                // them high, so a mix-up of two channels shows in the numbers. paint() changes
                // only its own bit, which lets eight waves share the bytes.
                const int period = 3 + channel * 17;
                paint(bytes, channel, squareWave(samples, period, 1 + channel * 5, channel));
            }
        }
        const Capture capture = captureOf(bytes, samplePeriodNs);
        // For 4000 samples this is 400 to 3997, so pulses may be cut at both ends.
        const SampleRange range{samples / 10, samples - 3};
        const std::vector<int> channels{0, 1, 2, 3, 4, 5, 6, 7};
        const std::vector<MeasuredChannel> rows = measureChannels(capture, channels, range);
        QCOMPARE(rows.size(), size_t(8));
        for (int channel = 0; channel < 8; ++channel) {
            QCOMPARE(rows[size_t(channel)].channel, channel);
            compareWithReference(capture, rows[size_t(channel)].measurement, channel, range.from, range.to);
            // The helper returns only from itself when a check fails. Without this test the loop
            // would run on, and the message would not name the channel.
            if (QTest::currentTestFailed())
                QFAIL(qPrintable(QStringLiteral("channel %1").arg(channel)));
        }
    }

    /// The virtual module's clock (channel 4) and counter bits (channels 5-7)
    /// measure the periods its signals are made with, and so does the SPI
    /// clock (channel 2) within a byte, to the sample.
    void virtualModuleClocks_data()
    {
        QTest::addColumn<int>("samples");
        QTest::addColumn<double>("samplePeriodNs");
        for (const int samples : ModuleSampleCounts) {
            for (const double samplePeriodNs : {12.5, 20.0, 1000.0, 1250000.0})
                QTest::addRow("%d samples, %g ns", samples, samplePeriodNs) << samples << samplePeriodNs;
        }
    }

    void virtualModuleClocks()
    {
        QFETCH(int, samples);
        QFETCH(double, samplePeriodNs);
        const int trigger = vmodule::triggerIndex(samples, 4);
        const Capture capture = captureOf(vmodule::captureSamples(trigger + 12345u, trigger, samples), samplePeriodNs);
        const std::vector<MeasuredChannel> rows
            = measureChannels(capture, {2, 4, 5, 6, 7}, SampleRange::whole(capture));

        // Rows follow the request, so rows[0] is channel 2, rows[1] channel 4, and rows[2] to
        // rows[4] are channels 5 to 7.
        const auto clock = rows[1].measurement;
        QVERIFY(clock);
        const int clockPeriod = 2 * int(vmodule::ClockHalfPeriodSamples);
        QCOMPARE(clock->period->min, double(clockPeriod));
        QCOMPARE(clock->period->max, double(clockPeriod));
        // Both halves of the clock have the same whole number of samples, so the ratio comes out
        // as exactly 0.5.
        QCOMPARE(*clock->duty, 0.5);
        COMPARE_CLOSE(*clock->frequencyHz(), 1e9 / (clockPeriod * samplePeriodNs));
        compareWithReference(capture, clock, 4, 0, samples - 1);

        const auto sck = rows[0].measurement;
        QVERIFY(sck);
        QCOMPARE(sck->period->min, double(vmodule::SpiBitSamples));
        // The longest period runs from the last bit of one byte to the first bit of the next and
        // so includes the gap. The high half of a bit stays the same throughout.
        QCOMPARE(sck->period->max, double(vmodule::SpiBitSamples + vmodule::SpiGapSamples));
        QCOMPARE(sck->high->min, double(vmodule::SpiBitSamples / 2));
        QCOMPARE(sck->high->max, double(vmodule::SpiBitSamples / 2));

        for (size_t k = 2; k < rows.size(); ++k) {
            // A counter bit needs two of its half-periods for a full cycle: k = 2 gives 2 steps, k
            // = 3 gives 4 and k = 4 gives 8.
            const int bitPeriod = int(vmodule::CounterStepSamples) << (k - 1);
            const auto counterBit = rows[k].measurement;
            // More than three periods are sure to contain two rising edges wherever the capture
            // starts. Shorter captures may hold no full period and are checked against the
            // reference alone.
            if (samples > 3 * bitPeriod) {
                QVERIFY(counterBit && counterBit->period);
                QCOMPARE(counterBit->period->min, double(bitPeriod));
                QCOMPARE(counterBit->period->max, double(bitPeriod));
                COMPARE_CLOSE(*counterBit->frequencyHz(), 1e9 / (bitPeriod * samplePeriodNs));
            }
            compareWithReference(capture, counterBit, rows[k].channel, 0, samples - 1);
        }
    }

    /// Edges on either side of a word's or a block's boundary, captures of a
    /// few samples and ranges that begin or end in the middle of a word: every
    /// channel measures as the plain computation does, glitches included.
    void wordAndBlockBoundaries_data() { addBoundaryRows(); }

    void wordAndBlockBoundaries()
    {
        const auto [capture, from, to] = fetchBoundaryCase(12.5);
        const std::vector<int> channels{0, 1, 2, 3, 4, 5, 6, 7};
        // Width 2 counts single samples. Width 60 falls within the 55 to 75 samples of the long
        // runs, so there some pulses count and others do not.
        for (const int glitchWidth : {2, 3, 60}) {
            const std::vector<MeasuredChannel> rows = measureChannels(capture, channels, {from, to}, glitchWidth);
            for (const int channel : channels) {
                const std::optional<ChannelMeasurement>& measured = rows[size_t(channel)].measurement;
                compareWithReference(capture, measured, channel, from, to);
                if (QTest::currentTestFailed())
                    QFAIL(qPrintable(QStringLiteral("channel %1").arg(channel)));
                // Without an edge there is no measurement and so no glitch count;
                // compareWithReference() has already confirmed that none was due.
                if (!measured)
                    continue;
                const ReferenceMeasurement reference(capture, channel, from, to);
                int glitches = 0;
                // High and low pulses both count. The reference lists hold complete pulses only,
                // so runs cut by the range stay out however short they are.
                for (const std::vector<int>* widths : {&reference.highWidths, &reference.lowWidths})
                    glitches += int(std::count_if(widths->begin(), widths->end(),
                                                  [glitchWidth](int width) { return width < glitchWidth; }));
                QCOMPARE(measured->glitches, glitches);
            }
        }
    }

    /// The glitch count of a measurement: complete pulses shorter than the width.
    void glitchCount_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("glitches");
        // Runs: 3 (cut) 1 2 1 5 3 1 (cut).
        QTest::newRow("default: single samples") << DefaultGlitchWidth << 2;
        // The complete runs 1, 2, 1, 5 and 3 are held against the width, and a run equal to it
        // does not count: below 3 lie 1, 2 and 1.
        QTest::newRow("width 3: one and two samples") << 3 << 3;
        QTest::newRow("width 4: up to three") << 4 << 4;
        QTest::newRow("width 1: none") << 1 << 0;
    }

    void glitchCount()
    {
        QFETCH(int, width);
        QFETCH(int, glitches);
        const Capture capture = captureOf(7, runsOf({3, 1, 2, 1, 5, 3, 1}, false), 20);
        // The final run of one sample is cut by the end of the capture. If it counted, the default
        // row would give 3 instead of 2.
        const auto rows = measureChannels(capture, {7}, SampleRange::whole(capture), width);
        QCOMPARE(rows.front().measurement->glitches, glitches);
    }
};

QTEST_APPLESS_MAIN(TestChannelMeasurement)
#include "tst_channelmeasurement.moc"
