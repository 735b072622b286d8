/*
 * Reads rule files from JSON into a RuleSet and writes them back. parseRuleFile goes through
 * stages: Qt parses the text, duplicate keys are looked for in the raw bytes, then RuleReader
 * walks the document top down. The reader knows only paths; at the first fault it throws a
 * Refusal, which parseRuleFile turns into a line and column through jsonPosition. The name tables
 * serve both directions, so a name is written as it is read. conditionObject and actionValue
 * mirror the reader's condition and actions and must change together with them.
 */
#include "analysis/RuleFile.h"

#include "analysis/JsonLocation.h"
#include "analysis/WordSearch.h"
#include "decode/DecodeSetup.h"
#include "files/CheckedSave.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <array>
#include <cmath>
#include <limits>

namespace {

// The one version the reader accepts and the writer puts into the file.
constexpr int fileVersion = 1;

/// A name in the file and the value it stands for.
template <typename T> struct Named {
    const char* name;
    T value;
};

// The order here is also the order of the names in messages and of the actions ruleFileText
// writes.
constexpr std::array<Named<RuleAction>, 6> actionNames{{{"flag", RuleAction::Flag},
                                                        {"pin", RuleAction::Pin},
                                                        {"save", RuleAction::Save},
                                                        {"stop", RuleAction::Stop},
                                                        {"sound", RuleAction::Sound},
                                                        {"fail", RuleAction::Fail}}};
constexpr std::array<Named<SaveFormat>, 4> formatNames{
    {{"qnd", SaveFormat::Qnd}, {"vcd", SaveFormat::Vcd}, {"sr", SaveFormat::Sr}, {"csv", SaveFormat::Csv}}};
constexpr std::array<Named<PulseLevel>, 3> levelNames{
    {{"high", PulseLevel::High}, {"low", PulseLevel::Low}, {"any", PulseLevel::Any}}};
// The order is a contract: condition() switches on a name's place in this list, and
// conditionObject() picks the name by the index of the alternative in RuleCondition.
const char* const conditionNames[] = {"differs", "pulse", "stuck", "decoded", "count"};

template <typename T, size_t N> QString namesOf(const std::array<Named<T>, N>& names)
{
    QStringList list;
    for (const Named<T>& named : names)
        list << QString::fromLatin1(named.name);
    return list.join(QStringLiteral(", "));
}

// A value missing from the table gives the first name, so the result is never null; a new
// enumerator therefore needs its entry, or it would be written under that name.
template <typename T, size_t N> const char* nameOf(const std::array<Named<T>, N>& names, T value)
{
    for (const Named<T>& named : names) {
        if (named.value == value)
            return named.name;
    }
    return names.front().name;
}

QString quoted(const QString& text)
{
    return QStringLiteral("»") + text + QStringLiteral("«");
}

/// A value as the messages show what was found: short, JSON-like.
QString describe(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::String: {
        const QString text = value.toString();
        // Cut at 40 characters so that a long text can't swamp the message.
        return QLatin1Char('"') + (text.size() > 40 ? text.left(40) + QStringLiteral("…") : text) + QLatin1Char('"');
    }
    case QJsonValue::Double:
        return QString::number(value.toDouble());
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Array:
        return QStringLiteral("eine Liste");
    case QJsonValue::Object:
        return QStringLiteral("ein Objekt");
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        break;
    }
    return QStringLiteral("null");
}

