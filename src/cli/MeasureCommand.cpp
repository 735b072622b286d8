/*
 * Puts measurements into a form for scripts: the channels of one file as a table, or one metric
 * over the captures of a history as a series. measureCommand loads the file, reduces the channels
 * to the shown ones, settles the range and passes all of it to measureChannels. trendCommand opens
 * a store for reading, lets historyTrend compute the points and formats them itself. Both take the
 * glitch width from the same option and write CSV unless --json is given.
 */
#include "cli/MeasureCommand.h"
#include "cli/HelpText.h"

#include "analysis/MeasurementTable.h"
#include "cli/CliArguments.h"
#include "cli/LoadedCapture.h"
#include "cli/OutputFile.h"
#include "history/HistoryStore.h"
#include "history/HistoryTrend.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

namespace {

const QString fromOption = QStringLiteral("--from");
const QString toOption = QStringLiteral("--to");
const QString rangeOption = QStringLiteral("--range");
const QString glitchWidthOption = QStringLiteral("--glitch-width");
const QString jsonOption = QStringLiteral("--json");

// Pulses shorter than this many samples count as glitches, so the lower bound 2 singles out pulses
// of one sample; a bound of 1 could match none.
int glitchWidthOf(const CliArguments& arguments)
{
    return arguments.number(glitchWidthOption, 2, 1'000'000, DefaultGlitchWidth);
}

/// A number as scripts read it: dot decimal separator, as few digits as give the value back.
QString numberText(double value)
{
    // The shortest form that reads back as the same double: 0.1 stays "0.1" without a tail of
    // digits. Very small and very large values come out with an exponent.
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

/// The arrival time with milliseconds and offset from UTC (ISO 8601), empty when unknown.
QString timeText(const QDateTime& time)
{
    return time.isValid() ? time.toString(Qt::ISODateWithMs) : QString();
}

/// A sample index on the command line: a number, or the mark T, M1 or M2 as the file holds it.
int sampleOf(const QString& option, const LoadedCapture& loaded, const CliArguments& arguments)
{
    const QString text = arguments.text(option);
    // Position 0 means that the marker is not set, so it must not be taken for sample 0. It is a
    // CommandFailure, not a UsageError, because the option is well formed and the file lacks the
    // mark.
    const auto placed = [&](int16_t position, const char* name) {
        if (position == 0)
            throw CommandFailure(QStringLiteral("%1: %2 ist in der Datei nicht gesetzt.").arg(option, name));
        return int(position);
    };
    // The marks are compared exactly; "m1" falls through to the number and is refused there. The
    // trigger position is returned as it is, without the markers' test for 0.
    if (text == QLatin1String("T"))
        return loaded.capture.Trigger_Pos;
    if (text == QLatin1String("M1"))
        return placed(loaded.view.Marker1_Pos, "Marker 1");
    if (text == QLatin1String("M2"))
        return placed(loaded.view.Marker2_Pos, "Marker 2");
    bool ok = false;
    // There is no upper limit here; rangeOf cuts the finished range to the capture.
    const int sample = text.toInt(&ok);
    if (!ok || sample < 0)
        throw UsageError(
            QStringLiteral("%1 erwartet T, M1, M2 oder eine Samplenummer, nicht \"%2\".").arg(option, text));
    return sample;
}

/// The samples to measure, both ends included, in either order of the two ends.
SampleRange rangeOf(const LoadedCapture& loaded, const CliArguments& arguments)
{
    // --range and --from/--to differ in strictness. "--range 900:100" is refused, while "--from
    // 900 --to 100" measures 100 to 900, since the marks may lie in either order in the file.
    const SampleRange whole = SampleRange::whole(loaded.capture);
    if (arguments.has(rangeOption)) {
        if (arguments.has(fromOption) || arguments.has(toOption))
            throw UsageError(QStringLiteral("--range und --from/--to schließen einander aus."));
        const QString text = arguments.text(rangeOption);
        const QStringList ends = text.split(u':');
        bool okFrom = false;
        bool okTo = false;
        // value() gives an empty string for a part that is not there, so "100" without a colon
        // fails in toInt instead of reading past the list.
        const int from = ends.value(0).toInt(&okFrom);
        const int to = ends.value(1).toInt(&okTo);
        // "1:2:3" fails by its three parts. Equal ends are allowed: "5:5" is a single sample, as
        // both ends count.
        if (ends.size() != 2 || !okFrom || !okTo || from < 0 || to < from)
            throw UsageError(
                QStringLiteral("--range erwartet ANFANG:ENDE (Samplenummern, ANFANG ≤ ENDE), nicht \"%1\".").arg(text));
        return SampleRange{from, to}.clampedTo(loaded.capture);
    }
    // A missing end is taken from the whole capture, so --to 200 alone measures from its first
    // sample up to 200.
    const int from = arguments.has(fromOption) ? sampleOf(fromOption, loaded, arguments) : whole.from;
    const int to = arguments.has(toOption) ? sampleOf(toOption, loaded, arguments) : whole.to;
    return SampleRange{std::min(from, to), std::max(from, to)}.clampedTo(loaded.capture);
}

}  // namespace

int measureCommand(const CliArguments& arguments, QTextStream& out)
{
    const QStringList words = arguments.positional();
    if (words.size() != 1)
        throw UsageError(QStringLiteral("Aufruf: quennix-cli measure DATEI.qnd [Optionen]"));
    arguments.allowOnly({QStringLiteral("--channels"), fromOption, toOption, rangeOption, glitchWidthOption, jsonOption,
                         QStringLiteral("--memory"), QStringLiteral("--clock")});
    // Read before the file is loaded, so a bad number is reported without that work. The range has
    // to wait, because T, M1 and M2 are known only from the file.
    const int glitchWidth = glitchWidthOf(arguments);
    LoadedCapture loaded = loadCaptureForCommand(words[0], arguments);
    // The choice is entered in the profile's shown flags, which the loop below reads.
    applyChannelChoice(loaded.profile, arguments);
    // Collected in ascending order, so the rows follow the channel numbers and not the order given
    // on the command line.
    std::vector<int> channels;
    for (int n = 0; n < 8; ++n) {
        if (loaded.profile.kanalShown[n])
            channels.push_back(n);
    }
    const std::vector<MeasuredChannel> rows
        = measureChannels(loaded.capture, channels, rangeOf(loaded, arguments), glitchWidth);
    if (arguments.has(jsonOption))
        out << QJsonDocument(measurementJson(rows, loaded.profile.Kanalnamen)).toJson();
    else
        out << measurementCsv(rows, loaded.profile.Kanalnamen);
    return 0;
}

// The command line is checked completely before the history is opened. Each point becomes one row,
// also when its time or value is missing, so the rows match the captures by their number.
int trendCommand(const CliArguments& arguments, QTextStream& out)
{
    const QStringList words = arguments.positional();
    if (words.size() != 1)
        throw UsageError(QStringLiteral("Aufruf: quennix-cli trend VERLAUF.sqlite --channel N --metric NAME"));
    arguments.allowOnly({QStringLiteral("--channel"), QStringLiteral("--metric"), glitchWidthOption, jsonOption});
    // Unlike the glitch width, the channel is asked for without a default value.
    const int channel = arguments.number(QStringLiteral("--channel"), 0, 7);
    const QString name = arguments.text(QStringLiteral("--metric"));
    const std::optional<Metric> metric = metricFromName(name);
    if (!metric) {
        // The message is built from AllMetrics and so follows that list when a metric is added.
        QStringList names;
        for (const Metric known : AllMetrics)
            names << metricName(known);
        throw UsageError(
            QStringLiteral("--metric erwartet %1, nicht \"%2\".").arg(names.join(QStringLiteral(", ")), name));
    }
    const int glitchWidth = glitchWidthOf(arguments);
    HistoryStore store;
    if (const QString error = store.open(words[0], HistoryStore::Access::ReadOnly); !error.isEmpty())
        throw CommandFailure(error);
    const std::vector<TrendPoint> points = historyTrend(store, channel, *metric, glitchWidth);

    if (arguments.has(jsonOption)) {
        QJsonArray rows;
        for (const TrendPoint& point : points) {
            // A missing time or value is written as null; the keys stay, so all rows have the same
            // shape.
            rows.append(QJsonObject{
                {QStringLiteral("number"), point.number},
                {QStringLiteral("time"),
                 point.arrivedAt.isValid() ? QJsonValue(timeText(point.arrivedAt)) : QJsonValue(QJsonValue::Null)},
                {QStringLiteral("value"), point.value ? QJsonValue(*point.value) : QJsonValue(QJsonValue::Null)}});
        }
        out << QJsonDocument(rows).toJson();
        return 0;
    }
    const QString unit = metricUnit(*metric);
    // The unit is appended to the column name in lower case: frequency in Hz gives "frequency_hz".
    // A metric without a unit keeps its bare name.
    out << "number,time," << metricName(*metric) << (unit.isEmpty() ? QString() : QLatin1Char('_') + unit.toLower())
        << '\n';
    // Missing fields stay empty between their commas: capture 7 with neither time nor value gives
    // "7,,".
    for (const TrendPoint& point : points)
        out << point.number << ',' << timeText(point.arrivedAt) << ','
            << (point.value ? numberText(*point.value) : QString()) << '\n';
    return 0;
}

namespace {

/// The line of --glitch-width in both usages.
QString glitchWidthHelp()
{
    // The 2 is written out in the text and has to agree with DefaultGlitchWidth, which
    // glitchWidthOf uses.
    return optionHelp(QStringLiteral("--glitch-width N"),
                      QStringLiteral("Pulse kürzer als N Samples zählen als Glitch (2, wenn nicht genannt)"));
}

}  // namespace

QString measureUsage()
{
    return usageLines({QStringLiteral("measure DATEI.qnd [--channels 0,3] [--from M --to M | --range A:B] "
                                      "[--glitch-width N] [--json] [--memory 4k|8k|16k|32k] [--clock 50|80]")})
           + helpParagraph(QStringLiteral(
               "Misst die Kanäle einer Aufzeichnungsdatei wie das Fenster \"Messungen\": Flanken, Frequenz, "
               "Periode, High- und Low-Breite (min, Mittel, max, σ), Tastgrad; als CSV, Zeiten in Sekunden."))
           + optionsHeading() + optionHelp(QStringLiteral("--channels 0,3"), QStringLiteral("die gemessenen Kanäle"))
           + optionHelp(QStringLiteral("--from M"),
                        QStringLiteral("misst ab Marke M: T, M1, M2 (Trigger und Marker der Datei) oder eine "
                                       "Samplenummer"))
           + optionHelp(QStringLiteral("--to M"), QStringLiteral("misst bis Marke M, wie --from"))
           + optionHelp(QStringLiteral("--range A:B"), QStringLiteral("die Samples A bis B, beide gezählt"))
           + glitchWidthHelp() + optionHelp(QStringLiteral("--json"), QStringLiteral("die Tabelle als JSON"))
           + captureFileOptionsHelp();
}

// The metric names are written out here twice, in the form and in the option's description. A new
// metric has to be added in both places, while trendCommand's error message picks it up from
// AllMetrics.
QString trendUsage()
{
    return usageLines({QStringLiteral("trend VERLAUF.sqlite --channel N --metric "
                                      "frequency|period|high|low|duty|rising|falling|glitches "
                                      "[--glitch-width N] [--json]")})
           + helpParagraph(QStringLiteral(
               "Gibt einen Messwert eines Kanals für jede Aufzeichnung eines Verlaufs aus (Nummer, Zeit, Wert), "
               "über die ganze Aufzeichnung gemessen; der Verlauf wird nur gelesen."))
           + optionsHeading() + optionHelp(QStringLiteral("--channel N"), QStringLiteral("der Kanal 0 bis 7"))
           + optionHelp(QStringLiteral("--metric NAME"),
                        QStringLiteral("frequency (Hz), period, high, low (Mittel in s), duty (0 bis 1), rising, "
                                       "falling, glitches (Anzahlen)"))
           + glitchWidthHelp() + optionHelp(QStringLiteral("--json"), QStringLiteral("die Zeilen als JSON"));
}
