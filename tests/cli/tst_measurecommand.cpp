// `quennix-cli measure` on capture files of hand-made samples: its CSV and
// JSON against a plain measurement of the loaded samples, over the whole
// capture, a range and the file's markers, and the lines it refuses; and
// `quennix-cli trend` across a history of module captures.
#include "ReferenceMeasurement.h"

#include "cli/CliArguments.h"
#include "cli/Commands.h"
#include "cli/LoadedCapture.h"
#include "files/CaptureFile.h"
#include "files/ProfileFile.h"
#include "history/HistoryStore.h"

#include "HistoryCaptures.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

namespace {

/// 0: 3 of 8 high; 2: never changes; 3: one-sample dips every 997; 5: 40 of 97; 7: 1 of 13.
uint8_t handMadeSample(int n)
{
    // Bits 1, 2, 4 and 6 are never set, so those channels stay low throughout and have no edge to
    // measure. Sample 0 sets the other four, 1 + 8 + 32 + 128 = 169. Channel 3 is low at samples
    // 500, 1497, 2494 and so on.
    return uint8_t(uint8_t(n % 8 < 3) << 0 | uint8_t(n % 997 != 500) << 3 | uint8_t(n % 97 < 40) << 5
                   | uint8_t(n % 13 == 0) << 7);
}

/// Writes a capture file of `samples` hand-made samples with the markers at
/// `marker1` and `marker2` (0: not placed); returns its path.
QString writeCaptureFile(const QTemporaryDir& folder, int samples, int sampleTimeIndex, int marker1, int marker2)
{
    std::vector<uint8_t> bytes(static_cast<size_t>(samples));
    for (int n = 0; n < samples; ++n)
        bytes[size_t(n)] = handMadeSample(n);
    Capture capture;
    capture.Sample_Daten = bytes;
    capture.Sample_Anzahl = samples;
    capture.Puffer_Groesse = samples;
    // The row that measures from "T" relies on this: 4000 samples put the trigger at 2000.
    capture.Trigger_Pos = samples / 2;
    capture.Flag_Daten = true;
    ViewState view;
    // The positions are 16 bits wide. The largest used here, 32000 / 2 = 16000, still fits below
    // 32767.
    view.Anzeige_Pos = int16_t(samples / 2);
    view.Marker1_Pos = int16_t(marker1);
    view.Marker2_Pos = int16_t(marker2);
    ProfileData profile = ProfileData::atStartup();
    // The sample time enters the file only as this index. Takt_Zeit is not set on the capture
    // here, so the test has to take it from the file as loaded.
    profile.sampleTimeIndex = sampleTimeIndex;
    const QString path = folder.filePath(QStringLiteral("c%1-%2.qnd").arg(samples).arg(sampleTimeIndex));
    // An empty path stands for a failed write; the tests check for it before they run a command.
    return saveCaptureFile(path, profile, capture, view) ? path : QString();
}

// Runs one command line inside the test process, without the program's name in front, and returns
// what it printed. Nothing is caught here: an exception of the command reaches the caller, which
// the tests of refused lines depend on.
QString run(const QStringList& words)
{
    QString printed;
    QTextStream out(&printed);
    runCommand(words, out);
    out.flush();
    return printed;
}

/// The figures of one channel, as the CSV and JSON carry them.
struct Figures {
    // The fields are filled by position wherever a Figures is built in braces, so a changed order
    // here must be followed in referenceFigures and in both reads of the command's output.
    int rising = 0;
    int falling = 0;
    // The times are in seconds. An optional without a value means the range offers no such figure,
    // which is not the same as 0.
    std::optional<double> periodMean;
    std::optional<double> highMin;
    std::optional<double> lowMax;
    std::optional<double> lowSd;
    std::optional<double> duty;
};

// The expected figures of one channel between two sample positions. ReferenceMeasurement counts in
// samples; the widths become seconds here so that they compare directly with the command's output.
Figures referenceFigures(const Capture& capture, int channel, int from, int to)
{
    const ReferenceMeasurement m(capture, channel, from, to);
    // Takt_Zeit is in nanoseconds: 3 samples at 12.5 ns make 37.5 / 1e9 = 3.75e-8 s.
    const auto seconds = [&](double samples) { return samples * capture.Takt_Zeit / 1e9; };
    // The four empty places are filled below only where there is a statistic, so a channel without
    // periods or widths keeps them empty.
    Figures f{m.rising, m.falling, {}, {}, {}, {}, m.duty};
    if (const auto s = referenceStatistics(m.periods))
        f.periodMean = seconds(s->mean);
    if (const auto s = referenceStatistics(m.highWidths))
        f.highMin = seconds(s->min);
    if (const auto s = referenceStatistics(m.lowWidths)) {
        f.lowMax = seconds(s->max);
        f.lowSd = seconds(s->sd);
    }
    return f;
}

std::optional<double> numberIn(const QString& cell)
{
    if (cell.isEmpty())
        return std::nullopt;
    return cell.toDouble();
}

// Only a JSON null counts as missing; an undefined value is not null and reads as 0.
std::optional<double> numberIn(const QJsonValue& value)
{
    if (value.isNull())
        return std::nullopt;
    return value.toDouble();
}

// Two missing figures agree, while a missing one and a number do not, so a 0 printed in place of
// an empty cell is noticed.
bool near(const std::optional<double>& a, const std::optional<double>& b)
{
    if (!a || !b)
        return a.has_value() == b.has_value();
    // The tolerance is relative to b above 1 and absolute below it. A frequency of 1e6 Hz may be
    // off by 1e-6 Hz; a width of 12.5 ns may be off by 1e-12 s, one 12500th of that width.
    return std::abs(*a - *b) <= 1e-12 * std::max(1.0, std::abs(*b)) || std::abs(*a - *b) < 1e-18;
}

QString describe(const Figures& f)
{
    // 17 significant digits tell any two different doubles apart, so a failure message shows even
    // a tiny deviation.
    const auto text
        = [](const std::optional<double>& v) { return v ? QString::number(*v, 'g', 17) : QStringLiteral("-"); };
    return QStringLiteral("%1/%2 period %3 high %4 low %5 σ %6 duty %7")
        .arg(f.rising)
        .arg(f.falling)
        .arg(text(f.periodMean), text(f.highMin), text(f.lowMax), text(f.lowSd), text(f.duty));
}

// Edge counts must match exactly; the figures worked out in floating point go through near().
bool same(const Figures& a, const Figures& b)
{
    return a.rising == b.rising && a.falling == b.falling && near(a.periodMean, b.periodMean)
           && near(a.highMin, b.highMin) && near(a.lowMax, b.lowMax) && near(a.lowSd, b.lowSd) && near(a.duty, b.duty);
}

/// The metric worked out plainly from the samples of one capture.
std::optional<double> referenceMetric(const Capture& capture, int channel, const QString& metric)
{
    // Both ends of the range are included, hence the last index and not the number of samples.
    const ReferenceMeasurement m(capture, channel, 0, capture.Sample_Anzahl - 1);
    const auto meanSeconds = [&](const std::vector<int>& widths) -> std::optional<double> {
        if (const auto s = referenceStatistics(widths))
            return s->mean * capture.Takt_Zeit / 1e9;
        return std::nullopt;
    };
    // The frequency is the reciprocal of the mean period, not the mean of the single frequencies.
    // Periods of 8 and 12 samples at 12.5 ns have a mean of 125 ns and give 8 MHz; averaging 10
    // MHz and 6.67 MHz would give 8.33 MHz.
    if (metric == QLatin1String("frequency")) {
        const auto period = meanSeconds(m.periods);
        return period ? std::optional<double>(1 / *period) : std::nullopt;
    }
    if (metric == QLatin1String("period"))
        return meanSeconds(m.periods);
    if (metric == QLatin1String("high"))
        return meanSeconds(m.highWidths);
    if (metric == QLatin1String("low"))
        return meanSeconds(m.lowWidths);
    if (metric == QLatin1String("duty"))
        return m.duty;
    // The counts have a value for every capture: without edges they are 0, where the period and
    // the frequency are missing.
    if (metric == QLatin1String("rising"))
        return m.rising;
    if (metric == QLatin1String("falling"))
        return m.falling;
    // Whatever name was not handled above ends here, so a new metric needs its branch before this
    // line. A glitch is a high or low width below 2 samples, that is a single sample.
    int glitches = 0;
    for (const std::vector<int>* widths : {&m.highWidths, &m.lowWidths})
        glitches += int(std::count_if(widths->begin(), widths->end(), [](int w) { return w < 2; }));
    return glitches;
}

/// A history of module captures of every size and both clocks, a few sample times.
QString writeHistory(const QTemporaryDir& folder, std::vector<Capture>& captures)
{
    // The captures are handed back in the order they were stored, so captures[n] belongs to the
    // entry numbered n + 1. An empty path reports that the history could not be created or filled.
    const QString path = folder.filePath(QStringLiteral("verlauf.sqlite"));
    HistoryStore store;
    if (!store.create(path).isEmpty())
        return {};
    // Counts up with each capture and also drives the third argument of moduleCapture, which
    // cycles through 0 to 4.
    uint64_t seed = 0;
    for (const int samples : ModuleSampleCounts) {
        for (const ModuleClock clock : {ModuleClock::MHz50, ModuleClock::MHz80}) {
            captures.push_back(moduleCapture(samples, clock, uint8_t(seed % 5), seed));
            ++seed;
            if (!store.append(captures.back()).stored())
                return {};
        }
    }
    return path;
}

}  // namespace