// There is no default branch, so a compiler that checks enum switches can point at a new Qt error
// that has no text yet. NoError gives an empty text; the caller asks only after a failed parse.
QString syntaxMessage(QJsonParseError::ParseError error)
{
    switch (error) {
    case QJsonParseError::UnterminatedObject:
        return QStringLiteral("ein Objekt ist nicht mit } geschlossen (oder es fehlt ein Komma)");
    case QJsonParseError::MissingNameSeparator:
        return QStringLiteral("nach dem Schlüssel fehlt der Doppelpunkt");
    case QJsonParseError::UnterminatedArray:
        return QStringLiteral("eine Liste ist nicht mit ] geschlossen (oder es fehlt ein Komma)");
    case QJsonParseError::MissingValueSeparator:
        return QStringLiteral("zwischen zwei Einträgen fehlt ein Komma");
    case QJsonParseError::IllegalValue:
        return QStringLiteral("hier steht kein gültiger Wert");
    case QJsonParseError::TerminationByNumber:
        return QStringLiteral("die Datei endet mitten in einer Zahl");
    case QJsonParseError::IllegalNumber:
        return QStringLiteral("ungültige Zahl");
    case QJsonParseError::IllegalEscapeSequence:
        return QStringLiteral("ungültige Escape-Folge in einem Text");
    case QJsonParseError::IllegalUTF8String:
        return QStringLiteral("ungültiges UTF-8 in einem Text");
    case QJsonParseError::UnterminatedString:
        return QStringLiteral("ein Text ist nicht mit \" geschlossen");
    case QJsonParseError::MissingObject:
        return QStringLiteral("erwartet ein Objekt");
    case QJsonParseError::DeepNesting:
        return QStringLiteral("zu tief verschachtelt");
    case QJsonParseError::DocumentTooLarge:
        return QStringLiteral("die Datei ist zu groß");
    case QJsonParseError::GarbageAtEnd:
        return QStringLiteral("nach dem Ende des Objekts folgt noch etwas");
    case QJsonParseError::NoError:
        break;
    }
    return {};
}

/// A fault found in a rule file: where (a path into the document) and what.
struct Refusal {
    // For a missing key this is the object that lacks it, as the key itself has no place in the
    // text.
    JsonPath path;
    QString message;
};

/// Reads the rules out of a parsed document; throws Refusal at the first fault.
class RuleReader {
public:
    RuleSet rules(const QJsonObject& top)
    {
        allowOnly(top, {}, {"version", "rules"}, QStringLiteral("der Regeldatei"));
        const QJsonValue version = required(top, {}, "version", QStringLiteral("der Regeldatei"));
        // JSON numbers are read as doubles, so 1 and 1.0 both pass, while 1.5 and the text "1" are
        // refused.
        if (!version.isDouble() || version.toDouble() != fileVersion)
            refuse({QStringLiteral("version")}, QStringLiteral("Unbekannte Version %1: gelesen wird Version %2.")
                                                    .arg(describe(version))
                                                    .arg(fileVersion));
        const QJsonValue list = required(top, {}, "rules", QStringLiteral("der Regeldatei"));
        if (!list.isArray())
            refuse({QStringLiteral("rules")},
                   QStringLiteral("»rules« ist eine Liste [ … ] von Regeln, nicht %1.").arg(describe(list)));

        RuleSet set;
        const QJsonArray array = list.toArray();
        for (int i = 0; i < array.size(); ++i) {
            set.rules.push_back(rule(array[i], {QStringLiteral("rules"), i}, i));
            // Compares each new rule with those before it, so the fault lies at the later name: if
            // the first and third rule share one, i is 2, k is 0 and the message names rules 1 and
            // 3. rule() has cleared m_rule by then, so the message gets no prefix.
            for (int k = 0; k < i; ++k) {
                if (set.rules[size_t(k)].name == set.rules.back().name)
                    refuse({QStringLiteral("rules"), i, QStringLiteral("name")},
                           QStringLiteral("Der Regelname %1 kommt zweimal vor (Regel %2 und %3).")
                               .arg(quoted(set.rules.back().name))
                               .arg(k + 1)
                               .arg(i + 1));
            }
        }
        return set;
    }

private:
    // Leaves by exception, so the code after a call can rely on the tested condition. m_rule goes
    // in front when it is set and tells the user which rule is at fault.
    [[noreturn]] void refuse(JsonPath path, const QString& message) const
    {
        throw Refusal{std::move(path), m_rule.isEmpty() ? message : m_rule + QStringLiteral(": ") + message};
    }

    // path is a copy, so the caller's path stays as it is and can serve for the next key.
    static JsonPath joined(JsonPath path, const JsonStep& step)
    {
        path.push_back(step);
        return path;
    }

