/*
 * Turns a query text into a WordQuery and runs it over decoded words. parse() strips the prefixes,
 * then an address filter, and hands the rest to slashedExpression() or bytePattern(); the first
 * helper that fails has its German message passed up unchanged. find() builds a Matcher for a
 * single run, which picks the sequences to search, copies their values into a row of small
 * integers and looks for the pattern there. Positions in that row are mapped back through wordAt,
 * so hits are indexes into the caller's list. Note the two meanings of −1: in a pattern it accepts
 * any value, in the row it marks an incomplete word that the value search never accepts.
 */
#include "analysis/WordSearch.h"

#include <QElapsedTimer>
#include <QRegularExpressionMatchIterator>

#include <algorithm>

namespace {

using ParsedQuery = Parsed<WordQuery>;

constexpr int largestValue = 0x1FF;  // nine UART data bits
// Counted on the text as given, before blanks are trimmed; longestExpression counts only the
// characters between the slashes.
constexpr qsizetype longestQuery = 4096;
constexpr qsizetype longestExpression = 256;
// Lies outside Latin-1, so it cannot be confused with the character of a real byte value.
const QChar unreadable(0xFFFD);

QString quoted(QStringView text)
{
    return QStringLiteral("»") + text.toString() + QStringLiteral("«");
}

// Accepts ASCII digits only and returns −1 for anything else, which number() takes as the sign to
// refuse the whole text.
int hexDigit(QChar c)
{
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        return c.unicode() - '0';
    if (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
        return c.unicode() - 'a' + 10;
    if (c >= QLatin1Char('A') && c <= QLatin1Char('F'))
        return c.unicode() - 'A' + 10;
    return -1;
}

/// The value of one to `maxDigits` digits in `base` (10 or 16); nothing for any other text.
std::optional<int> number(QStringView digits, int base, int maxDigits)
{
    // The length limit also keeps the sum below from overflowing: callers ask for at most five
    // decimal or three hex digits. Leading zeros count towards it, so "0047" is refused where
    // three digits are allowed.
    if (digits.isEmpty() || digits.size() > maxDigits)
        return std::nullopt;
    int value = 0;
    for (const QChar c : digits) {
        const int digit = hexDigit(c);
        // hexDigit() knows A to F whatever the base, so the comparison with `base` is what refuses
        // "4F" as a decimal number.
        if (digit < 0 || digit >= base)
            return std::nullopt;
        // "1FF" in base 16 goes 1, then 1 * 16 + 15 = 31, then 31 * 16 + 15 = 511.
        value = value * base + digit;
    }
    return value;
}

/// The character that a backslash and `name` stand for in a quoted text
/// (\x, which carries its own value, aside); nothing for an unknown escape.
std::optional<char> escapedCharacter(QChar name)
{
    constexpr std::pair<char, char> escapes[]
        = {{'r', '\r'}, {'n', '\n'}, {'t', '\t'}, {'0', '\0'}, {'\\', '\\'}, {'"', '"'}};
    for (const auto& [escape, character] : escapes) {
        if (name == QLatin1Char(escape))
            return character;
    }
    return std::nullopt;
}

/// The bytes of a quoted text whose opening quote is at `text[pos]`; `pos`
/// ends behind the closing quote.
Parsed<std::vector<int>> quotedBytes(QStringView text, qsizetype& pos)
{
    using Result = Parsed<std::vector<int>>;
    std::vector<int> bytes;
    // The first ++pos steps over the opening quote. Each pass leaves `pos` on the last character
    // it used, so the loop's own step reaches the next one.
    for (++pos; pos < text.size(); ++pos) {
        const QChar c = text[pos];
        if (c == QLatin1Char('"')) {
            // The caller goes on reading at `pos`, so it has to stand behind the quote before
            // returning; otherwise the closing quote would be taken for the opening of another
            // text.
            ++pos;
            if (bytes.empty())
                return Result::failure(QStringLiteral("Leerer Text \"\" in der Suche."));
            return Result::success(std::move(bytes));
        }
        if (c.unicode() > 0xFF)
            return Result::failure(QStringLiteral("Das Zeichen %1 im Text ist kein einzelnes Byte (nur Latin-1).")
                                       .arg(quoted(text.mid(pos, 1))));
        if (c != QLatin1Char('\\')) {
            bytes.push_back(c.unicode());
            continue;
        }
        // A backslash as the very last character has nothing to escape; leaving the loop reports
        // the missing closing quote instead of reading past the end.
        if (++pos == text.size())
            break;
        if (text[pos] == QLatin1Char('x')) {
            const std::optional<int> value = number(text.mid(pos + 1, 2), 16, 2);
            // At the end of the text mid() returns fewer than two characters and number() would
            // accept a single digit. For the unfinished text "\x4 the second condition catches
            // this: the x is at 2, the size is 4, and 2 + 2 >= 4.
            if (!value || pos + 2 >= text.size())
                return Result::failure(QStringLiteral("Nach \\x im Text gehören zwei Hex-Ziffern, z. B. \\x0D."));
            bytes.push_back(*value);
            pos += 2;
        } else if (const std::optional<char> character = escapedCharacter(text[pos])) {
            bytes.push_back(uint8_t(*character));
        } else {
            return Result::failure(QStringLiteral("Unbekannte Escape-Folge %1 im Text: erlaubt sind "
                                                  "\\r \\n \\t \\0 \\\\ \\\" \\xHH.")
                                       .arg(quoted(text.mid(pos - 1, 2))));
        }
    }
    return Result::failure(QStringLiteral("Text ohne schließendes Anführungszeichen in der Suche."));
}

/// One value of a byte pattern: `??`, hex, or decimal when `decimal`; −1 stands for any value.
Parsed<int> patternValue(QStringView token, bool decimal)
{
    if (token == u"??" || token == u"?")
        return Parsed<int>::success(-1);
    // A hex prefix wins over `decimal`: with dez: the tokens 71, 0x47 and $47 all give 71. Without
    // dez: the plain token 71 is read as hex and gives 113.
    std::optional<int> value;
    if (token.startsWith(u"0x") || token.startsWith(u"0X"))
        value = number(token.mid(2), 16, 3);
    else if (token.startsWith(QLatin1Char('$')))
        value = number(token.mid(1), 16, 3);
    else
        value = decimal ? number(token, 10, 3) : number(token, 16, 3);
    if (!value)
        return Parsed<int>::failure(
            decimal
                ? QStringLiteral("Unbekanntes Element %1: erwartet Dezimalzahlen (z. B. 71), 0x47, ?? oder \"Text\".")
                      .arg(quoted(token))
                : QStringLiteral("Unbekanntes Element %1: erwartet Bytes in Hex (z. B. 47, 0x47 oder $47), ?? "
                                 "oder \"Text\".")
                      .arg(quoted(token)));
    // Three digits reach up to $FFF or 999, so the digit limit alone does not keep the value in
    // range: $200 is 512 and is refused here.
    if (*value > largestValue)
        return Parsed<int>::failure(
            QStringLiteral("Der Wert %1 ist zu groß: höchstens $1FF (%2).").arg(quoted(token)).arg(largestValue));
    return Parsed<int>::success(*value);
}

/// A pattern of values and quoted texts separated by blanks.
Parsed<std::vector<int>> bytePattern(QStringView text, bool decimal)
{
    using Result = Parsed<std::vector<int>>;
    std::vector<int> values;
    // The loop has no step of its own, so each branch must move `pos` on or it would never end.
    // Blank text gives an empty list and counts as success; parse() decides whether a query may do
    // without a pattern.
    for (qsizetype pos = 0; pos < text.size();) {
        if (text[pos].isSpace()) {
            ++pos;
        } else if (text[pos] == QLatin1Char('"')) {
            Result bytes = quotedBytes(text, pos);
            if (!bytes)
                return bytes;
            values.insert(values.end(), bytes.value->begin(), bytes.value->end());
        } else {
            const qsizetype start = pos;
            // A quote ends a token as a blank does, so 47"OK" reads as 47 4F 4B. At least one
            // character is taken, as the branches above have ruled out a blank or quote at
            // `start`.
            while (pos < text.size() && !text[pos].isSpace() && text[pos] != QLatin1Char('"'))
                ++pos;
            const Parsed<int> value = patternValue(text.mid(start, pos - start), decimal);
            if (!value)
                return Result::failure(value.error);
            values.push_back(*value.value);
        }
    }
    return Result::success(std::move(values));
}

/// Where a quantifier begins at `pattern[pos]`: its length in characters
/// (0 for none) and whether it allows more than one repetition, and more
/// than any bound.
struct Quantifier {
    qsizetype length = 0;
    bool many = false;
    bool unbounded = false;
};

// `pos` must lie inside the pattern, as the first character is read without a check. A length of 0
// tells the caller to treat the character as an ordinary part of the pattern.
Quantifier quantifierAt(QStringView pattern, qsizetype pos)
{
    const QChar c = pattern[pos];
    if (c == QLatin1Char('*') || c == QLatin1Char('+'))
        return {1, true, true};
    if (c == QLatin1Char('?'))
        return {1, false, false};
    if (c != QLatin1Char('{'))
        return {};
    const qsizetype close = pattern.indexOf(QLatin1Char('}'), pos);
    if (close < 0)
        return {};
    const QStringView inside = pattern.mid(pos + 1, close - pos - 1);
    const qsizetype comma = inside.indexOf(QLatin1Char(','));
    // Without a comma both bounds are the same text, so {3} is read as from 3 to 3. With one, an
    // empty upper part as in {2,} leaves `highest` unset, which means no bound.
    const QStringView low = comma < 0 ? inside : inside.left(comma);
    const QStringView high = comma < 0 ? inside : inside.mid(comma + 1);
    const std::optional<int> lowest = number(low, 10, 5);
    const std::optional<int> highest = number(high, 10, 5);
    if (!lowest || (!highest && !high.isEmpty()))
        return {};  // PCRE reads such a brace as a literal
    // {2,5} gives length 5, many and not unbounded; {2,} gives length 4, many and unbounded; {0,1}
    // is not many, just like a question mark.
    return {close - pos + 1, !highest || *highest > 1, !highest};
}

/// Whether `pattern` repeats a group that holds an unbounded repetition, as in
/// "(a+)+" or "(x*y){2,}": on a line it does not match, such a pattern can
/// take exponential time.
bool repeatsARepetition(QStringView pattern)
{
    // The first entry stands for the pattern outside all groups and is never popped, so back() is
    // valid throughout. In "(a+)+" the bracket pushes false, the inner + turns it true, the
    // closing bracket copies it to closedGroupRepeats, and the outer + then finds it set.
    std::vector<bool> repeats{false};  // per open group: it holds an unbounded repetition
    bool closedGroupRepeats = false;   // of the group just closed; false after any other atom
    for (qsizetype pos = 0; pos < pattern.size(); ++pos) {
        const QChar c = pattern[pos];
        const Quantifier quantifier = quantifierAt(pattern, pos);
        if (quantifier.length > 0) {
            // Has to be tested before closedGroupRepeats is cleared below. "(a+)?" passes, since a
            // group taken at most once does not multiply the ways to match.
            if (quantifier.many && closedGroupRepeats)
                return true;
            // Only an unbounded repetition marks the group, so "(a{2,5})+" is accepted while
            // "(a+){2}" is not.
            if (quantifier.unbounded)
                repeats.back() = true;
            // One less than the length, because the loop's own step adds the last character.
            pos += quantifier.length - 1;
            // A lazy or possessive mark belongs to the quantifier.
            if (pos + 1 < pattern.size()
                && (pattern[pos + 1] == QLatin1Char('?') || pattern[pos + 1] == QLatin1Char('+')))
                ++pos;
            closedGroupRepeats = false;
            continue;
        }
        closedGroupRepeats = false;
        if (c == QLatin1Char('\\')) {
            // Skips the escaped character, so that \+ is not read as a quantifier nor \( as a
            // group.
            ++pos;
        } else if (c == QLatin1Char('[')) {
            // A class: a first "]" (after an optional "^") is one of its characters.
            pos += pattern.mid(pos + 1).startsWith(u"^") ? 2 : 1;
            if (pos < pattern.size() && pattern[pos] == QLatin1Char(']'))
                ++pos;
            // Runs to the closing bracket of the class, taking an escaped character as a pair so
            // that \] does not end it. Signs such as + and ( inside a class are plain characters
            // and must not reach the checks above.
            while (pos < pattern.size() && pattern[pos] != QLatin1Char(']'))
                pos += pattern[pos] == QLatin1Char('\\') ? 2 : 1;
        } else if (c == QLatin1Char('(')) {
            repeats.push_back(false);
            if (pos + 1 < pattern.size() && pattern[pos + 1] == QLatin1Char('?'))
                ++pos;  // "(?:", "(?=", "(?<name>": no quantifier
        } else if (c == QLatin1Char(')') && repeats.size() > 1) {
            closedGroupRepeats = repeats.back();
            repeats.pop_back();
            // Hands the mark on to the enclosing group, so that "((a+)b)+" is found too, although
            // the repeated group holds the inner + only indirectly.
            repeats.back() = repeats.back() || closedGroupRepeats;
        }
    }
    return false;
}

/// A regular expression between slashes, with its flags.
Parsed<QRegularExpression> slashedExpression(QStringView text)
{
    using Result = Parsed<QRegularExpression>;
    // Searching from the end lets the pattern itself contain slashes: /a/b/i has the pattern a/b
    // and the flag i. An index of 0 means that only the opening slash is there.
    const qsizetype close = text.lastIndexOf(QLatin1Char('/'));
    if (close <= 0)
        return Result::failure(QStringLiteral("Regulärer Ausdruck ohne schließendes / in der Suche."));
    const QStringView pattern = text.mid(1, close - 1);
    QRegularExpression::PatternOptions options;
    for (const QChar flag : text.mid(close + 1)) {
        if (flag == QLatin1Char('i'))
            options |= QRegularExpression::CaseInsensitiveOption;
        else if (flag == QLatin1Char('s'))
            options |= QRegularExpression::DotMatchesEverythingOption;
        else if (flag == QLatin1Char('m'))
            options |= QRegularExpression::MultilineOption;
        else
            return Result::failure(QStringLiteral("Unbekannte Option %1 nach dem regulären Ausdruck: erlaubt sind i, s "
                                                  "und m.")
                                       .arg(quoted(QStringView(&flag, 1))));
    }
    if (pattern.isEmpty())
        return Result::failure(QStringLiteral("Leerer regulärer Ausdruck in der Suche."));
    if (pattern.size() > longestExpression)
        return Result::failure(
            QStringLiteral("Der reguläre Ausdruck ist zu lang: höchstens %1 Zeichen.").arg(longestExpression));
    QRegularExpression expression(pattern.toString(), options);
    // Checked before the scan for nested repetitions, so a syntax error gets its own message. The
    // offset counts from 0, the message from 1.
    if (!expression.isValid())
        return Result::failure(QStringLiteral("Ungültiger regulärer Ausdruck bei Zeichen %1: %2.")
                                   .arg(expression.patternErrorOffset() + 1)
                                   .arg(expression.errorString()));
    if (repeatsARepetition(pattern))
        return Result::failure(QStringLiteral("Der reguläre Ausdruck wiederholt eine Wiederholung wie (a+)+: das kann "
                                              "beliebig lange dauern. Bitte ohne die äußere Wiederholung."));
    // Compiles the pattern now rather than at its first match, so this cost does not fall into the
    // time budget that a Matcher starts counting.
    expression.optimize();
    return Result::success(std::move(expression));
}

}  // namespace

Parsed<WordQuery> WordQuery::parse(QStringView text, DecodeProtocol protocol)
{
    WordQuery query;
    query.m_text = text.toString();
    query.m_protocol = protocol;
    if (text.size() > longestQuery)
        return ParsedQuery::failure(QStringLiteral("Die Suche ist zu lang: höchstens %1 Zeichen.").arg(longestQuery));

    QStringView rest = text.trimmed();
    bool decimal = false;
    // Each pass takes off one prefix and the blanks behind it, so prefixes may come in any order
    // and a repeated one changes nothing. The loop ends at the first pass that finds none.
    for (bool prefix = true; prefix;) {
        prefix = false;
        if (rest.startsWith(u"miso:")) {
            if (protocol != DecodeProtocol::Spi)
                return ParsedQuery::failure(QStringLiteral("»miso:« gibt es nur bei SPI."));
            query.m_miso = prefix = true;
        } else if (rest.startsWith(u"dez:")) {
            decimal = prefix = true;
        } else if (rest.startsWith(u"fehler:")) {
            query.m_onlyErrors = prefix = true;
        }
        if (prefix)
            rest = rest.mid(rest.indexOf(QLatin1Char(':')) + 1).trimmed();
    }

    if (rest.startsWith(QLatin1Char('@'))) {
        if (protocol != DecodeProtocol::I2c)
            return ParsedQuery::failure(QStringLiteral("Einen Adressfilter (@…) gibt es nur bei I²C."));
        // The filter reaches to the next blank. "@50:R 47" gives the token "@50:R"; the suffix
        // sets `read` to true and is cut off, "50" becomes 0x50 = 80, and "47" is left for the
        // pattern.
        qsizetype end = 0;
        while (end < rest.size() && !rest[end].isSpace())
            ++end;
        const QStringView token = rest.left(end);
        QStringView address = token.mid(1);
        AddressFilter filter;
        if (address.endsWith(u":R", Qt::CaseInsensitive) || address.endsWith(u":W", Qt::CaseInsensitive)) {
            filter.read = address.endsWith(u"R", Qt::CaseInsensitive);
            address.chop(2);
        }
        if (address.startsWith(u"0x") || address.startsWith(u"0X"))
            address = address.mid(2);
        const std::optional<int> value = number(address, 16, 2);
        // Two hex digits reach up to FF, so the 7-bit limit needs its own test: @A0, an address
        // with the direction bit included, is 160 and is refused.
        if (!value || *value > 0x7F)
            return ParsedQuery::failure(QStringLiteral("Ungültige Adresse %1: erwartet eine 7-Bit-Adresse in Hex "
                                                       "(0 … 7F), z. B. @50, @50:R oder @50:W.")
                                            .arg(quoted(token)));
        filter.address = *value;
        query.m_address = filter;
        rest = rest.mid(end).trimmed();
    }

    if (rest.startsWith(QLatin1Char('/'))) {
        if (decimal)
            return ParsedQuery::failure(QStringLiteral("»dez:« gilt für Zahlen, nicht für reguläre Ausdrücke."));
        Parsed<QRegularExpression> expression = slashedExpression(rest);
        if (!expression)
            return ParsedQuery::failure(expression.error);
        query.m_regex = std::move(expression.value);
    } else {
        // Also reached when nothing is left after the prefixes and the filter; the values are then
        // empty and the check below decides.
        Parsed<std::vector<int>> values = bytePattern(rest, decimal);
        if (!values)
            return ParsedQuery::failure(values.error);
        query.m_values = std::move(*values.value);
    }

    // miso: or dez: alone says how to search but not what for, so it is refused; fehler: and an
    // address filter can each stand alone.
    if (query.m_values.empty() && !query.m_regex && !query.m_address && !query.m_onlyErrors)
        return ParsedQuery::failure(QStringLiteral("Leere Suche: erwartet Bytes wie 47 09, Text wie \"OK\", "
                                                   "/Ausdruck/, fehler: oder bei I²C @Adresse."));
    return ParsedQuery::success(std::move(query));
}

/// One run of a query over a list of words.
class WordQuery::Matcher {
public:
    // Keeps a reference to the query and a view of the words, so both must outlive it. The clock
    // starts here, so copying the values counts towards the budget as well.
    Matcher(const WordQuery& query, std::span<const DecodedWord> words, std::chrono::milliseconds budget)
        : m_query(query)
        , m_words(words)
        , m_budget(budget)
    {
        m_clock.start();
    }

