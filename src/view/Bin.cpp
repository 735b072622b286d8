/*
 * Formats an integer's low byte as fixed-width text: -1 gives "11111111" and "$FF".
 */
#include "view/Bin.h"

QString Bin(int Wert)
{
    QString text;
    for (int bit = 7; bit >= 0; --bit)
        text += (Wert >> bit) & 1 ? QLatin1Char('1') : QLatin1Char('0');
    return text;
}

QString Hex(int Wert)
{
    return QStringLiteral("$%1").arg(Wert & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
}