    QJsonObject object(const QJsonValue& value, const JsonPath& path, const QString& what) const
    {
        if (!value.isObject())
            refuse(path, QStringLiteral("%1 ist ein Objekt { … }, nicht %2.").arg(what, describe(value)));
        return value.toObject();
    }

    // A mistyped key is refused rather than ignored, since an optional setting would otherwise
    // silently fall back to its default. The path leads to the key itself.
    void allowOnly(const QJsonObject& object, const JsonPath& path, std::initializer_list<const char*> keys,
                   const QString& where) const
    {
        QStringList allowed;
        for (const char* key : keys)
            allowed << QString::fromLatin1(key);
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (!allowed.contains(it.key()))
                refuse(joined(path, it.key()), QStringLiteral("Unbekannter Schlüssel %1 in %2: erlaubt sind %3.")
                                                   .arg(quoted(it.key()), where, allowed.join(QStringLiteral(", "))));
        }
    }

    // Tests presence only: a key that holds null passes here and is left to the type check of the
    // caller.
    QJsonValue required(const QJsonObject& object, const JsonPath& path, const char* key, const QString& where) const
    {
        const QString name = QString::fromLatin1(key);
        if (!object.contains(name))
            refuse(path, QStringLiteral("In %1 fehlt %2.").arg(where, quoted(name)));
        return object.value(name);
    }

    QString text(const QJsonValue& value, const JsonPath& path, const QString& what) const
    {
        if (!value.isString())
            refuse(path, QStringLiteral("%1 ist ein Text in \"…\", nicht %2.").arg(what, describe(value)));
        return value.toString();
    }

    int integer(const QJsonValue& value, const JsonPath& path, int low, int high, const QString& what) const
    {
        const double number = value.toDouble(-1);
        // The range is tested before the cast, so int(number) can't overflow. 3.0 passes as 3, 3.5
        // fails the comparison with its floor, and a text fails isDouble.
        if (!value.isDouble() || number != std::floor(number) || number < low || number > high)
            refuse(path, QStringLiteral("%1 erwartet eine ganze Zahl %2 … %3, nicht %4.")
                             .arg(what)
                             .arg(low)
                             .arg(high)
                             .arg(describe(value)));
        return int(number);
    }

    int channel(const QJsonValue& value, const JsonPath& path) const
    {
        return integer(value, path, 0, 7, QStringLiteral("»channel«"));
    }

    template <typename T, size_t N>
    T choice(const QJsonValue& value, const JsonPath& path, const std::array<Named<T>, N>& names,
             const QString& what) const
    {
        const QString name = value.toString();
        for (const Named<T>& named : names) {
            // toString gives an empty text for a value that is no string, hence the type test. The
            // comparison is case-sensitive: High is not high.
            if (value.isString() && name == QLatin1String(named.name))
                return named.value;
        }
        refuse(path, QStringLiteral("%1 erwartet %2, nicht %3.").arg(what, namesOf(names), describe(value)));
    }

    // m_rule changes in steps so that messages name the rule as well as is known: nothing while
    // the value may be no object, then its number from 1, then its name. Being a member, it
    // reaches the nested readers without a parameter.
    Rule rule(const QJsonValue& value, const JsonPath& path, int index)
    {
        m_rule.clear();
        // This message already says which rule it is by number, so m_rule must be empty here.
        const QJsonObject object = this->object(value, path, QStringLiteral("Regel %1").arg(index + 1));
        m_rule = QStringLiteral("Regel %1").arg(index + 1);
        Rule rule;
        rule.name = text(required(object, path, "name", QStringLiteral("der Regel")),
                         joined(path, QStringLiteral("name")), QStringLiteral("»name«"));
        // The test trims, but the stored name keeps its spaces.
        if (rule.name.trimmed().isEmpty())
            refuse(joined(path, QStringLiteral("name")), QStringLiteral("»name« darf nicht leer sein."));
        m_rule = QStringLiteral("Regel ") + quoted(rule.name);
        // Comes after the name is read, so a fault from here on is reported under it.
        allowOnly(object, path, {"name", "when", "then"}, QStringLiteral("der Regel"));
        rule.when = condition(required(object, path, "when", QStringLiteral("der Regel")),
                              joined(path, QStringLiteral("when")));
        if (object.contains(QStringLiteral("then")))
            actions(object.value(QStringLiteral("then")), joined(path, QStringLiteral("then")), rule);
        // Otherwise the duplicate test in rules() would report its fault with this rule's prefix.
        m_rule.clear();
        return rule;
    }

    // An entry is a plain name or, to choose the file format, an object such as {"save": "vcd"}.
    // The plain "save" leaves rule.saveFormat untouched.
    void actions(const QJsonValue& value, const JsonPath& path, Rule& rule) const
    {
        if (!value.isArray())
            refuse(path, QStringLiteral("»then« ist eine Liste [ … ] von Aktionen, nicht %1.").arg(describe(value)));
        const QJsonArray list = value.toArray();
        for (int i = 0; i < list.size(); ++i) {
            const JsonPath at = joined(path, i);
            const QJsonValue entry = list[i];
            RuleAction action = RuleAction::Save;
            if (entry.isObject()) {
                const QJsonObject save = entry.toObject();
                allowOnly(save, at, {"save"}, QStringLiteral("einer Aktion"));
                const QJsonValue format = required(save, at, "save", QStringLiteral("der Aktion"));
                rule.saveFormat
                    = choice(format, joined(at, QStringLiteral("save")), formatNames, QStringLiteral("»save«"));
            } else {
                action = choice(entry, at, actionNames, QStringLiteral("Eine Aktion"));
            }
            // Also refuses "save" next to {"save": "vcd"}: both set the same flag, and a rule has
            // room for one format.
            if (rule.then.testFlag(action))
                refuse(at, QStringLiteral("Die Aktion %1 steht zweimal in »then«.")
                               .arg(quoted(QString::fromLatin1(nameOf(actionNames, action)))));
            rule.then |= action;
        }
    }

    // Dispatches on the single key of when: the key names the condition and its value holds the
    // settings. Each branch first refuses foreign keys, then reads its own.
    RuleCondition condition(const QJsonValue& value, const JsonPath& path) const
    {
        const QJsonObject when = object(value, path, QStringLiteral("»when«"));
        const QString choices = QStringLiteral("differs, pulse, stuck, decoded oder count");
        if (when.isEmpty())
            refuse(path, QStringLiteral("»when« braucht eine Bedingung: %1.").arg(choices));
        if (when.size() > 1)
            refuse(path, QStringLiteral("»when« hat mehr als eine Bedingung (%1): je Regel genau eine.")
                             .arg(when.keys().join(QStringLiteral(", "))));
        // The object holds exactly one entry here, so begin() is valid and is the condition.
        const QString kind = when.begin().key();
        const JsonPath at = joined(path, kind);
        const QString where = quoted(kind);
        int k = 0;
        // k < 5 comes first so that the list is not read past its end; k = 5 means the name was
        // not found.
        while (k < 5 && kind != QLatin1String(conditionNames[k]))
            ++k;
        if (k == 5)
            refuse(at, QStringLiteral("Unbekannte Bedingung %1: erlaubt sind %2.").arg(where, choices));
        const QJsonObject settings = object(when.begin().value(), at, where);
        switch (k) {
        case 0:
            allowOnly(settings, at, {"channels"}, where);
            return differs(settings, at);
        case 1:
            allowOnly(settings, at, {"channel", "level", "shorter", "longer"}, where);
            return pulse(settings, at);
        case 2:
            allowOnly(settings, at, {"channel"}, where);
            return StuckCondition{
                channel(required(settings, at, "channel", where), joined(at, QStringLiteral("channel")))};
        case 3:
            allowOnly(settings, at, {"decode", "contains", "absent"}, where);
            return decoded(settings, at);
        default:
            allowOnly(settings, at, {"decode", "matching", "min", "max"}, where);
            return count(settings, at);
        }
    }

    DiffersCondition differs(const QJsonObject& settings, const JsonPath& path) const
    {
        DiffersCondition differs;
        // Without the key the default mask of DiffersCondition stands, which the message below
        // describes as all channels.
        if (!settings.contains(QStringLiteral("channels")))
            return differs;
        const JsonPath at = joined(path, QStringLiteral("channels"));
        const QJsonValue value = settings.value(QStringLiteral("channels"));
        // An empty list is refused because it would leave a mask without a channel to compare.
        if (!value.isArray() || value.toArray().isEmpty())
            refuse(at, QStringLiteral("»channels« ist eine Liste von Kanälen 0 … 7 wie [0, 3] (ohne sie: alle), "
                                      "nicht %1.")
                           .arg(value.isArray() ? QStringLiteral("leer") : describe(value)));
        // The default mask must go first; bits left in it would look like channels listed twice.
        // [0, 3] then gives 1 | 8 = 9.
        differs.channels = 0;
        const QJsonArray list = value.toArray();
        for (int i = 0; i < list.size(); ++i) {
            // integer limits n to 0 … 7, so the shifted bit fits the 8-bit mask.
            const int n = integer(list[i], joined(at, i), 0, 7, QStringLiteral("Ein Kanal"));
            if (differs.channels & (1 << n))
                refuse(joined(at, i), QStringLiteral("Kanal %1 steht zweimal in »channels«.").arg(n));
            differs.channels |= uint8_t(1 << n);
        }
        return differs;
    }

    PulseCondition pulse(const QJsonObject& settings, const JsonPath& path) const
    {
        PulseCondition pulse;
        const QString where = QStringLiteral("»pulse«");
        pulse.channel = channel(required(settings, path, "channel", where), joined(path, QStringLiteral("channel")));
        if (settings.contains(QStringLiteral("level")))
            pulse.level = choice(settings.value(QStringLiteral("level")), joined(path, QStringLiteral("level")),
                                 levelNames, QStringLiteral("»level«"));
        const bool shorter = settings.contains(QStringLiteral("shorter"));
        // Equal answers mean both keys or neither. With both, the place is longer, the surplus
        // key; with neither, it is the condition as a whole.
        if (shorter == settings.contains(QStringLiteral("longer")))
            refuse(shorter ? joined(path, QStringLiteral("longer")) : path,
                   QStringLiteral("»pulse« braucht genau eine Grenze: »shorter« oder »longer«."));
        pulse.shorter = shorter;
        const QString key = shorter ? QStringLiteral("shorter") : QStringLiteral("longer");
        const JsonPath at = joined(path, key);
        const Parsed<Duration> limit = parseDuration(text(settings.value(key), at, quoted(key)));
        if (!limit)
            refuse(at, limit.error);
        pulse.limit = *limit.value;
        return pulse;
    }

    // Shared by decoded and count, which call it before they read a query, as the query needs the
    // protocol of the set-up.
    BusOptions decoder(const QJsonObject& settings, const JsonPath& path, const QString& where) const
    {
        const JsonPath at = joined(path, QStringLiteral("decode"));
        const Parsed<BusOptions> options
            = parseDecodeSetup(text(required(settings, path, "decode", where), at, QStringLiteral("»decode«")));
        if (!options)
            refuse(at, QStringLiteral("»decode«: ") + options.error);
        return *options.value;
    }

    QString query(const QJsonValue& value, const JsonPath& path, const QString& key, const BusOptions& decoder) const
    {
        const QString query = text(value, path, quoted(key));
        // Parsed only to refuse a bad query with its place in the file; the condition keeps the
        // text, and RuleEvaluator parses it again with the same protocol.
        const Parsed<WordQuery> parsed = WordQuery::parse(query, protocolOf(decoder));
        if (!parsed)
            refuse(path, quoted(key) + QStringLiteral(": ") + parsed.error);
        return query;
    }

    DecodedCondition decoded(const QJsonObject& settings, const JsonPath& path) const
    {
        DecodedCondition decoded;
        decoded.decode = decoder(settings, path, QStringLiteral("»decoded«"));
        const bool contains = settings.contains(QStringLiteral("contains"));
        // As in pulse, equal answers mean both keys or neither.
        if (contains == settings.contains(QStringLiteral("absent")))
            refuse(contains ? joined(path, QStringLiteral("absent")) : path,
                   QStringLiteral("»decoded« braucht genau eins von »contains« und »absent«."));
        decoded.absent = !contains;
        const QString key = contains ? QStringLiteral("contains") : QStringLiteral("absent");
        decoded.query = query(settings.value(key), joined(path, key), key, decoded.decode);
        return decoded;
    }

    CountCondition count(const QJsonObject& settings, const JsonPath& path) const
    {
        CountCondition count;
        count.decode = decoder(settings, path, QStringLiteral("»count«"));
        if (settings.contains(QStringLiteral("matching")))
            count.query = query(settings.value(QStringLiteral("matching")), joined(path, QStringLiteral("matching")),
                                QStringLiteral("matching"), count.decode);
        // A missing bound stays empty rather than 0, which is a bound of its own: max 0 hits only
        // when nothing is found.
        const auto bound = [&](const QString& key) -> std::optional<int> {
            if (!settings.contains(key))
                return std::nullopt;
            return integer(settings.value(key), joined(path, key), 0, std::numeric_limits<int>::max(), quoted(key));
        };
        count.min = bound(QStringLiteral("min"));
        count.max = bound(QStringLiteral("max"));
        // boundsText in the evaluator reads max when min is missing, so a count with neither must
        // not get through.
        if (!count.min && !count.max)
            refuse(path, QStringLiteral("»count« braucht »min«, »max« oder beide."));
        // Equal bounds are allowed and ask for an exact number.
        if (count.min && count.max && *count.min > *count.max)
            refuse(joined(path, QStringLiteral("max")),
                   QStringLiteral("»max« (%1) ist kleiner als »min« (%2).").arg(*count.max).arg(*count.min));
        return count;
    }

    QString m_rule;  ///< "Regel »name«" while a rule is read, for the messages
};

