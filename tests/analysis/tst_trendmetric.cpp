/*
 * Checks the numbers a trend can follow: their names and units in both directions, and their
 * values on a measured square wave. The expected values are worked out by hand from the shape of
 * that wave, which measured() builds and measures anew for each row. A sample period of zero
 * stands for a capture without a time base, where a metric in seconds or hertz has no value but
 * counts and ratios remain.
 */
#include "Waveforms.h"
#include "analysis/ChannelMeasurement.h"
#include "analysis/TrendMetric.h"

#include <QTest>

// Data columns pass through Qt's meta-type system, so the column types that Qt does not know by
// itself are declared here.
Q_DECLARE_METATYPE(Metric)
Q_DECLARE_METATYPE(std::optional<double>)

namespace {

/// Channel 0: high 10, low 30 (period 40) over 4000 samples, with two
/// single-sample glitches in the low phase of one period.
ChannelMeasurement measured(double samplePeriodNs)
{
    Levels levels = squareWave(4000, 40, 10, 5);
    // Samples 2020 and 2025 lie apart in the same low phase, so they form two separate pulses.
    // Each adds one rising and one falling edge and one high sample; the expected values below
    // count on that.
    levels[size_t(2000 + 20)] = true;
    levels[size_t(2000 + 25)] = true;
    const Capture capture = captureOf(0, levels, samplePeriodNs);
    return *measureChannels(capture, {0}, SampleRange::whole(capture)).front().measurement;
}

}  // namespace

/// The numbers a trend follows, by their names.
class TestTrendMetric : public QObject {
    Q_OBJECT

private slots:
    void names_data()
    {
        QTest::addColumn<Metric>("metric");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("unit");
        QTest::newRow("frequency") << Metric::Frequency << "frequency"
                                   << "Hz";
        QTest::newRow("period") << Metric::Period << "period"
                                << "s";
        QTest::newRow("high") << Metric::High << "high"
                              << "s";
        QTest::newRow("low") << Metric::Low << "low"
                             << "s";
        QTest::newRow("duty") << Metric::Duty << "duty"
                              << "";
        QTest::newRow("rising") << Metric::Rising << "rising"
                                << "";
        QTest::newRow("falling") << Metric::Falling << "falling"
                                 << "";
        QTest::newRow("glitches") << Metric::Glitches << "glitches"
                                  << "";
    }

    void names()
    {
        QFETCH(Metric, metric);
        QFETCH(QString, name);
        QFETCH(QString, unit);
        QCOMPARE(metricName(metric), name);
        QCOMPARE(metricFromName(name), metric);
        QCOMPARE(metricUnit(metric), unit);
        // A metric missing from AllMetrics would still convert to and from its name, so the list
        // is checked separately.
        QVERIFY(std::find(AllMetrics.begin(), AllMetrics.end(), metric) != AllMetrics.end());
    }

    void unknownNames_data()
    {
        QTest::addColumn<QString>("name");
        // Names match exactly: case, blanks and abbreviations are not forgiven.
        QTest::newRow("empty") << "";
        QTest::newRow("capitals") << "Duty";
        QTest::newRow("abbreviation") << "freq";
        QTest::newRow("trailing blank") << "duty ";
        QTest::newRow("German") << "frequenz";
    }

    void unknownNames()
    {
        QFETCH(QString, name);
        QVERIFY(!metricFromName(name));
    }

    void values_data()
    {
        QTest::addColumn<Metric>("metric");
        QTest::addColumn<double>("samplePeriodNs");
        QTest::addColumn<std::optional<double>>("value");

        // Edge counts and duty cycle have to be the same at each sample period; period and
        // frequency scale with it.
        for (const double ns : {12.5, 20.0, 1250000.0}) {
            const QByteArray at = QByteArray::number(ns) + " ns";
            // 99 whole periods of 40 samples between the first and the last
            // rising edge; the glitches add two short periods in one of them.
            QTest::newRow("rising at " + at) << Metric::Rising << ns << std::optional<double>(102);
            QTest::newRow("glitches at " + at) << Metric::Glitches << ns << std::optional<double>(2);
            // From the first to the last rising edge there are 99 * 40 = 3960 samples, of which 99
            // * 10 + 2 = 992 are high: a duty cycle of about 0.2505.
            QTest::newRow("duty at " + at) << Metric::Duty << ns << std::optional<double>((99 * 10 + 2) / (99 * 40.0));
            // 102 rising edges enclose 101 periods, so the glitches shorten the mean: 3960 samples
            // / 101 at 20 ns give about 784 ns instead of 800 ns. The frequency is the reciprocal,
            // about 1.275 MHz.
            QTest::newRow("period at " + at)
                << Metric::Period << ns << std::optional<double>(99 * 40 * ns * 1e-9 / 101);
            QTest::newRow("frequency at " + at)
                << Metric::Frequency << ns << std::optional<double>(101 / (99 * 40 * ns * 1e-9));
        }
        QTest::newRow("no period: no frequency") << Metric::Frequency << 0.0 << std::optional<double>();
        QTest::newRow("no period: no high time") << Metric::High << 0.0 << std::optional<double>();
        // The duty cycle is a ratio of sample counts, so the sample period cancels out.
        QTest::newRow("no period: still a duty cycle")
            << Metric::Duty << 0.0 << std::optional<double>((99 * 10 + 2) / (99 * 40.0));
        QTest::newRow("no period: still counts") << Metric::Falling << 0.0 << std::optional<double>(102);
    }

    void values()
    {
        QFETCH(Metric, metric);
        QFETCH(double, samplePeriodNs);
        QFETCH(std::optional<double>, value);
        const std::optional<double> actual = metricValue(measured(samplePeriodNs), metric);
        // Checked first because a mismatch leaves the function here; below, an expected value
        // implies an actual one.
        QCOMPARE(actual.has_value(), value.has_value());
        // The tolerance is relative, since the values range from fractions of a microsecond to
        // more than a million hertz.
        if (value)
            QVERIFY2(std::abs(*actual - *value) <= 1e-12 * std::abs(*value),
                     qPrintable(QStringLiteral("%1 against %2").arg(*actual, 0, 'g', 17).arg(*value, 0, 'g', 17)));
    }

    /// High and low are the means of their widths, in seconds.
    void widths()
    {
        // Compared with the measurement's own means, so this pins which widths a metric reads, not
        // how they are computed.
        const ChannelMeasurement m = measured(20);
        QCOMPARE(metricValue(m, Metric::High), m.highSeconds()->mean);
        QCOMPARE(metricValue(m, Metric::Low), m.lowSeconds()->mean);
    }
};

QTEST_APPLESS_MAIN(TestTrendMetric)
#include "tst_trendmetric.moc"