    WordSearchResult run()
    {
        // Without pattern and address, parse() lets a query through only because of fehler:. This
        // case comes first, so that on I²C it looks at each word and not only at data.
        if (!hasPattern() && !m_query.m_address)
            erroneousWords();
        else if (m_query.m_protocol == DecodeProtocol::I2c)
            transfers();
        else
            searchSegment([](int k) { return k; }, int(m_words.size()));
        // Moves the result out, so run() is good for one call per Matcher.
        return std::move(m_result);
    }

private:
    bool hasPattern() const { return !m_query.m_values.empty() || m_query.m_regex; }

    /// The value a pattern compares with; −1 for an incomplete word.
    int valueOf(int index) const
    {
        const DecodedWord& word = m_words[size_t(index)];
        return word.errors.testFlag(WordError::Incomplete) ? -1 : word.*m_line;
    }

    // `first` and `last` are both indexes in the full list and both belong to the hit. For I²C
    // data words at 3 and 5 the hit counts 3 words, and with fehler: an error mark on the ACK at 4
    // is enough to keep it.
    void addHit(int first, int last)
    {
        if (m_query.m_onlyErrors) {
            bool erroneous = false;
            for (int i = first; i <= last && !erroneous; ++i)
                erroneous = m_words[size_t(i)].errors != WordErrors();
            if (!erroneous)
                return;
        }
        m_result.hits.push_back({first, last - first + 1, m_words[size_t(first)].first});
    }