// Each test runs once per row of the function with its name and "_data", and writes its files into
// a temporary folder of its own. Two tests compare the CSV and the JSON with values worked out
// independently of the command; the other two expect the command to throw.
class TestMeasureCommand : public QObject {
    Q_OBJECT
private slots:
    void figuresEqualAPlainMeasurement_data();
    void figuresEqualAPlainMeasurement();
    void unusableLines_data();
    void unusableLines();
    void trendFollowsEachCapture_data();
    void trendFollowsEachCapture();
    void unusableTrendLines_data();
    void unusableTrendLines();
};

void TestMeasureCommand::figuresEqualAPlainMeasurement_data()
{
    QTest::addColumn<int>("samples");
    QTest::addColumn<int>("sampleTime");  // list index the profile stores
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("from");  // the range the plain measurement covers; −1: the whole capture
    QTest::addColumn<int>("to");
    QTest::addColumn<QList<int>>("channels");
    const QList<int> all{0, 1, 2, 3, 4, 5, 6, 7};
    QTest::newRow("4000 samples, 80 MHz, the whole capture") << 4000 << 0 << QStringList{} << -1 << -1 << all;
    QTest::newRow("32000 samples, 50 MHz, a slow sample time")
        << 32000 << 7 << QStringList{"--clock", "50"} << -1 << -1 << all;
    QTest::newRow("8000 samples, --range") << 8000 << 2 << QStringList{"--range", "1003:6421"} << 1003 << 6421 << all;
    // Marker 1 lies behind marker 2 in the file, so the range runs from M2 at 2100 to M1 at 13777.
    // The channels are asked for as 3,0 and expected as 0, 3: the output is in ascending order.
    QTest::newRow("16000 samples, between the file's markers, channels 0 and 3")
        << 16000 << 1 << QStringList{"--from", "M2", "--to", "M1", "--channels", "3,0"} << 2100 << 13777
        << QList<int>{0, 3};
    QTest::newRow("4000 samples, from the trigger to a sample")
        << 4000 << 4 << QStringList{"--from", "T", "--to", "3900"} << 2000 << 3900 << all;
}

