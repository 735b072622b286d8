#include "files/ExportCapture.h"

#include "core/CaptureState.h"
#include "files/ProfileFile.h"

#include <array>
#include <charconv>
#include <cmath>

namespace {

/// The period of a sample-time code in picoseconds; 0 for a code outside the
/// tables or an entry they do not hold.
int64_t samplePeriodPs(const CaptureState& state, int sampleTimeCode)
{
    if (sampleTimeCode < 0 || sampleTimeCode >= static_cast<int>(state.Takt_Zeit.size()))
        return 0;
    // Takt_Zeit holds nanoseconds with at most one decimal (12.5): rounding to
    // whole picoseconds gives the exact period.
    return std::llround(state.Takt_Zeit[static_cast<size_t>(sampleTimeCode)] * 1000.0);
}

/// The text of a pretrigger list index: index k keeps k eighths before the trigger.
QString pretriggerText(int pretriggerIndex)
{
    return QString::number(pretriggerIndex * 12.5, 'f', 1).replace(QLatin1Char('.'), QLatin1Char(',')) +
           QLatin1Char('%');
}

QString moduleText(const CaptureState& state)
{
    if (state.HW_Version.isEmpty())
        return QStringLiteral("Kein AVR-Quennix-Modul erkannt");
    return QStringLiteral("AVR-Quennix-Modul, Hardware Version %1, Software Version %2, Speicher %3")
        .arg(state.HW_Version, state.SW_Version, state.Speicher_Text);
}

}  // namespace

QString ExportCapture::comment() const
{
    return QStringLiteral("Triggersample %1, Pretrigger %2, %3").arg(triggerSample).arg(pretrigger, module);
}

std::optional<ExportCapture> makeExportCapture(const CaptureState& state, const ProfileData& profile)
{
    ExportCapture capture;
    capture.samplePeriodPs = samplePeriodPs(state, profile.sampleTimeIndex);
    for (int n = 0; n < 8; ++n) {
        if (profile.kanalShown[n] == 0)
            continue;
        const QString name = profile.Kanalnamen[n].trimmed();
        capture.channels.push_back({n, name.isEmpty() ? defaultKanalName(n) : name});
    }
    if (state.Sample_Anzahl <= 0 || capture.samplePeriodPs <= 0 || capture.channels.empty())
        return std::nullopt;

    capture.samples.reserve(static_cast<size_t>(state.Sample_Anzahl));
    for (int i = 0; i < state.Sample_Anzahl; ++i)
        capture.samples.push_back(state.sampleAt(i).value_or(0));
    capture.triggerSample = state.Trigger_Pos;
    capture.pretrigger = pretriggerText(profile.pretriggerIndex);
    capture.module = moduleText(state);
    capture.program = QStringLiteral("Quennix " QUENNIX_VERSION);
    return capture;
}

int64_t sampleRateHz(int64_t samplePeriodPs)
{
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
        fraction %= digit;
    }
    return out;
}

QByteArray exactDecimal(int64_t value, int64_t divisor)
{
    std::array<char, 40> text;
    return QByteArray(text.data(), writeExactDecimal(text.data(), value, divisor) - text.data());
}
