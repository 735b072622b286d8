/*
 * Splits at the last "#", so "a#b.sqlite#7" gives "a#b.sqlite" and 7.
 */
#include "history/HistoryCaptureName.h"

#include <algorithm>

std::optional<HistoryCaptureName> parseHistoryCaptureName(const QString& text)
{
    const qsizetype hash = text.lastIndexOf(u'#');
    if (hash <= 0)
        return std::nullopt;
    const QStringView digits = QStringView(text).mid(hash + 1);
    // The number conversion alone would also accept a sign or spaces.
    if (digits.isEmpty() || !std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    bool ok = false;
    const CaptureNumber number = digits.toLongLong(&ok);
    // `ok` is false when the digits overflow 64 bits.
    if (!ok || number < 1)
        return std::nullopt;
    return HistoryCaptureName{text.left(hash), number};
}
