/*
 * Pins the JSON text format of rule sets from both sides: what the reader accepts or refuses, and
 * what the writer puts out. Small builders make the JSON text and the expected structures
 * separately, so the reader is checked against hand-built values and not against the writer. Table
 * functions fill rows that the test of the same name fetches one at a time, while the round-trip
 * tests feed the writer's text back into the reader and compare sets by value. Refusals are
 * compared as complete German messages including line and column, so a changed wording or position
 * fails here. The file tests work in temporary folders of their own, and no state passes from one
 * test to another.
 */
#include "analysis/RuleFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Lets a Rule travel through the QVariant-based data table, from `addColumn<Rule>` to
// `QFETCH(Rule, expected)`. The macro specialises a Qt template, so it stands at global scope and
// not inside the unnamed namespace below.
Q_DECLARE_METATYPE(Rule)

namespace {

/// A rule file of one rule with `when` and `then` as written.
QByteArray oneRule(const QByteArray& when, const QByteArray& then = "[\"flag\"]")
{
    // Both arguments are pasted in as raw JSON, without quoting or checking, so a caller can pass
    // any value there. With `when` as {"stuck": {"channel": 4}} and the default `then`, the rule
    // reads {"name": "R", "when": {"stuck": {"channel": 4}}, "then": ["flag"]}.
    return "{\"version\": 1, \"rules\": [{\"name\": \"R\", \"when\": " + when + ", \"then\": " + then + "}]}";
}

// The expected counterpart of oneRule(): the name "R" and the default action Flag mirror that
// function's text, so rows which leave both at their defaults match. Change one default and the
// other has to follow. Qnd is what the reader yields when no format is named.
Rule rule(const RuleCondition& when, RuleActions then = RuleAction::Flag, SaveFormat format = SaveFormat::Qnd)
{
    return {QStringLiteral("R"), when, then, format};
}

// Times are given in picoseconds, so the expected values are whole numbers: 100ns is 100'000 and
// 1ms is 1'000'000'000. `shorter` chooses the side of the limit: true stands for the file key
// "shorter", false for "longer".
PulseCondition pulse(int channel, PulseLevel level, bool shorter, int64_t picoseconds)
{
    return {channel, level, shorter, {picoseconds}};
}

/// A set with a rule of each condition and every action.
RuleSet everyKindOfRule()
{
    // The names differ from one another because the reader refuses a set in which a name occurs
    // twice. A file states a format only inside the save action, so the rules without Save keep
    // Qnd, the value the reader gives them; another format there would be lost on the way through
    // the text.
    RuleSet set;
    // The mask has one bit per channel, bit 0 for channel 0: 0b1001 selects channels 0 and 3. The
    // next rule leaves the mask at its default, which stands for all eight channels.
    set.rules.push_back({"Abweichung", DiffersCondition{0b1001}, RuleAction::Flag | RuleAction::Fail, SaveFormat::Qnd});
    set.rules.push_back({"Alles gleich", DiffersCondition{}, RuleActions(), SaveFormat::Qnd});
    // 100'000 ps is 100ns. Save together with a format other than Qnd makes the writer use the
    // object form of the action, since the bare word "save" reads back as Qnd.
    set.rules.push_back(
        {"Glitch", pulse(3, PulseLevel::High, true, 100'000), RuleAction::Save | RuleAction::Pin, SaveFormat::Vcd});
    // 1'500'000'000 ps is 1.5ms, a limit with a fraction in its unit, which has to survive being
    // turned into text and parsed again.
    set.rules.push_back(
        {"Lange Pause", pulse(0, PulseLevel::Any, false, 1'500'000'000), RuleAction::Stop, SaveFormat::Qnd});
    set.rules.push_back({"Takt steht", StuckCondition{2}, RuleAction::Sound | RuleAction::Save, SaveFormat::Sr});
    // The query contains quotes and backslashes of its own, so it is escaped once more in the JSON
    // string. The last member tells the two forms apart: false is "contains", true is "absent", as
    // in the rule after this one.
    set.rules.push_back({"Antwort", DecodedCondition{UartOptions{3, 9600}, "\"OK\\r\\n\"", false},
                         RuleAction::Flag | RuleAction::Save, SaveFormat::Csv});
    set.rules.push_back({"Kein Fehlerbyte", DecodedCondition{SpiBusOptions{2, 1, 0, 4, 3, true}, "miso:A5 ?? 3C", true},
                         RuleAction::Fail, SaveFormat::Qnd});
    set.rules.push_back(
        {"Zugriffe", CountCondition{I2cOptions{1, 0}, "@50:W", 1, 10}, RuleAction::Flag, SaveFormat::Qnd});
    // An upper bound of 0 with no lower bound: zero is a real limit and must not be taken for a
    // missing one. The UART options set every value given here explicitly, so the decoder text has
    // to carry more than channel and baud rate. The empty query stands for a count without
    // "matching".
    set.rules.push_back({"Zeichen",
                         CountCondition{UartOptions{5, 115200, 7, UartParity::Even, 2, true}, "", std::nullopt, 0},
                         RuleActions(), SaveFormat::Qnd});
    // Umlauts, an ampersand and quotes in a name check both the encoding and the escaping;
    // savesAndLoadsAFile() looks for exactly this name in the bytes on disk.
    set.rules.push_back({"Ümläute & \"Zeichen\"", StuckCondition{7}, RuleAction::Flag, SaveFormat::Qnd});
    return set;
}

}  // namespace

/// Rule files: every condition and action read, every fault refused whole
/// with its place, and what is written reads back the same.
class TestRuleFile : public QObject {
    Q_OBJECT
private slots:
    // Qt Test finds the tests through these private slots. A slot ending in `_data` is not a test
    // itself: it runs first, and the slot with the same name minus the ending then runs once per
    // row. Renaming one of a pair without the other cuts the test off from its table.
    void readsEachConditionAndAction_data();
    void readsEachConditionAndAction();
    void refusesTheWholeFileWithThePlace_data();
    void refusesTheWholeFileWithThePlace();
    void writtenRulesReadBackTheSame();
    void writesTheCanonicalForms();
    void failingRulesOfASet_data();
    void failingRulesOfASet();
    void savesAndLoadsAFile();
    void aMissingFileIsRefused();
};

void TestRuleFile::readsEachConditionAndAction_data()
{
    // The column names and types must match those in the QFETCH calls of the test; a mismatch
    // shows up when the test runs, not when it is compiled.
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<Rule>("expected");

    QTest::newRow("differs on every channel") << oneRule(R"({"differs": {}})") << rule(DiffersCondition{});
    // The list is unsorted, [3, 0], yet gives the mask 0b1001: bit 3 and bit 0 are set whatever
    // the order.
    QTest::newRow("differs on some channels")
        << oneRule(R"({"differs": {"channels": [3, 0]}})") << rule(DiffersCondition{0b1001});
    // Naming all eight channels equals leaving the list out, so both spellings end up as the same
    // rule.
    QTest::newRow("differs on all eight named")
        << oneRule(R"({"differs": {"channels": [0,1,2,3,4,5,6,7]}})") << rule(DiffersCondition{});
    QTest::newRow("a short high pulse") << oneRule(R"({"pulse": {"channel": 3, "level": "high", "shorter": "100ns"}})")
                                        << rule(pulse(3, PulseLevel::High, true, 100'000));
    QTest::newRow("a long low pulse") << oneRule(R"({"pulse": {"channel": 7, "level": "low", "longer": "1ms"}})")
                                      << rule(pulse(7, PulseLevel::Low, false, 1'000'000'000));
    // Without "level" the pulse counts at any level. The fraction is exact in picoseconds: 1.5us
    // is 1'500'000.
    QTest::newRow("a pulse at any level") << oneRule(R"({"pulse": {"channel": 0, "shorter": "1.5us"}})")
                                          << rule(pulse(0, PulseLevel::Any, true, 1'500'000));
    // Three liberties of the format in one row: the keys in another order, a space between number
    // and unit, and the unit written with µ. 2 µs is 2'000'000 ps.
    QTest::newRow("any level written out") << oneRule(R"({"pulse": {"longer": "2 µs", "level": "any", "channel": 1}})")
                                           << rule(pulse(1, PulseLevel::Any, false, 2'000'000));
    QTest::newRow("stuck") << oneRule(R"({"stuck": {"channel": 2}})") << rule(StuckCondition{2});
    // JSON does not separate integers from fractions, so 2.0 passes as channel 2. The refusal
    // table holds the other side of this rule, where 2.5 is turned down.
    QTest::newRow("a channel as 2.0") << oneRule(R"({"stuck": {"channel": 2.0}})") << rule(StuckCondition{2});
    QTest::newRow("decoded contains") << oneRule(
        R"({"decoded": {"decode": "uart:rx=3,baud=9600", "contains": "A5 ?? 3C"}})")
                                      << rule(DecodedCondition{UartOptions{3, 9600}, "A5 ?? 3C", false});
    QTest::newRow("decoded absent") << oneRule(R"({"decoded": {"decode": "i2c:scl=1,sda=0", "absent": "@50:R"}})")
                                    << rule(DecodedCondition{I2cOptions{1, 0}, "@50:R", true});
    // The default SPI options equal the channels written out in this row. No "matching" key gives
    // an empty query.
    QTest::newRow("count between") << oneRule(
        R"({"count": {"decode": "spi:sck=2,mosi=1,miso=0", "min": 1, "max": 10}})")
                                   << rule(CountCondition{SpiBusOptions{}, "", 1, 10});
    // The bound that is not written stays empty instead of becoming 0 or some largest number.
    QTest::newRow("count at least, of matches")
        << oneRule(R"({"count": {"decode": "uart:rx=3,baud=9600", "matching": "\"OK\"", "min": 2}})")
        << rule(CountCondition{UartOptions{3, 9600}, "\"OK\"", 2, std::nullopt});
    QTest::newRow("count at most zero") << oneRule(R"({"count": {"decode": "i2c:scl=4,sda=5", "max": 0}})")
                                        << rule(CountCondition{I2cOptions{4, 5}, "", std::nullopt, 0});
    // The bare word "save" means the format Qnd, which is the default of rule().
    QTest::newRow("every action") << oneRule(R"({"stuck": {"channel": 1}})",
                                             R"(["flag", "pin", "save", "stop", "sound", "fail"])")
                                  << rule(StuckCondition{1}, RuleAction::Flag | RuleAction::Pin | RuleAction::Save
                                                                 | RuleAction::Stop | RuleAction::Sound
                                                                 | RuleAction::Fail);
    QTest::newRow("no action") << oneRule(R"({"stuck": {"channel": 1}})", "[]") << rule(StuckCondition{1}, {});
    QTest::newRow("save as vcd") << oneRule(R"({"stuck": {"channel": 1}})", R"([{"save": "vcd"}, "stop"])")
                                 << rule(StuckCondition{1}, RuleAction::Save | RuleAction::Stop, SaveFormat::Vcd);
    QTest::newRow("save as sr") << oneRule(R"({"stuck": {"channel": 1}})", R"([{"save": "sr"}])")
                                << rule(StuckCondition{1}, RuleAction::Save, SaveFormat::Sr);
    QTest::newRow("save as csv") << oneRule(R"({"stuck": {"channel": 1}})", R"([{"save": "csv"}])")
                                 << rule(StuckCondition{1}, RuleAction::Save, SaveFormat::Csv);
    QTest::newRow("save as qnd named") << oneRule(R"({"stuck": {"channel": 1}})", R"([{"save": "qnd"}])")
                                       << rule(StuckCondition{1}, RuleAction::Save, SaveFormat::Qnd);
    // Built by hand because oneRule() writes a "then" in every case. A missing "then" equals an
    // empty list: the rule has no action, and Flag is not assumed.
    QTest::newRow("then left out") << QByteArray(
        R"({"version": 1, "rules": [{"name": "R", "when": {"stuck": {"channel": 0}}}]})")
                                   << rule(StuckCondition{0}, {});
    // The three bytes are the UTF-8 byte order mark, which some editors put at the start of a
    // file. The reader has to skip it, since JSON itself does not begin with one.
    QTest::newRow("a byte order mark") << "\xEF\xBB\xBF" + oneRule(R"({"stuck": {"channel": 4}})")
                                       << rule(StuckCondition{4});
}

void TestRuleFile::readsEachConditionAndAction()
{
    QFETCH(QByteArray, file);
    QFETCH(Rule, expected);
    const Parsed<RuleSet, RuleFileError> parsed = parseRuleFile(file);
    // Must come before `value` is used: on a refusal it leaves the test and prints the reader's
    // own message, which names the place in the row's text.
    QVERIFY2(parsed, qPrintable(parsed.error.text()));
    QCOMPARE(parsed.value->rules.size(), size_t(1));
    // The whole rule is compared, so the name, the actions and the save format count as well as
    // the condition. The size check before it makes front() valid.
    QVERIFY(parsed.value->rules.front() == expected);
}

void TestRuleFile::refusesTheWholeFileWithThePlace_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("place");  // the fault is at its last occurrence
    // Holds the message without its "Zeile …, Spalte …" prefix, which the test works out from the
    // place. Bare literals fit this column.
    QTest::addColumn<QString>("message");

    // A valid file to break line by line: each rule on lines of its own.
    const QByteArray good = R"({
  "version": 1,
  "rules": [
    {
      "name": "Antwort",
      "when": {"decoded": {"decode": "uart:rx=3,baud=9600", "contains": "\"OK\""}},
      "then": ["flag", {"save": "vcd"}]
    },
    {
      "name": "Glitch",
      "when": {"pulse": {"channel": 3, "level": "high", "shorter": "100ns"}},
      "then": ["fail"]
    }
  ]
}
)";
    // Every row made with `broken` relies on this text being valid, so that the change is the one
    // fault in it. If it is refused, the function returns here, before a row has been added.
    QVERIFY(parseRuleFile(good));
    // Works on a copy, so the rows do not affect each other. It replaces the first occurrence, so
    // `from` needs enough context to hit the intended rule: "when" alone would hit »Antwort«,
    // while "when": {"pulse" reaches »Glitch«. In builds with asserts, a text that is not found
    // stops the run.
    const auto broken = [&good](const char* from, const char* to) {
        QByteArray file = good;
        const qsizetype at = file.indexOf(from);
        Q_ASSERT(at >= 0);
        return file.replace(at, qsizetype(qstrlen(from)), to);
    };

    // Broken JSON: the place the parser stopped at.
    QTest::newRow("empty file") << QByteArray("\n  \n") << QByteArray("") << "Die Regeldatei ist leer.";
    // The parser reports one character past the one it could not use: the brace after "flag" is
    // unexpected, and the place is the quote behind it.
    QTest::newRow("missing comma") << broken("\"flag\", {", "\"flag\" {") << QByteArray("\"save\"")
                                   << "Kein gültiges JSON: zwischen zwei Einträgen fehlt ein Komma.";
    // The unexpected character is the quote that opens "when", so the place is the w after it. The
    // parser expects the object to end there, hence the message about the closing brace with the
    // comma only as a second guess.
    QTest::newRow("missing comma between keys")
        << broken("\"Glitch\",", "\"Glitch\"") << QByteArray("when\": {\"pulse\"")
        << "Kein gültiges JSON: ein Objekt ist nicht mit } "
           "geschlossen (oder es fehlt ein Komma).";
    // Without its closing quote the name runs on over the line break to the quote that opens
    // "when". The string ends there, w is the unexpected character, and the place is the h after
    // it, one line below the actual slip.
    QTest::newRow("unclosed string") << broken("\"Glitch\",", "\"Glitch,") << QByteArray("hen\": {\"pulse\"")
                                     << "Kein gültiges JSON: ein Objekt ist nicht mit } geschlossen (oder es fehlt ein "
                                        "Komma).";
    QTest::newRow("invalid UTF-8 after an umlaut") << broken("\"Glitch\"", "\"Störung \xff\"") << QByteArray("\xff")
                                                   << "Kein gültiges JSON: ungültiges UTF-8 in "
                                                      "einem Text.";
    QTest::newRow("garbage at the end") << good + "#" << QByteArray("#")
                                        << "Kein gültiges JSON: nach dem Ende des Objekts folgt "
                                           "noch etwas.";
    QTest::newRow("a list on top") << QByteArray("[1, 2]") << QByteArray("")
                                   << "Eine Regeldatei ist ein Objekt: {\"version\": 1, \"rules\": "
                                      "[ … ]}.";
    // Plain JSON parsers tend to keep one of two equal keys silently; here the second one is the
    // fault, and the place is that second key.
    QTest::newRow("a key twice") << broken("\"then\": [\"fail\"]", "\"then\": [\"fail\"], \"name\": \"B\"")
                                 << QByteArray("\"name\": \"B\"")
                                 << "Der Schlüssel »name« steht zweimal im selben Objekt.";

    // The file's frame.
    QTest::newRow("no version") << broken("\"version\": 1,", "") << QByteArray("")
                                << "In der Regeldatei fehlt »version«.";
    // A value that is wrong for its key is reported at the key, not at the value. A message about
    // an entry of a list points at the entry itself, as the rows for actions and compared channels
    // show.
    QTest::newRow("version 2") << broken("\"version\": 1", "\"version\": 2") << QByteArray("\"version\"")
                               << "Unbekannte Version 2: gelesen wird Version 1.";
    QTest::newRow("version as text") << broken("\"version\": 1", "\"version\": \"1\"") << QByteArray("\"version\"")
                                     << "Unbekannte Version \"1\": gelesen wird Version 1.";
    QTest::newRow("unknown key on top") << broken("\"version\": 1,", "\"version\": 1, \"regeln\": [],")
                                        << QByteArray("\"regeln\"")
                                        << "Unbekannter Schlüssel »regeln« in der Regeldatei: "
                                           "erlaubt sind version, rules.";
    // A key missing at the top has no place of its own, so the fault lies at the start of the
    // file.
    QTest::newRow("no rules") << QByteArray("{\"version\": 1}") << QByteArray("") << "In der Regeldatei fehlt »rules«.";
    QTest::newRow("rules not a list") << QByteArray("{\"version\": 1,\n \"rules\": {}}") << QByteArray("\"rules\"")
                                      << "»rules« ist eine Liste [ … ] von Regeln, nicht ein Objekt.";
    QTest::newRow("a rule not an object") << QByteArray("{\"version\": 1, \"rules\": [\n  {\"name\": \"A\", \"when\": "
                                                        "{\"stuck\": {\"channel\": 1}}},\n  \"B\"]}")
                                          << QByteArray("\"B\"") << "Regel 2 ist ein Objekt { … }, nicht \"B\".";

    // A rule's own keys.
    QTest::newRow("no name") << broken("\"name\": \"Glitch\",", "") << QByteArray("{\n      \n")
                             << "Regel 2: In der Regel fehlt »name«.";
    // The name is a single space, so a blank name counts as empty. With no usable name to quote,
    // the message falls back to the number of the rule.
    QTest::newRow("empty name") << broken("\"Glitch\"", "\" \"") << QByteArray("\"name\": \" \"")
                                << "Regel 2: »name« darf nicht leer sein.";
    QTest::newRow("name not text") << broken("\"Glitch\"", "7") << QByteArray("\"name\": 7")
                                   << "Regel 2: »name« ist ein Text in \"…\", nicht 7.";
    // The message carries no rule prefix, as the name would fit both; it gives the two numbers
    // instead. The last occurrence of the place is the second rule's name.
    QTest::newRow("a name twice") << broken("\"Glitch\"", "\"Antwort\"") << QByteArray("\"name\": \"Antwort\"")
                                  << "Der Regelname »Antwort« kommt zweimal vor (Regel 1 und 2).";
    QTest::newRow("unknown key in a rule")
        << broken("\"then\": [\"fail\"]", "\"dann\": [\"fail\"]") << QByteArray("\"dann\"")
        << "Regel »Glitch«: Unbekannter Schlüssel »dann« in der "
           "Regel: erlaubt sind name, when, then.";
    // The rule now lacks "when" and has a key too many. The unknown key is what gets reported,
    // which leads straight to the misspelling.
    QTest::newRow("no condition") << broken("\"when\": {\"pulse\"", "\"wann\": {\"pulse\"") << QByteArray("\"wann\"")
                                  << "Regel »Glitch«: Unbekannter Schlüssel »wann« in der Regel: "
                                     "erlaubt sind name, when, then.";
    QTest::newRow("when without a condition")
        << broken("{\"pulse\": {\"channel\": 3, \"level\": \"high\", \"shorter\": "
                  "\"100ns\"}}",
                  "{}")
        << QByteArray("\"when\": {}")
        << "Regel »Glitch«: »when« braucht eine Bedingung: "
           "differs, pulse, stuck, decoded oder count.";
    // The message lists the conditions alphabetically, pulse before stuck, although the file has
    // stuck first.
    QTest::newRow("two conditions") << broken("{\"pulse\":", "{\"stuck\": {\"channel\": 1}, \"pulse\":")
                                    << QByteArray("\"when\": {\"stuck\"")
                                    << "Regel »Glitch«: »when« hat mehr als eine Bedingung (pulse, "
                                       "stuck): je Regel genau eine.";
    QTest::newRow("unknown condition") << broken("\"pulse\"", "\"puls\"") << QByteArray("\"puls\"")
                                       << "Regel »Glitch«: Unbekannte Bedingung »puls«: erlaubt "
                                          "sind differs, pulse, stuck, decoded oder count.";
    QTest::newRow("condition not an object")
        << broken("{\"pulse\": {\"channel\": 3, \"level\": \"high\", \"shorter\": \"100ns\"}}", "[]")
        << QByteArray("\"when\": []")
        << "Regel »Glitch«: »when« ist ein Objekt { … }, nicht "
           "eine Liste.";

    // The conditions' keys and values.
    QTest::newRow("channel 8") << broken("\"channel\": 3", "\"channel\": 8") << QByteArray("\"channel\": 8")
                               << "Regel »Glitch«: »channel« erwartet eine ganze Zahl 0 … 7, nicht 8.";
    QTest::newRow("channel as text") << broken("\"channel\": 3", "\"channel\": \"3\"")
                                     << QByteArray("\"channel\": \"3\"")
                                     << "Regel »Glitch«: »channel« erwartet eine ganze Zahl 0 … 7, "
                                        "nicht \"3\".";
    QTest::newRow("half a channel") << broken("\"channel\": 3", "\"channel\": 2.5") << QByteArray("\"channel\": 2.5")
                                    << "Regel »Glitch«: »channel« erwartet eine ganze Zahl 0 … 7, "
                                       "nicht 2.5.";
    // A missing key is reported at the key of the object that should hold it, here "pulse".
    QTest::newRow("no channel") << broken("\"channel\": 3, ", "") << QByteArray("\"pulse\"")
                                << "Regel »Glitch«: In »pulse« fehlt »channel«.";
    QTest::newRow("unknown level") << broken("\"high\"", "\"mid\"") << QByteArray("\"level\"")
                                   << "Regel »Glitch«: »level« erwartet high, low, any, nicht \"mid\".";
    // With both limits present the place is the second of them; with neither, as in the next row,
    // there is no such key and the fault moves up to "pulse".
    QTest::newRow("shorter and longer") << broken("\"shorter\": \"100ns\"",
                                                  "\"shorter\": \"100ns\", \"longer\": \"1s\"")
                                        << QByteArray("\"longer\"")
                                        << "Regel »Glitch«: »pulse« braucht genau eine Grenze: "
                                           "»shorter« oder »longer«.";
    QTest::newRow("neither shorter nor longer") << broken(", \"shorter\": \"100ns\"", "") << QByteArray("\"pulse\"")
                                                << "Regel »Glitch«: »pulse« braucht genau eine Grenze: "
                                                   "»shorter« oder »longer«.";
    QTest::newRow("a time without unit") << broken("\"100ns\"", "\"100\"") << QByteArray("\"shorter\"")
                                         << "Regel »Glitch«: Ungültige Dauer »100«: erwartet eine "
                                            "Zahl mit Einheit ns, us, µs, ms oder s, z. B. 100ns oder 1.5ms.";
    QTest::newRow("a time as a number") << broken("\"100ns\"", "100") << QByteArray("\"shorter\"")
                                        << "Regel »Glitch«: »shorter« ist ein Text in \"…\", nicht 100.";
    // The comma gets a message of its own, separate from the one for a missing unit, because 0,1
    // is the usual German way to write the number.
    QTest::newRow("a decimal comma") << broken("\"100ns\"", "\"0,1us\"") << QByteArray("\"shorter\"")
                                     << "Regel »Glitch«: Ungültige Dauer »0,1us«: Nachkommastellen "
                                        "mit Punkt, z. B. 1.5ms.";
    QTest::newRow("unknown key in a condition") << broken("\"level\"", "\"pegel\"") << QByteArray("\"pegel\"")
                                                << "Regel »Glitch«: Unbekannter Schlüssel »pegel« in "
                                                   "»pulse«: erlaubt sind channel, level, shorter, longer.";
    // The reader puts the rule and the key in front of the decoder parser's own message, so the
    // text is nested three deep and a change to the decoder's wording breaks this row.
    QTest::newRow("a wrong decoder") << broken("baud=9600", "baud=9k6") << QByteArray("\"decode\"")
                                     << "Regel »Antwort«: »decode«: Ungültiger Wert »9k6« für »baud«: "
                                        "erwartet eine Zahl 1 … 100000000.";
    QTest::newRow("no decoder") << broken("\"decode\": \"uart:rx=3,baud=9600\", ", "") << QByteArray("\"decoded\"")
                                << "Regel »Antwort«: In »decoded« fehlt »decode«.";
    // A query is checked against the protocol of its decoder: "@50" is valid with i2c elsewhere in
    // these tests, but refused with uart.
    QTest::newRow("a query of another protocol") << broken("\"\\\"OK\\\"\"", "\"@50\"") << QByteArray("\"contains\"")
                                                 << "Regel »Antwort«: »contains«: Einen Adressfilter "
                                                    "(@…) gibt es nur bei I²C.";
    // The inner quotes are gone, so the query is the bare word OK, which is neither a hex byte nor
    // quoted text.
    QTest::newRow("a wrong query") << broken("\"\\\"OK\\\"\"", "\"OK\"") << QByteArray("\"contains\"")
                                   << "Regel »Antwort«: »contains«: Unbekanntes Element »OK«: "
                                      "erwartet Bytes in Hex (z. B. 47, 0x47 oder $47), ?? oder \"Text\".";
    QTest::newRow("contains and absent") << broken("\"contains\": \"\\\"OK\\\"\"",
                                                   "\"contains\": \"\\\"OK\\\"\", \"absent\": \"A5\"")
                                         << QByteArray("\"absent\"")
                                         << "Regel »Antwort«: »decoded« braucht genau eins von "
                                            "»contains« und »absent«.";
    QTest::newRow("neither contains nor absent")
        << broken(", \"contains\": \"\\\"OK\\\"\"", "") << QByteArray("\"decoded\"")
        << "Regel »Antwort«: »decoded« braucht genau eins von "
           "»contains« und »absent«.";
    QTest::newRow("count without bounds")
        << broken("{\"decoded\": {\"decode\": \"uart:rx=3,baud=9600\", \"contains\": "
                  "\"\\\"OK\\\"\"}}",
                  "{\"count\": {\"decode\": \"uart:rx=3,baud=9600\"}}")
        << QByteArray("\"count\"") << "Regel »Antwort«: »count« braucht »min«, »max« oder beide.";
    // Both bounds are valid alone and fail only together. Equal bounds are not covered here; the
    // fault lies at "max".
    QTest::newRow("count min above max") << broken(
        "{\"decoded\": {\"decode\": \"uart:rx=3,baud=9600\", \"contains\": "
        "\"\\\"OK\\\"\"}}",
        "{\"count\": {\"decode\": \"uart:rx=3,baud=9600\", \"min\": 5, \"max\": 4}}")
                                         << QByteArray("\"max\"")
                                         << "Regel »Antwort«: »max« (4) ist kleiner als »min« (5).";
    QTest::newRow("count below zero") << broken("{\"decoded\": {\"decode\": \"uart:rx=3,baud=9600\", \"contains\": "
                                                "\"\\\"OK\\\"\"}}",
                                                "{\"count\": {\"decode\": \"uart:rx=3,baud=9600\", \"min\": -1}}")
                                      << QByteArray("\"min\"")
                                      << "Regel »Antwort«: »min« erwartet eine ganze Zahl 0 … "
                                         "2147483647, nicht -1.";
    QTest::newRow("count of a wrong query")
        << broken("{\"decoded\": {\"decode\": \"uart:rx=3,baud=9600\", \"contains\": "
                  "\"\\\"OK\\\"\"}}",
                  "{\"count\": {\"decode\": \"uart:rx=3,baud=9600\", \"matching\": "
                  "\"miso:A5\", \"min\": 1}}")
        << QByteArray("\"matching\"")
        << "Regel »Antwort«: »matching«: »miso:« gibt es nur bei "
           "SPI.";
    // An empty list is not the same as no list: leaving "channels" out selects all eight, while []
    // selects none and is refused.
    QTest::newRow("no channels to compare") << broken("{\"pulse\": {\"channel\": 3, \"level\": \"high\", \"shorter\": "
                                                      "\"100ns\"}}",
                                                      "{\"differs\": {\"channels\": []}}")
                                            << QByteArray("\"channels\"")
                                            << "Regel »Glitch«: »channels« ist eine Liste von "
                                               "Kanälen 0 … 7 wie [0, 3] (ohne sie: alle), nicht leer.";
    // The line break inside the list puts the repeated 1 on the next line, so the place has to be
    // that of the entry and not of the key or of the first 1.
    QTest::newRow("a channel twice to compare")
        << broken("{\"pulse\": {\"channel\": 3, \"level\": \"high\", "
                  "\"shorter\": \"100ns\"}}",
                  "{\"differs\": {\"channels\": [1,\n 2, 1]}}")
        << QByteArray("1]}") << "Regel »Glitch«: Kanal 1 steht zweimal in »channels«.";
    QTest::newRow("channel 9 to compare") << broken("{\"pulse\": {\"channel\": 3, \"level\": \"high\", \"shorter\": "
                                                    "\"100ns\"}}",
                                                    "{\"differs\": {\"channels\": [9]}}")
                                          << QByteArray("9]")
                                          << "Regel »Glitch«: Ein Kanal erwartet eine ganze Zahl 0 … "
                                             "7, nicht 9.";
    QTest::newRow("stuck without a channel")
        << broken("{\"pulse\": {\"channel\": 3, \"level\": \"high\", \"shorter\": "
                  "\"100ns\"}}",
                  "{\"stuck\": {}}")
        << QByteArray("\"stuck\"") << "Regel »Glitch«: In »stuck« fehlt »channel«.";

    // The actions.
    QTest::newRow("then not a list") << broken("[\"fail\"]", "\"fail\"") << QByteArray("\"then\": \"fail\"")
                                     << "Regel »Glitch«: »then« ist eine Liste [ … ] von Aktionen, "
                                        "nicht \"fail\".";
    QTest::newRow("unknown action") << broken("[\"fail\"]", "[\"fail\", \"blink\"]") << QByteArray("\"blink\"")
                                    << "Regel »Glitch«: Eine Aktion erwartet flag, pin, save, stop, "
                                       "sound, fail, nicht \"blink\".";
    QTest::newRow("an action twice") << broken("[\"fail\"]", "[\"fail\", \"fail\"]") << QByteArray("\"fail\"")
                                     << "Regel »Glitch«: Die Aktion »fail« steht zweimal in »then«.";
    // The object form and the bare word are the same action, so the pair counts as a repetition
    // even though they are written differently.
    QTest::newRow("save twice") << broken("[\"flag\", {\"save\": \"vcd\"}]", "[{\"save\": \"vcd\"}, \"save\"]")
                                << QByteArray("\"save\"]")
                                << "Regel »Antwort«: Die Aktion »save« steht zweimal in »then«.";
    QTest::newRow("unknown format") << broken("\"vcd\"", "\"png\"") << QByteArray("\"save\": \"png\"")
                                    << "Regel »Antwort«: »save« erwartet qnd, vcd, sr, csv, nicht "
                                       "\"png\".";
    QTest::newRow("unknown key of save") << broken("{\"save\": \"vcd\"}", "{\"save\": \"vcd\", \"to\": \"a.vcd\"}")
                                         << QByteArray("\"to\"")
                                         << "Regel »Antwort«: Unbekannter Schlüssel »to« in einer "
                                            "Aktion: erlaubt sind save.";
    // The object form exists for save alone; "flag" is a valid action as a word, but not as a key.
    QTest::newRow("an object of another action")
        << broken("{\"save\": \"vcd\"}", "{\"flag\": true}") << QByteArray("\"flag\": true")
        << "Regel »Antwort«: Unbekannter Schlüssel »flag« in "
           "einer Aktion: erlaubt sind save.";
}

void TestRuleFile::refusesTheWholeFileWithThePlace()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, place);
    QFETCH(QString, message);
    // The last occurrence matters for repeated texts: in ["fail", "fail"] the fault is the second
    // one. The check below catches a row whose place does not occur in its file.
    const qsizetype at = place.isEmpty() ? 0 : file.lastIndexOf(place);
    QVERIFY(at >= 0);
    const QByteArray before = file.left(at);
    const qsizetype line = before.count('\n') + 1;
    // Takes the bytes between the last line break and the fault and decodes them before counting,
    // so the column counts UTF-16 units. On the first line lastIndexOf() gives -1, and the + 1
    // turns that into the start of the text.
    const qsizetype column = QString::fromUtf8(before.mid(before.lastIndexOf('\n') + 1)).size() + 1;

    const Parsed<RuleSet, RuleFileError> parsed = parseRuleFile(file);
    QVERIFY(!parsed);
    // The message is filled in last, so a percent sign with a digit inside it would not be taken
    // for a placeholder.
    QCOMPARE(parsed.error.text(), QStringLiteral("Zeile %1, Spalte %2: %3").arg(line).arg(column).arg(message));
}

void TestRuleFile::writtenRulesReadBackTheSame()
{
    const RuleSet set = everyKindOfRule();
    const QByteArray text = ruleFileText(set);
    const Parsed<RuleSet, RuleFileError> loaded = parseRuleFile(text);
    QVERIFY2(loaded, qPrintable(loaded.error.text()));
    QVERIFY(*loaded.value == set);
    // Writing the loaded set again must give the same bytes. This also catches a difference in the
    // text that the comparison of the sets does not see.
    QCOMPARE(ruleFileText(*loaded.value), text);
}

void TestRuleFile::writesTheCanonicalForms()
{
    // Every part is valid but written in an unusual way: keys in another order, save before flag,
    // 1000us for 1ms, decoder options shuffled with a default among them, and no "then" in the
    // second rule.
    const QByteArray file = R"({"rules": [{"then": [{"save": "qnd"}, "flag"], "name": "P",
        "when": {"pulse": {"channel": 1, "longer": "1000us"}}},
        {"name": "D", "when": {"decoded": {"decode": "uart:baud=9600, rx=3,bits=8", "absent": " A5 "}}}], "version": 1})";
    const Parsed<RuleSet, RuleFileError> loaded = parseRuleFile(file);
    QVERIFY2(loaded, qPrintable(loaded.error.text()));
    const QByteArray written = ruleFileText(*loaded.value);
    // Keys come out alphabetically and actions in a fixed order, while the rules keep the order of
    // the file. Values take one form: {"save": "qnd"} becomes "save", the level any is written
    // out, 1000us becomes 1ms, and bits=8 disappears. The query " A5 " keeps its spaces, as it is
    // stored the way the user typed it.
    QCOMPARE(QString::fromUtf8(written), QStringLiteral(R"({
    "rules": [
        {
            "name": "P",
            "then": [
                "flag",
                "save"
            ],
            "when": {
                "pulse": {
                    "channel": 1,
                    "level": "any",
                    "longer": "1ms"
                }
            }
        },
        {
            "name": "D",
            "then": [
            ],
            "when": {
                "decoded": {
                    "absent": " A5 ",
                    "decode": "uart:rx=3,baud=9600"
                }
            }
        }
    ],
    "version": 1
}
)"));
    // The tidied text has to mean the same as the untidy one. The test for success comes first, so
    // `value` is not touched after a refusal.
    const Parsed<RuleSet, RuleFileError> again = parseRuleFile(written);
    QVERIFY(again && *again.value == *loaded.value);
}