    void erroneousWords()
    {
        for (int i = 0; i < int(m_words.size()); ++i) {
            if (m_words[size_t(i)].errors != WordErrors())
                addHit(i, i);
        }
    }

    /// Each I²C transfer: its data words, the address it went to.
    void transfers()
    {
        // Holds indexes of words, not their values, so that a match can be traced back to its
        // place in the list.
        std::vector<int> data;
        int address = -1;
        // Closes the transfer collected so far and clears it for the next. With an address filter,
        // data without an address word is dropped; without a filter it is searched all the same.
        const auto finish = [&](int lastWord) {
            if (!m_query.m_address || (address >= 0 && addressMatches(m_words[size_t(address)]))) {
                if (hasPattern())
                    searchSegment([&data](int k) { return data[size_t(k)]; }, int(data.size()));
                else if (address >= 0)
                    addHit(address, lastWord);
            }
            data.clear();
            address = -1;
        };
        for (int i = 0; i < int(m_words.size()) && m_result.complete; ++i) {
            switch (m_words[size_t(i)].event) {
            case I2cEvent::Start:
            case I2cEvent::RepeatedStart:
            case I2cEvent::Stop:
                // The event itself belongs to no hit. For Start, Address, Ack, Data, Ack, Stop at
                // 0 to 5, the Stop calls finish(4), and a query of the address alone gets a hit of
                // four words from 1.
                finish(i - 1);
                break;
            case I2cEvent::Address:
                address = i;
                break;
            case I2cEvent::Data:
                data.push_back(i);
                break;
            case I2cEvent::Ack:
            case I2cEvent::Nack:
            case I2cEvent::None:
                break;
            }
        }
        // The words may end without a stop, so the last transfer is closed here. After a stop
        // nothing is collected any more and the call adds no hit.
        if (m_result.complete)
            finish(int(m_words.size()) - 1);
    }

