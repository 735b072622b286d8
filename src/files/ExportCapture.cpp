/*
 * Gathers a capture and a profile into one ExportCapture that no longer needs either, and does the
 * integer arithmetic for sample rates and decimal texts. makeExportCapture takes the period and
 * the shown channels first, gives up if one of them or the samples are missing, and asks for the
 * aligned samples only after that. writeExactDecimal produces the digits for exactDecimal, without
 * floating point.
 */
#include "files/ExportCapture.h"

#include "core/Capture.h"
#include "files/ProfileFile.h"

#include <array>
#include <charconv>
#include <cmath>

namespace {

/// The text of a pretrigger list index: index k keeps k eighths before the trigger.
QString pretriggerText(int pretriggerIndex)
{
    return QString::number(pretriggerIndex * 12.5, 'f', 1).replace(QLatin1Char('.'), QLatin1Char(','))
           + QLatin1Char('%');
}

QString moduleText(const Capture& capture)
{
    if (capture.HW_Version.isEmpty())
        return QStringLiteral("Kein AVR-Quennix-Modul erkannt");
    return QStringLiteral("AVR-Quennix-Modul, Hardware Version %1, Software Version %2, Speicher %3")
        .arg(capture.HW_Version, capture.SW_Version, capture.Speicher_Text);
}

}  // namespace

QString ExportCapture::comment() const
{
    return QStringLiteral("Triggersample %1, Pretrigger %2, %3").arg(triggerSample).arg(pretrigger, module);
}

std::optional<ExportCapture> makeExportCapture(const Capture& source, const ProfileData& profile)
{
    ExportCapture capture;
    capture.samplePeriodPs = source.samplePeriodPs();
    for (int n = 0; n < 8; ++n) {
        if (profile.kanalShown[n] == 0)
            continue;
        // The number stays with the name because hidden channels leave gaps: with only 2 and 5
        // shown, the list holds bits 2 and 5.
        const QString name = profile.Kanalnamen[n].trimmed();
        capture.channels.push_back({n, name.isEmpty() ? defaultKanalName(n) : name});
    }
    if (source.Sample_Anzahl <= 0 || capture.samplePeriodPs <= 0 || capture.channels.empty())
        return std::nullopt;

    capture.samples = source.alignedSamples();
    capture.triggerSample = source.Trigger_Pos;
    capture.pretrigger = pretriggerText(profile.pretriggerIndex);
    capture.module = moduleText(source);
    capture.program = QStringLiteral("Quennix " QUENNIX_VERSION);
    return capture;
}

int64_t sampleRateHz(int64_t samplePeriodPs)
{
    // Half a period added before the division rounds to the nearest hertz; the period must not be
    // 0.
    return (picosecondsPerSecond + samplePeriodPs / 2) / samplePeriodPs;
}

char* writeExactDecimal(char* out, int64_t value, int64_t divisor)
{
    out = std::to_chars(out, out + 20, value / divisor).ptr;
    int64_t fraction = value % divisor;
    if (fraction != 0)
        *out++ = '.';
    // Digit by digit from the tenths on, until nothing is left: no trailing zeros.
    for (int64_t digit = divisor / 10; fraction != 0; digit /= 10) {
        *out++ = static_cast<char>('0' + fraction / digit);
        // Leaves 0 at digit 1 at the latest, so the loop ends before it could divide by 0; 2050 /
        // 1000 runs through 50, 50, 0 and gives 2.05.
        fraction %= digit;
    }
    return out;
}

QByteArray exactDecimal(int64_t value, int64_t divisor)
{
    std::array<char, 40> text;
    return QByteArray(text.data(), writeExactDecimal(text.data(), value, divisor) - text.data());
}
