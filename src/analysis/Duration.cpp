#include "analysis/Duration.h"

#include <array>
#include <optional>

namespace {

struct Unit {
    const char16_t* name;
    int64_t picoseconds;
};

// The units rule files use; the largest first, as durationText picks them.
constexpr std::array<Unit, 6> units{{{u"s", 1'000'000'000'000},
                                     {u"ms", 1'000'000'000},
                                     {u"µs", 1'000'000},
                                     {u"μs", 1'000'000},  // Greek mu, as some keyboards type it
                                     {u"us", 1'000'000},
                                     {u"ns", 1'000}}};
constexpr int64_t longest = 3600 * units[0].picoseconds;

QString invalid(QStringView text)
{
    return QStringLiteral("Ungültige Dauer »%1«: erwartet eine Zahl mit Einheit ns, us, µs, ms oder s, z. B. "
                          "100ns oder 1.5ms.")
        .arg(text);
}

}  // namespace

Parsed<Duration> parseDuration(QStringView text)
{
    using Result = Parsed<Duration>;
    const QStringView trimmed = text.trimmed();
    qsizetype end = 0;
    while (
        end < trimmed.size()
        && ((trimmed[end] >= QLatin1Char('0') && trimmed[end] <= QLatin1Char('9')) || trimmed[end] == QLatin1Char('.')))
        ++end;
    const QStringView number = trimmed.left(end);
    const QStringView unitName = trimmed.mid(end).trimmed();
    if (unitName.startsWith(QLatin1Char(',')))
        return Result::failure(
            QStringLiteral("Ungültige Dauer »%1«: Nachkommastellen mit Punkt, z. B. 1.5ms.").arg(trimmed));

    const Unit* unit = nullptr;
    for (const Unit& candidate : units) {
        if (unitName == QStringView(candidate.name))
            unit = &candidate;
    }
    const qsizetype point = number.indexOf(QLatin1Char('.'));
    const QStringView whole = point < 0 ? number : number.left(point);
    const QStringView fraction = point < 0 ? QStringView() : number.mid(point + 1);
    if (!unit || whole.isEmpty() || fraction.contains(QLatin1Char('.')) || (point >= 0 && fraction.isEmpty()))
        return Result::failure(invalid(trimmed));

    // Digits beyond what 3600 s can hold are refused before they overflow.
    int64_t picoseconds = 0;
    for (const QChar digit : whole) {
        picoseconds = picoseconds * 10 + (digit.unicode() - '0') * unit->picoseconds;
        if (picoseconds > longest)
            return Result::failure(QStringLiteral("Die Dauer »%1« ist zu lang: höchstens 3600 s.").arg(trimmed));
    }
    int64_t place = unit->picoseconds;  // of the next decimal, times 10
    for (const QChar digit : fraction) {
        const int value = digit.unicode() - '0';
        if (place < 10) {
            if (value != 0)
                return Result::failure(QStringLiteral("Die Dauer »%1« ist feiner als 1 ps.").arg(trimmed));
            continue;
        }
        place /= 10;
        picoseconds += value * place;
    }
    if (picoseconds > longest)
        return Result::failure(QStringLiteral("Die Dauer »%1« ist zu lang: höchstens 3600 s.").arg(trimmed));
    if (picoseconds == 0)
        return Result::failure(QStringLiteral("Die Dauer »%1« muss größer als 0 sein.").arg(trimmed));
    return Result::success({picoseconds});
}

QString durationText(Duration duration)
{
    const Unit* unit = &units.back();
    for (const Unit& candidate : units) {
        if (duration.picoseconds >= candidate.picoseconds) {
            unit = &candidate;
            break;
        }
    }
    QString text = QString::number(duration.picoseconds / unit->picoseconds);
    QString fraction = QStringLiteral("%1").arg(duration.picoseconds % unit->picoseconds,
                                                QString::number(unit->picoseconds).size() - 1, 10, QLatin1Char('0'));
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    if (!fraction.isEmpty())
        text += QLatin1Char('.') + fraction;
    return text + QString::fromUtf16(unit->name);
}