    bool addressMatches(const DecodedWord& word) const
    {
        const AddressFilter& filter = *m_query.m_address;
        // An incomplete address word is never compared. Without a direction in the filter, reads
        // and writes both pass.
        return !word.errors.testFlag(WordError::Incomplete) && word.value == filter.address
               && (!filter.read || *filter.read == word.read);
    }

    /// Searches the words wordAt(0) … wordAt(length − 1) as one sequence.
    template <typename WordAt> void searchSegment(WordAt wordAt, int length)
    {
        // The values in a row of their own: the search then runs over two
        // bytes a word instead of the whole words.
        m_values.resize(size_t(length));
        // The row is reused from one transfer to the next; resize() sets its length and this loop
        // overwrites each entry, so nothing of the previous transfer remains.
        for (int k = 0; k < length; ++k)
            m_values[size_t(k)] = int16_t(valueOf(wordAt(k)));
        if (m_query.m_regex)
            searchText(wordAt);
        else
            searchValues(wordAt);
    }

    template <typename WordAt> void searchValues(WordAt wordAt)
    {
        const std::vector<int>& pattern = m_query.m_values;
        // front() needs a pattern that is not empty. That holds because this is reached only for
        // queries with a pattern and without a regular expression.
        const int16_t first = int16_t(pattern.front());
        const qsizetype size = qsizetype(pattern.size());
        if (qsizetype(m_values.size()) < size)
            return;
        const int16_t* const values = m_values.data();
        // One behind the last place where the whole pattern still fits: ten words and a pattern of
        // three leave the starts 0 to 7, so `end` is at 8. The size check above keeps it from
        // falling before the row.
        const int16_t* const end = values + qsizetype(m_values.size()) - size + 1;
        for (const int16_t* at = values; at < end;) {
            at = first >= 0 ? std::find(at, end, first) : std::find_if(at, end, [](int16_t v) { return v >= 0; });
            if (at == end)
                return;
            qsizetype j = 1;
            while (j < size && at[j] >= 0 && (pattern[size_t(j)] < 0 || pattern[size_t(j)] == at[j]))
                ++j;
            if (j < size) {
                // Moves on by one word only, as a match may begin inside the failed attempt:
                // looking for 47 09 in 47 47 09 fails at 0 and succeeds at 1.
                ++at;
                continue;
            }
            const int k = int(at - values);
            addHit(wordAt(k), wordAt(k + int(size) - 1));
            // Goes on behind the match, so AA AA is found once in AA AA AA. This can step over
            // `end` but not past the end of the row, which is why the loop compares with < and not
            // with !=.
            at += size;
        }
    }

