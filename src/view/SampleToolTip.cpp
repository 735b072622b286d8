/*
 * Builds the tooltip text line by line from the pointer position. X is resolved to a sample index
 * first, and everything after depends on it; Y only decides whether a channel line is added at the
 * end.
 */
#include "view/SampleToolTip.h"

#include "view/Annotation.h"
#include "view/Bin.h"
#include "view/MeasurementFormat.h"
#include "view/TraceMapping.h"
#include "view/ViewNavigation.h"

#include <cmath>

namespace {

/// "+1,250 µs": the distance from the trigger in the capture's sample period; "0,000 ns" on the trigger. Empty without
/// a known sample period.
QString timeFromTrigger(const Capture& capture, int sample, const QLocale& locale)
{
    const double period = capture.Takt_Zeit;
    if (period <= 0)
        return {};
    const double time = (sample - capture.Trigger_Pos) * period;
    // The unit is chosen from the magnitude and the sign put back afterwards: 5 samples before the
    // trigger at 100 ns give -500, scaled as 500 and prefixed "-".
    const ScaledValue scaled = scaleTime(std::abs(time));
    const QString sign = time > 0 ? QStringLiteral("+") : time < 0 ? QStringLiteral("-") : QString();
    return sign + formatMeasurement(scaled.value, locale) + QLatin1Char(' ') + scaled.unit;
}

}  // namespace

QString sampleToolTip(const Capture& capture, const ViewState& view, double X, double Y,
                      const std::array<bool, 8>& shown, const std::array<QString, 8>& names, const QLocale& locale)
{
    const std::optional<int> sample = sampleUnderPointer(capture, view, X);
    if (!sample)
        return {};
    QStringList lines{QStringLiteral("Sample %1").arg(*sample)};
    if (const QString time = timeFromTrigger(capture, *sample, locale); !time.isEmpty())
        lines << QStringLiteral("Zeit zum Trigger: %1").arg(time);
    // An index can lack a stored byte; the value line is then left out and the level reads "-".
    const std::optional<uint8_t> value = capture.sampleAt(*sample);
    if (value)
        lines << QStringLiteral("Wert: %1 %2").arg(Bin(*value), Hex(*value));
    if (Y >= 0 && Y < TraceMapping::Height) {
        const int channel = annotationChannel(Y);
        if (shown[channel]) {
            // Bit k is channel k: a value of 5 (binary 101) gives 1 on channel 2 and 0 on channel
            // 1.
            const QString level = value ? QString::number((*value >> channel) & 1) : QStringLiteral("-");
            // A channel still called "Kanal n" needs its name only once.
            QString channelText = QStringLiteral("Kanal %1").arg(channel);
            if (!names[channel].isEmpty() && names[channel] != channelText)
                channelText += QStringLiteral(" (%1)").arg(names[channel]);
            // Both arguments go in with one call, so a "%2" inside a channel name stays literal
            // text.
            lines << QStringLiteral("%1: Pegel %2").arg(channelText, level);
        }
    }
    return lines.join(QLatin1Char('\n'));
}