void TestRuleFile::failingRulesOfASet_data()
{
    QTest::addColumn<QList<int>>("actions");  // per rule: RuleActions
    QTest::addColumn<QList<bool>>("failing");
    const int fail = int(RuleAction::Fail);
    const int flag = int(RuleAction::Flag);
    // The outcome depends on the whole set. If no rule has Fail, each of them fails the check,
    // even one without actions; as soon as one has it, the others stop counting. So Flag gives
    // true in {flag, 0}, but false in {flag, fail | flag, 0}.
    QTest::newRow("no rule says fail: every rule fails checks") << QList<int>{flag, 0} << QList<bool>{true, true};
    QTest::newRow("only those that say fail") << QList<int>{flag, fail | flag, 0} << QList<bool>{false, true, false};
    QTest::newRow("every rule says fail") << QList<int>{fail, fail} << QList<bool>{true, true};
}

void TestRuleFile::failingRulesOfASet()
{
    QFETCH(QList<int>, actions);
    QFETCH(QList<bool>, failing);
    RuleSet set;
    for (int i = 0; i < actions.size(); ++i)
        set.rules.push_back({QString::number(i), StuckCondition{i}, RuleActions(actions[i]), SaveFormat::Qnd});
    // Asks only once the set is complete, because a rule added later can change the answer for an
    // earlier one: the first rule of the second row would still count as failing while it is
    // alone.
    for (int i = 0; i < actions.size(); ++i)
        QCOMPARE(set.failsCheck(set.rules[size_t(i)]), failing[i]);
}

