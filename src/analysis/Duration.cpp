/*
 * Converts between duration text and a count of picoseconds. Parsing leaves the digits to
 * readTimeText and turns each kind of rejection into its own German message; writing picks a unit
 * from a table and splits the count with integer division, so no decimals are lost.
 */
#include "analysis/Duration.h"

#include "core/TimeText.h"

#include <array>
#include <optional>

namespace {

struct Unit {
    const char16_t* name;
    int64_t picoseconds;
};

// The units durationText writes, the largest first.
constexpr std::array<Unit, 4> units{
    {{u"s", 1'000'000'000'000}, {u"ms", 1'000'000'000}, {u"µs", 1'000'000}, {u"ns", 1'000}}};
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
    const QString trimmed = text.trimmed().toString();
    // Rule files are JSON, written with a decimal point; the digits are read
    // as the command line reads a sample time.
    const TimeText time = readTimeText(trimmed);
    // Tested ahead of the general failure, so that a decimal comma gets its own message.
    if (time.isTime && time.decimalComma)
        return Result::failure(
            QStringLiteral("Ungültige Dauer »%1«: Nachkommastellen mit Punkt, z. B. 1.5ms.").arg(trimmed));
    if (!time.isTime || time.bareSeparator)
        return Result::failure(invalid(trimmed));
    if (time.finerThanPicosecond)
        return Result::failure(QStringLiteral("Die Dauer »%1« ist feiner als 1 ps.").arg(trimmed));
    // An absent count is reported as too long as well; this test must precede the next one, which
    // dereferences the count.
    if (!time.picoseconds || *time.picoseconds > longest)
        return Result::failure(QStringLiteral("Die Dauer »%1« ist zu lang: höchstens 3600 s.").arg(trimmed));
    if (*time.picoseconds == 0)
        return Result::failure(QStringLiteral("Die Dauer »%1« muss größer als 0 sein.").arg(trimmed));
    return Result::success({*time.picoseconds});
}

QString durationText(Duration duration)
{
    // Stays at ns when no unit fits, so 500 ps becomes 0.5ns.
    const Unit* unit = &units.back();
    for (const Unit& candidate : units) {
        if (duration.picoseconds >= candidate.picoseconds) {
            unit = &candidate;
            break;
        }
    }
    QString text = QString::number(duration.picoseconds / unit->picoseconds);
    // The remainder is padded with leading zeros to the unit's number of decimals: 1050000 ps in
    // µs leaves 50000, written 050000 and trimmed to 05, which gives 1.05µs.
    QString fraction = QStringLiteral("%1").arg(duration.picoseconds % unit->picoseconds,
                                                QString::number(unit->picoseconds).size() - 1, 10, QLatin1Char('0'));
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    if (!fraction.isEmpty())
        text += QLatin1Char('.') + fraction;
    return text + QString::fromUtf16(unit->name);
}