// Uses the short form where it suffices: save as Qnd becomes "save", save as Vcd becomes {"save":
// "vcd"}.
QJsonValue actionValue(RuleAction action, SaveFormat format)
{
    const QString name = QString::fromLatin1(nameOf(actionNames, action));
    if (action == RuleAction::Save && format != SaveFormat::Qnd)
        return QJsonObject{{name, QString::fromLatin1(nameOf(formatNames, format))}};
    return name;
}

// The counterpart of RuleReader's condition(). Settings that the file expresses by their absence,
// such as all channels or an empty query, are left out.
QJsonObject conditionObject(const RuleCondition& condition)
{
    QJsonObject settings;
    if (const auto* differs = std::get_if<DiffersCondition>(&condition)) {
        // All eight bits set means all channels, which the file says by having no channels key. A
        // mask of 9 is written as [0, 3].
        if (differs->channels != 0xFF) {
            QJsonArray channels;
            for (int n = 0; n < 8; ++n) {
                if (differs->channels & (1 << n))
                    channels.append(n);
            }
            settings[QStringLiteral("channels")] = channels;
        }
    } else if (const auto* pulse = std::get_if<PulseCondition>(&condition)) {
        settings[QStringLiteral("channel")] = pulse->channel;
        settings[QStringLiteral("level")] = QString::fromLatin1(nameOf(levelNames, pulse->level));
        settings[pulse->shorter ? QStringLiteral("shorter") : QStringLiteral("longer")] = durationText(pulse->limit);
    } else if (const auto* stuck = std::get_if<StuckCondition>(&condition)) {
        settings[QStringLiteral("channel")] = stuck->channel;
    } else if (const auto* decoded = std::get_if<DecodedCondition>(&condition)) {
        settings[QStringLiteral("decode")] = decodeSetupText(decoded->decode);
        settings[decoded->absent ? QStringLiteral("absent") : QStringLiteral("contains")] = decoded->query;
    } else {
        const CountCondition& count = std::get<CountCondition>(condition);
        settings[QStringLiteral("decode")] = decodeSetupText(count.decode);
        if (!count.query.isEmpty())
            settings[QStringLiteral("matching")] = count.query;
        // Tests whether the bound exists, not its value, so a bound of 0 is written.
        if (count.min)
            settings[QStringLiteral("min")] = *count.min;
        if (count.max)
            settings[QStringLiteral("max")] = *count.max;
    }
    return {{QString::fromLatin1(conditionNames[condition.index()]), settings}};
}

}  // namespace