void TestRuleFile::savesAndLoadsAFile()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("regeln.json"));
    QVERIFY(saveRuleFile(path, everyKindOfRule()));
    const Parsed<RuleSet, RuleFileError> loaded = loadRuleFile(path);
    QVERIFY2(loaded, qPrintable(loaded.error.text()));
    // Compares with a freshly built set, so the loaded rules are measured against the source
    // values and not against anything the save call has handled.
    QVERIFY(*loaded.value == everyKindOfRule());

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.contains("\"Ümläute & \\\"Zeichen\\\"\""));  // UTF-8, as written
    // The folder "fehlt" does not exist, so the file cannot be created; the failure has to come
    // back as a false result.
    QVERIFY(!saveRuleFile(folder.filePath(QStringLiteral("fehlt/regeln.json")), everyKindOfRule()));
}

void TestRuleFile::aMissingFileIsRefused()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("fehlt.json"));
    const Parsed<RuleSet, RuleFileError> loaded = loadRuleFile(path);
    QVERIFY(!loaded);
    QCOMPARE(loaded.error.line, 0);
    QVERIFY(loaded.error.text().startsWith(QStringLiteral("Die Regeldatei %1 lässt sich nicht lesen: ").arg(path)));
}

// Builds a main() without an application object, so code tested here cannot count on one. The moc
// output has to be included below because the Q_OBJECT class is declared in this source file and
// not in a header.
QTEST_APPLESS_MAIN(TestRuleFile)
#include "tst_rulefile.moc"