    template <typename WordAt> void searchText(WordAt wordAt)
    {
        QString text(qsizetype(m_values.size()), Qt::Uninitialized);
        QChar* characters = text.data();
        // Exactly one character per word, so an offset in the text is also a position in the row
        // and can go straight to wordAt.
        for (size_t k = 0; k < m_values.size(); ++k)
            characters[k] = m_values[k] >= 0 && m_values[k] <= 0xFF ? QChar(m_values[k]) : unreadable;
        QRegularExpressionMatchIterator matches = m_query.m_regex->globalMatch(text);
        while (matches.hasNext()) {
            const QRegularExpressionMatch match = matches.next();
            // capturedEnd() lies behind the match, hence the −1. An empty match would give a last
            // word before the first, so it is left out.
            if (match.capturedLength() > 0)
                addHit(wordAt(int(match.capturedStart())), wordAt(int(match.capturedEnd()) - 1));
            if (outOfTime())
                return;
        }
        // A hopeless attempt ends in no match after a long search: the time
        // spent is the only sign of it.
        outOfTime();
    }

    // Once `complete` is false it stays false; transfers() reads it to stop before the next
    // transfer. The time is looked at only between matches, so a single long attempt is not
    // interrupted.
    bool outOfTime()
    {
        if (m_clock.elapsed() > m_budget.count())
            m_result.complete = false;
        return !m_result.complete;
    }

    const WordQuery& m_query;
    const std::span<const DecodedWord> m_words;
    const std::chrono::milliseconds m_budget;
    // Chooses the MOSI or MISO value once for the whole run. Members are initialized in the order
    // of their declaration, so m_query has to stay above this line.
    uint16_t DecodedWord::*const m_line = m_query.m_miso ? &DecodedWord::misoValue : &DecodedWord::value;
    QElapsedTimer m_clock;
    WordSearchResult m_result;
    std::vector<int16_t> m_values;  ///< of the sequence being searched; −1 for an incomplete word
};

// The state of a search lives in a Matcher made for this call, so the query itself stays unchanged
// and can be used again.
WordSearchResult WordQuery::find(std::span<const DecodedWord> words, std::chrono::milliseconds budget) const
{
    return Matcher(*this, words, budget).run();
}
