#include "acquisition/TriggerEventTime.h"

#include <QLocale>

#include <algorithm>

TriggerEventTime triggerEventTime(int32_t ticks, const QLocale& locale)
{
    const long long milliseconds = std::max(static_cast<long long>(ticks) * 10 - 250, 0LL);
    if (milliseconds <= 1000)
        return {QString::number(milliseconds), QStringLiteral("ms")};

    // Shortest digits that read back as the same number: no trailing zeros,
    // no exponent, and no thousands grouping in long waits.
    QLocale plain = locale;
    plain.setNumberOptions(plain.numberOptions() | QLocale::OmitGroupSeparator);
    return {plain.toString(milliseconds / 1000.0, 'f', QLocale::FloatingPointShortest), QStringLiteral("s")};
}