QString RuleFileError::text() const
{
    // A line of 0 stands for no place at all, as loadRuleFile gives for a file it can't open.
    if (line <= 0)
        return message;
    if (column <= 0)
        return QStringLiteral("Zeile %1: %2").arg(line).arg(message);
    return QStringLiteral("Zeile %1, Spalte %2: %3").arg(line).arg(column).arg(message);
}

// The order of the stages matters: the position of a Refusal is found by path in text that must
// already be valid JSON and free of duplicate keys, or a path could lead to two places.
Parsed<RuleSet, RuleFileError> parseRuleFile(const QByteArray& utf8)
{
    using Result = Parsed<RuleSet, RuleFileError>;
    // Caught ahead of the JSON parser to say plainly that the file is empty; spaces and line
    // breaks alone count as empty.
    if (utf8.trimmed().isEmpty())
        return Result::failure({1, 1, QStringLiteral("Die Regeldatei ist leer.")});
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(utf8, &error);
    if (error.error != QJsonParseError::NoError) {
        // Qt reports a byte offset, which textPosition turns into a line and a column in
        // characters.
        const TextPosition at = textPosition(utf8, error.offset);
        return Result::failure(
            {at.line, at.column, QStringLiteral("Kein gültiges JSON: %1.").arg(syntaxMessage(error.error))});
    }
    if (!document.isObject())
        return Result::failure({1, 1,
                                QStringLiteral("Eine Regeldatei ist ein Objekt: {\"version\": 1, \"rules\": "
                                               "[ … ]}.")});
    // QJsonObject holds one value per key, so after parsing a duplicate can't be seen any more;
    // the raw text is searched instead.
    if (const std::optional<DuplicateKey> duplicate = firstDuplicateKey(utf8)) {
        const QString key = std::get<QString>(duplicate->path.back());
        return Result::failure({duplicate->position.line, duplicate->position.column,
                                QStringLiteral("Der Schlüssel %1 steht zweimal im selben Objekt.").arg(quoted(key))});
    }
    try {
        // A fresh reader per call, so no m_rule is left over from a read that was broken off.
        return Result::success(RuleReader().rules(document.object()));
    } catch (const Refusal& refusal) {
        const TextPosition at = jsonPosition(utf8, refusal.path);
        return Result::failure({at.line, at.column, refusal.message});
    }
}