void TestMeasureCommand::figuresEqualAPlainMeasurement()
{
    QFETCH(int, samples);
    QFETCH(int, sampleTime);
    QFETCH(QStringList, options);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QList<int>, channels);
    QTemporaryDir folder;
    // Every row's file carries these markers, although they lie past the end of the shorter
    // captures; only the row with 16000 samples refers to them.
    const QString path = writeCaptureFile(folder, samples, sampleTime, 13777, 2100);
    QVERIFY(!path.isEmpty());
    QStringList fileOptions;
    // The options are read in pairs of name and value. A row with an option that takes no value
    // would shift the pairs after it.
    for (int i = 0; i + 1 < options.size(); i += 2) {
        if (options[i] == QLatin1String("--clock") || options[i] == QLatin1String("--memory"))
            fileOptions << options[i] << options[i + 1];
    }
    // Loads the same file with the same loading options as the command, so that the expected times
    // rest on the same Takt_Zeit, for instance with --clock 50.
    const LoadedCapture loaded = loadCaptureForCommand(path, CliArguments::parse(QStringList{"measure"} + fileOptions));
    QVERIFY(loaded.capture.Takt_Zeit > 0);
    // −1 stands for the whole capture: 4000 samples become the range 0 to 3999.
    if (from < 0) {
        from = 0;
        to = samples - 1;
    }

    const QStringList lines = run(QStringList{"measure", path} + options).split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), channels.size() + 1);
    const QStringList header = lines[0].split(u',');
    // Cells are looked up by column name, so the order of the columns is free. A name the header
    // lacks gives an empty cell.
    const auto cell
        = [&](const QStringList& row, const char* column) { return row.value(header.indexOf(QLatin1String(column))); };
    // Output that is not a JSON array yields an empty array here and fails at the count below.
    const QJsonArray json
        = QJsonDocument::fromJson(run(QStringList{"measure", path, "--json"} + options).toUtf8()).array();
    QCOMPARE(json.size(), channels.size());

    for (int row = 0; row < channels.size(); ++row) {
        const int channel = channels[row];
        const Figures expected = referenceFigures(loaded.capture, channel, from, to);
        // Empty cells are kept in this split, unlike the empty lines above; dropping them would
        // move later cells under the wrong column.
        const QStringList csv = lines[row + 1].split(u',');
        QCOMPARE(cell(csv, "channel").toInt(), channel);
        QCOMPARE(cell(csv, "name"), defaultKanalName(channel));
        const Figures fromCsv{cell(csv, "rising").toInt(),          cell(csv, "falling").toInt(),
                              numberIn(cell(csv, "period_mean_s")), numberIn(cell(csv, "high_min_s")),
                              numberIn(cell(csv, "low_max_s")),     numberIn(cell(csv, "low_sd_s")),
                              numberIn(cell(csv, "duty"))};
        // For a channel without edges, such as channel 2, the command may leave the count empty,
        // which toInt turns into 0. An empty cell for the rising edges is then enough, and the
        // remaining figures are not compared.
        QVERIFY2(same(fromCsv, expected) || (expected.rising + expected.falling == 0 && cell(csv, "rising").isEmpty()),
                 qPrintable(QStringLiteral("channel %1: CSV %2, plainly %3")
                                .arg(channel)
                                .arg(describe(fromCsv), describe(expected))));

        const QJsonObject object = json[row].toObject();
        QCOMPARE(object[QLatin1String("channel")].toInt(), channel);
        const Figures fromJson{object[QLatin1String("rising")].toInt(),
                               object[QLatin1String("falling")].toInt(),
                               numberIn(object[QLatin1String("period_s")].toObject()[QLatin1String("mean")]),
                               numberIn(object[QLatin1String("high_s")].toObject()[QLatin1String("min")]),
                               numberIn(object[QLatin1String("low_s")].toObject()[QLatin1String("max")]),
                               numberIn(object[QLatin1String("low_s")].toObject()[QLatin1String("sd")]),
                               numberIn(object[QLatin1String("duty")])};
        // The same allowance as for the CSV, with null in place of the empty cell.
        QVERIFY2(same(fromJson, expected)
                     || (expected.rising + expected.falling == 0 && object[QLatin1String("rising")].isNull()),
                 qPrintable(QStringLiteral("channel %1: JSON %2, plainly %3")
                                .arg(channel)
                                .arg(describe(fromJson), describe(expected))));
    }
}

