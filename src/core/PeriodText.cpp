/*
 * Tries the units from the largest down: 12500 ns is below 1 ms, so it is divided by 1000 and
 * written in µs as 12.5.
 */
#include "core/PeriodText.h"

QString periodText(double nanoseconds, const QLocale& locale)
{
    if (nanoseconds <= 0)
        return {};
    const struct {
        double ns;
        const char16_t* unit;
    } units[] = {{1e6, u" ms"}, {1e3, u" µs"}, {1, u" ns"}};
    for (const auto& u : units) {
        if (nanoseconds >= u.ns || u.ns == 1)
            return locale.toString(nanoseconds / u.ns, 'g', 6) + QString::fromUtf16(u.unit);
    }
    return {};
}
