/*
 * Builds one table of channel measurements in two forms, CSV text and JSON objects. Both walk the
 * rows in their given order and take the widths and statistics from the same two constant tables,
 * so a new entry there reaches both outputs. WidthCells prepares one width of one channel for
 * either form. A missing value travels as an empty optional until the last step, where it becomes
 * an empty cell or a JSON null.
 */
#include "analysis/MeasurementTable.h"

#include "decode/DecodeTable.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QStringList>

#include <optional>

namespace {

/// The widths of the table, in column order, with their column prefix.
struct WidthColumn {
    const char* prefix;
    std::optional<Statistics> ChannelMeasurement::*samples;
};

// The order here is the order of the CSV column groups, and the prefix also forms the JSON key,
// such as period_s.
constexpr std::array<WidthColumn, 3> WidthColumns{{
    {"period", &ChannelMeasurement::period},
    {"high", &ChannelMeasurement::high},
    {"low", &ChannelMeasurement::low},
}};

QString nameOf(int channel, const std::array<QString, 8>& names)
{
    // A channel outside 0 … 7 gets an empty name instead of an index past the array.
    return channel >= 0 && channel < 8 ? names[size_t(channel)] : QString();
}

/// A number as scripts read it: dot decimal separator, as few digits as give the value back.
QString csvNumber(std::optional<double> value)
{
    return value ? QString::number(*value, 'g', QLocale::FloatingPointShortest) : QString();
}

QJsonValue jsonNumber(std::optional<double> value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

/// min, mean, max, sd in seconds (nothing while the sample period is unknown) and the count.
struct WidthCells {
    std::optional<Statistics> seconds;
    std::optional<int> count;

    WidthCells(const ChannelMeasurement& measurement, const WidthColumn& column)
    {
        // The count is taken from the samples and not from the seconds, so it stays when inSeconds
        // gives nothing.
        const std::optional<Statistics>& samples = measurement.*column.samples;
        seconds = measurement.inSeconds(samples);
        if (samples)
            count = samples->count;
    }

    // Takes one statistic by member pointer, so the loops over StatisticsFields need no case per
    // field.
    std::optional<double> part(double Statistics::*field) const
    {
        return seconds ? std::optional<double>(*seconds.*field) : std::nullopt;
    }
};

constexpr std::array<std::pair<const char*, double Statistics::*>, 4> StatisticsFields{{
    {"min", &Statistics::min},
    {"mean", &Statistics::mean},
    {"max", &Statistics::max},
    {"sd", &Statistics::sd},
}};

}  // namespace

QString measurementCsv(const std::vector<MeasuredChannel>& rows, const std::array<QString, 8>& names)
{
    QStringList header{QStringLiteral("channel"), QStringLiteral("name"),         QStringLiteral("rising"),
                       QStringLiteral("falling"), QStringLiteral("frequency_hz"), QStringLiteral("duty")};
    for (const WidthColumn& column : WidthColumns) {
        // Prefix and field make the name, so period and min give period_min_s.
        for (const auto& [field, member] : StatisticsFields)
            header << QStringLiteral("%1_%2_s").arg(QLatin1String(column.prefix), QLatin1String(field));
        header << QStringLiteral("%1_count").arg(QLatin1String(column.prefix));
    }

    QList<QStringList> lines;
    for (const MeasuredChannel& row : rows) {
        QStringList cells{QString::number(row.channel), nameOf(row.channel, names)};
        if (const std::optional<ChannelMeasurement>& measurement = row.measurement) {
            cells << QString::number(measurement->rising) << QString::number(measurement->falling)
                  << csvNumber(measurement->frequencyHz()) << csvNumber(measurement->duty);
            for (const WidthColumn& column : WidthColumns) {
                const WidthCells width(*measurement, column);
                for (const auto& [field, member] : StatisticsFields)
                    cells << csvNumber(width.part(member));
                cells << (width.count ? QString::number(*width.count) : QString());
            }
        }
        // The header has 6 + 3 × 5 = 21 columns; a row without a measurement holds 2 cells here
        // and gets 19 empty ones, so each line keeps the header's width.
        while (cells.size() < header.size())
            cells << QString();
        lines << cells;
    }
    return csvText(header, lines);
}

QJsonArray measurementJson(const std::vector<MeasuredChannel>& rows, const std::array<QString, 8>& names)
{
    QJsonArray table;
    for (const MeasuredChannel& row : rows) {
        const std::optional<ChannelMeasurement>& measurement = row.measurement;
        QJsonObject object{{QStringLiteral("channel"), row.channel},
                           {QStringLiteral("name"), nameOf(row.channel, names)}};
        // A default QJsonValue is null, so the key is present even for a channel without a
        // measurement.
        object[QStringLiteral("rising")] = measurement ? QJsonValue(measurement->rising) : QJsonValue();
        object[QStringLiteral("falling")] = measurement ? QJsonValue(measurement->falling) : QJsonValue();
        object[QStringLiteral("frequency_hz")] = jsonNumber(measurement ? measurement->frequencyHz() : std::nullopt);
        object[QStringLiteral("duty")] = jsonNumber(measurement ? measurement->duty : std::nullopt);
        for (const WidthColumn& column : WidthColumns) {
            // Stays null unless the channel has a measurement that holds this width.
            QJsonValue value;
            if (measurement) {
                if (const WidthCells width(*measurement, column); width.count) {
                    QJsonObject statistics{{QStringLiteral("count"), *width.count}};
                    // While the sample period is unknown the four statistics are null and only
                    // count holds a number.
                    for (const auto& [field, member] : StatisticsFields)
                        statistics[QLatin1String(field)] = jsonNumber(width.part(member));
                    value = statistics;
                }
            }
            object[QStringLiteral("%1_s").arg(QLatin1String(column.prefix))] = value;
        }
        table.append(object);
    }
    return table;
}