void TestMeasureCommand::unusableLines_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<bool>("usage");  // a usage error (exit 2), else a failure (exit 1)
    QTest::newRow("a range without its colon") << QStringList{"--range", "100"} << true;
    QTest::newRow("a range backwards") << QStringList{"--range", "900:100"} << true;
    QTest::newRow("a range and --from") << QStringList{"--range", "1:9", "--from", "T"} << true;
    QTest::newRow("a mark of no name") << QStringList{"--from", "M3"} << true;
    QTest::newRow("a glitch width of 1") << QStringList{"--glitch-width", "1"} << true;
    QTest::newRow("an option of another command") << QStringList{"-o", "x.csv"} << true;
    // The line itself is well formed; only the file decides that it cannot be carried out, hence a
    // failure and not a usage error.
    QTest::newRow("a marker the file lacks") << QStringList{"--from", "M1", "--to", "M2"} << false;
}

void TestMeasureCommand::unusableLines()
{
    QFETCH(QStringList, options);
    QFETCH(bool, usage);
    QTemporaryDir folder;
    // Both markers are left unplaced, which the row with M1 and M2 needs.
    const QString path = writeCaptureFile(folder, 4000, 0, 0, 0);
    QVERIFY(!path.isEmpty());
    // The type of the exception is part of the check: the macro fails if nothing is thrown or
    // something of another type is.
    if (usage)
        QVERIFY_THROWS_EXCEPTION(UsageError, run(QStringList{"measure", path} + options));
    else
        QVERIFY_THROWS_EXCEPTION(CommandFailure, run(QStringList{"measure", path} + options));
}

