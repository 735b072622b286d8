/*
 * Measures a small hand-made capture and compares the resulting table with its expected CSV text
 * and JSON values. The capture is painted channel by channel, measured by measureChannels over its
 * whole range, and the rows then go to measurementCsv or measurementJson together with the channel
 * names. The expected values follow from a few run lengths, so a change to the painted runs
 * changes every expected row of those channels. Statistics that do not exist are empty fields in
 * the CSV and null in the JSON, never zero.
 */
#include "Waveforms.h"
#include "analysis/MeasurementTable.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {

// Indexed by channel number. The names of channels 3 and 4 contain a comma and quotes, which force
// quoting in the CSV, and that of channel 5 a letter outside ASCII.
const std::array<QString, 8> Names{QStringLiteral("MISO"),    QStringLiteral("MOSI"),       QStringLiteral("SCK"),
                                   QStringLiteral("RX, TX"),  QStringLiteral("Takt \"4\""), QStringLiteral("Zähler"),
                                   QStringLiteral("Kanal 6"), QStringLiteral("Kanal 7")};

/// Channel 1: high 1 sample, low 3 (period 4) from sample 1 to 8 (two full
/// periods), then high; channel 6 one high pulse of 5 samples; the rest low.
Capture table(double samplePeriodNs)
{
    std::vector<uint8_t> samples;
    // The runs start low: high at samples 1, 5 and 9, low at 0, 2 to 4 and 6 to 8. That makes 3
    // rising and 2 falling edges. The low run at 0 and the high run at 9 touch the ends, so they
    // are not measured and each level counts 2 pulses.
    paint(samples, 1, runsOf({1, 1, 3, 1, 3, 1}, false));
    // Low for samples 0 to 3, high for 4 to 8, low at 9: ten samples, as on channel 1.
    paint(samples, 6, runsOf({4, 5, 1}, false));
    return captureOf(samples, samplePeriodNs);
}

QString header()
{
    // Six leading columns and three groups of five make 21, so a channel without any edge needs 19
    // empty fields after its name.
    return QStringLiteral("channel,name,rising,falling,frequency_hz,duty,"
                          "period_min_s,period_mean_s,period_max_s,period_sd_s,period_count,"
                          "high_min_s,high_mean_s,high_max_s,high_sd_s,high_count,"
                          "low_min_s,low_mean_s,low_max_s,low_sd_s,low_count\n");
}

}  // namespace

/// The measurement table as CSV and JSON for the command line.
class TestMeasurementTable : public QObject {
    Q_OBJECT

private slots:
    /// The window runs under a German locale; the files keep the dot.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

    void csv_data()
    {
        // Rows follow the requested channel order 1, 6, 0, 3, 4, 5, not the channel number. A name
        // with a comma is put in quotes, and quotes inside a name are doubled.
        QTest::addColumn<double>("samplePeriodNs");
        QTest::addColumn<QString>("csv");
        // Channel 1 at 12,5 ns: periods 4 samples = 50 ns, 20 MHz; high 12,5 ns;
        // low 37,5 ns. Channel 6: one high pulse of 5 samples, no period, no low pulse.
        QTest::newRow("12,5 ns") << 12.5
                                 << header()
                                        + "1,MOSI,3,2,2e+07,0.25,5e-08,5e-08,5e-08,0,2,1.25e-08,1.25e-08,1.25e-08,0,2,"
                                          "3.75e-08,3.75e-08,3.75e-08,0,2\n"
                                          "6,Kanal 6,1,1,,,,,,,,6.25e-08,6.25e-08,6.25e-08,0,1,,,,,\n"
                                          "0,MISO,,,,,,,,,,,,,,,,,,,\n"
                                          "3,\"RX, TX\",,,,,,,,,,,,,,,,,,,\n"
                                          "4,\"Takt \"\"4\"\"\",,,,,,,,,,,,,,,,,,,\n"
                                          "5,Zähler,,,,,,,,,,,,,,,,,,,\n";
        // 1e6 ns is 1 ms, so a period of 4 samples is 0.004 s, or 250 Hz, and the pulse of 5
        // samples is 0.005 s.
        QTest::newRow("1 ms")
            << 1e6
            << header()
                   + "1,MOSI,3,2,250,0.25,0.004,0.004,0.004,0,2,0.001,0.001,0.001,0,2,0.003,0.003,0.003,0,2\n"
                     "6,Kanal 6,1,1,,,,,,,,0.005,0.005,0.005,0,1,,,,,\n"
                     "0,MISO,,,,,,,,,,,,,,,,,,,\n"
                     "3,\"RX, TX\",,,,,,,,,,,,,,,,,,,\n"
                     "4,\"Takt \"\"4\"\"\",,,,,,,,,,,,,,,,,,,\n"
                     "5,Zähler,,,,,,,,,,,,,,,,,,,\n";
        // A period of 0 stands for unknown. Counts and the duty, 1 high sample in 4, need no time,
        // while times and frequency stay empty.
        QTest::newRow("unknown sample period: counts and duty only")
            << 0.0
            << header()
                   + "1,MOSI,3,2,,0.25,,,,,2,,,,,2,,,,,2\n"
                     "6,Kanal 6,1,1,,,,,,,,,,,,1,,,,,\n"
                     "0,MISO,,,,,,,,,,,,,,,,,,,\n"
                     "3,\"RX, TX\",,,,,,,,,,,,,,,,,,,\n"
                     "4,\"Takt \"\"4\"\"\",,,,,,,,,,,,,,,,,,,\n"
                     "5,Zähler,,,,,,,,,,,,,,,,,,,\n";
    }

