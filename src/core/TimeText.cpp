#include "core/TimeText.h"

#include <QRegularExpression>

namespace {

/// The power of ten that turns the unit into picoseconds.
int unitExponent(const QString& unit)
{
    if (unit == QLatin1String("ns"))
        return 3;
    if (unit == QLatin1String("ms"))
        return 9;
    if (unit == QLatin1String("s"))
        return 12;
    return 6;  // us, µs (micro sign) or μs (Greek mu)
}

}  // namespace

TimeText readTimeText(const QString& text)
{
    static const QRegularExpression form(
        QStringLiteral("^\\s*([0-9]*)(?:[.,]([0-9]*))?\\s*(ns|us|\u00B5s|\u03BCs|ms|s)\\s*$"));
    const QRegularExpressionMatch match = form.match(text);
    const QString whole = match.captured(1);
    const QString decimals = match.captured(2);
    if (!match.hasMatch() || (whole.isEmpty() && decimals.isEmpty()))
        return {};
    TimeText time;
    time.isTime = true;
    const qsizetype separator = match.capturedStart(2) - 1;
    if (match.hasCaptured(2)) {
        time.decimalComma = text[separator] == u',';
        time.bareSeparator = whole.isEmpty() || decimals.isEmpty();
    }

    // The digits as one whole number times a power of ten, exact: trailing
    // zeros move into the exponent, so that "12.500ns" is 125 · 10^2 ps.
    QString digits = whole + decimals;
    int exponent = unitExponent(match.captured(3)) - static_cast<int>(decimals.size());
    while (digits.startsWith(u'0'))
        digits.remove(0, 1);
    while (digits.endsWith(u'0')) {
        digits.chop(1);
        ++exponent;
    }
    if (digits.isEmpty()) {
        time.picoseconds = 0;
        return time;
    }
    time.finerThanPicosecond = exponent < 0;
    if (exponent < 0 || digits.size() + exponent > 18)
        return time;  // a fraction of a picosecond, or too long to be a sample time
    int64_t picoseconds = digits.toLongLong();
    for (int i = 0; i < exponent; ++i)
        picoseconds *= 10;
    time.picoseconds = picoseconds;
    return time;
}