void TestMeasureCommand::trendFollowsEachCapture_data()
{
    QTest::addColumn<int>("channel");
    QTest::addColumn<QString>("metric");
    // The metric names are those referenceMetric tells apart; "glitches" is the one it reaches by
    // falling through.
    QTest::newRow("duty of channel 3") << 3 << "duty";
    QTest::newRow("frequency of channel 2") << 2 << "frequency";
    QTest::newRow("period of channel 4") << 4 << "period";
    QTest::newRow("high width of channel 0") << 0 << "high";
    QTest::newRow("low width of channel 1") << 1 << "low";
    QTest::newRow("rising edges of channel 7") << 7 << "rising";
    QTest::newRow("falling edges of channel 5") << 5 << "falling";
    QTest::newRow("glitches of channel 6") << 6 << "glitches";
}

void TestMeasureCommand::trendFollowsEachCapture()
{
    QFETCH(int, channel);
    QFETCH(QString, metric);
    QTemporaryDir folder;
    std::vector<Capture> captures;
    const QString path = writeHistory(folder, captures);
    QVERIFY(!path.isEmpty());
    const QStringList words{"trend", path, "--channel", QString::number(channel), "--metric", metric};

    const QStringList lines = run(words).split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), int(captures.size()) + 1);
    // Only the start is compared, so the heading may go on after the metric's name.
    QVERIFY2(lines[0].startsWith(QStringLiteral("number,time,") + metric), qPrintable(lines[0]));
    const QJsonArray json = QJsonDocument::fromJson(run(words + QStringList{"--json"}).toUtf8()).array();
    QCOMPARE(json.size(), int(captures.size()));
    for (size_t n = 0; n < captures.size(); ++n) {
        const std::optional<double> expected = referenceMetric(captures[n], channel, metric);
        const QStringList csv = lines[int(n) + 1].split(u',');
        QCOMPARE(csv.value(0), QString::number(n + 1));
        // QDateTime compares points in time, so the printed offset need not be the one arrivedAt
        // carries.
        QCOMPARE(QDateTime::fromString(csv.value(1), Qt::ISODateWithMs), captures[n].arrivedAt);
        // A missing expected value appears as -1 in the message only; the comparison itself keeps
        // it missing.
        QVERIFY2(
            near(numberIn(csv.value(2)), expected),
            qPrintable(
                QStringLiteral("capture %1: %2, plainly %3").arg(n + 1).arg(csv.value(2)).arg(expected.value_or(-1))));
        const QJsonObject object = json[int(n)].toObject();
        QCOMPARE(object[QLatin1String("number")].toInteger(), qint64(n + 1));
        QVERIFY(near(numberIn(object[QLatin1String("value")]), expected));
    }
}

void TestMeasureCommand::unusableTrendLines_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<bool>("historyThere");  // else the file named does not exist: a failure, not a usage error
    QTest::newRow("no channel") << QStringList{"--metric", "duty"} << true;
    QTest::newRow("channel 8") << QStringList{"--channel", "8", "--metric", "duty"} << true;
    // Metric names are case-sensitive: "duty" is known, "Duty" is refused.
    QTest::newRow("an unknown metric") << QStringList{"--channel", "1", "--metric", "Duty"} << true;
    QTest::newRow("an option of another command")
        << QStringList{"--channel", "1", "--metric", "duty", "--range", "1:2"} << true;
    QTest::newRow("no history there") << QStringList{"--channel", "1", "--metric", "duty"} << false;
}

void TestMeasureCommand::unusableTrendLines()
{
    QFETCH(QStringList, options);
    QFETCH(bool, historyThere);
    QTemporaryDir folder;
    std::vector<Capture> captures;
    // The path to the missing file is never empty, so the check below concerns only the history
    // that was written.
    const QString path
        = historyThere ? writeHistory(folder, captures) : folder.filePath(QStringLiteral("fehlt.sqlite"));
    QVERIFY(!path.isEmpty());
    if (historyThere)
        QVERIFY_THROWS_EXCEPTION(UsageError, run(QStringList{"trend", path} + options));
    else
        QVERIFY_THROWS_EXCEPTION(CommandFailure, run(QStringList{"trend", path} + options));
}

// No GUI application is created, so the test runs without a display.
QTEST_GUILESS_MAIN(TestMeasureCommand)
#include "tst_measurecommand.moc"