    void csv()
    {
        QFETCH(double, samplePeriodNs);
        QFETCH(QString, csv);
        const Capture capture = table(samplePeriodNs);
        const auto rows = measureChannels(capture, {1, 6, 0, 3, 4, 5}, SampleRange::whole(capture));
        QCOMPARE(measurementCsv(rows, Names), csv);
    }

    void noRowsJustTheHeader() { QCOMPARE(measurementCsv({}, Names), header()); }

    void json()
    {
        const Capture capture = table(12.5);
        const QJsonArray array
            = measurementJson(measureChannels(capture, {1, 6, 0}, SampleRange::whole(capture)), Names);
        // Read back from its text, as a script would.
        const QJsonDocument document = QJsonDocument::fromJson(QJsonDocument(array).toJson());
        QVERIFY(document.isArray());
        const QJsonArray rows = document.array();
        QCOMPARE(rows.size(), 3);

        const QJsonObject clock = rows[0].toObject();
        // QJsonObject keeps its keys sorted, so the list is alphabetical whatever the order of
        // insertion.
        QCOMPARE(clock.keys(), (QStringList{"channel", "duty", "falling", "frequency_hz", "high_s", "low_s", "name",
                                            "period_s", "rising"}));
        QCOMPARE(clock["channel"].toInt(), 1);
        QCOMPARE(clock["name"].toString(), "MOSI");
        QCOMPARE(clock["rising"].toInt(), 3);
        QCOMPARE(clock["falling"].toInt(), 2);
        QCOMPARE(clock["frequency_hz"].toDouble(), 2e7);
        QCOMPARE(clock["duty"].toDouble(), 0.25);
        const QJsonObject period = clock["period_s"].toObject();
        QCOMPARE(period.keys(), (QStringList{"count", "max", "mean", "min", "sd"}));
        QCOMPARE(period["count"].toInt(), 2);
        QCOMPARE(period["min"].toDouble(), 5e-8);
        QCOMPARE(period["mean"].toDouble(), 5e-8);
        QCOMPARE(period["max"].toDouble(), 5e-8);
        QCOMPARE(period["sd"].toDouble(), 0.0);
        QCOMPARE(clock["low_s"].toObject()["mean"].toDouble(), 3.75e-8);

        const QJsonObject pulse = rows[1].toObject();
        // isNull is false for a key that is absent, so these lines also prove that the keys are
        // written. A statistic without pulses is null as a whole, not an object with count 0.
        QVERIFY(pulse["period_s"].isNull());
        QVERIFY(pulse["low_s"].isNull());
        QVERIFY(pulse["frequency_hz"].isNull());
        QVERIFY(pulse["duty"].isNull());
        QCOMPARE(pulse["high_s"].toObject()["max"].toDouble(), 6.25e-8);

        const QJsonObject line = rows[2].toObject();
        QCOMPARE(line["name"].toString(), "MISO");
        // Without an edge even the edge counts are null.
        for (const char* key : {"rising", "falling", "frequency_hz", "duty", "period_s", "high_s", "low_s"})
            QVERIFY2(line[QLatin1String(key)].isNull(), key);
    }

    /// Without a sample period the times are null and the counts stay.
    void jsonWithoutSamplePeriod()
    {
        const Capture capture = table(0);
        const QJsonObject clock
            = measurementJson(measureChannels(capture, {1}, SampleRange::whole(capture)), Names).first().toObject();
        // Here the object itself remains, because its count is known; only its four times are
        // null.
        const QJsonObject high = clock["high_s"].toObject();
        QCOMPARE(high["count"].toInt(), 2);
        for (const char* key : {"min", "mean", "max", "sd"})
            QVERIFY2(high[QLatin1String(key)].isNull(), key);
        QVERIFY(clock["frequency_hz"].isNull());
        QCOMPARE(clock["duty"].toDouble(), 0.25);
    }
};

QTEST_APPLESS_MAIN(TestMeasurementTable)
#include "tst_measurementtable.moc"