Parsed<RuleSet, RuleFileError> loadRuleFile(const QString& path)
{
    // Opened without text mode, so the bytes reach the parser unchanged and positions match the
    // file.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Parsed<RuleSet, RuleFileError>::failure(
            {0, 0, QStringLiteral("Die Regeldatei %1 lässt sich nicht lesen: %2.").arg(path, file.errorString())});
    return parseRuleFile(file.readAll());
}

// The reader would accept a missing then, but the list is written even when it is empty.
QByteArray ruleFileText(const RuleSet& rules)
{
    QJsonArray list;
    for (const Rule& rule : rules.rules) {
        QJsonArray then;
        // Walking the table rather than the file's order gives a fixed sequence: a rule read with
        // stop before flag is written with flag first.
        for (const auto& [name, action] : actionNames) {
            if (rule.then.testFlag(action))
                then.append(actionValue(action, rule.saveFormat));
        }
        list.append(QJsonObject{{QStringLiteral("name"), rule.name},
                                {QStringLiteral("when"), conditionObject(rule.when)},
                                {QStringLiteral("then"), then}});
    }
    const QJsonObject top{{QStringLiteral("version"), fileVersion}, {QStringLiteral("rules"), list}};
    return QJsonDocument(top).toJson(QJsonDocument::Indented);
}

bool saveRuleFile(const QString& path, const RuleSet& rules)
{
    return saveBytes(path, ruleFileText(rules));
}
