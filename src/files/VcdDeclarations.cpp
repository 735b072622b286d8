/*
 * Turns the declarations of a value change dump into a VcdHeader. One HeaderReader takes a section
 * keyword at a time, gathers the section's words up to $end and acts on them, so timescale,
 * signals and channel bits fill the header as they are read. The channel names wait in
 * channelVariables until $enddefinitions, because their form depends on the scopes of all
 * variables. A failed read therefore leaves the header partly filled and without channel names. On
 * success the word stream stands right behind the declarations, where the value changes begin; the
 * number and section helpers at the end serve that part too.
 */
#include "files/VcdDeclarations.h"

#include "files/ImportSupport.h"
#include "files/TextWords.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QStringBuilder>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

/// The most channels a file may declare: far beyond what anyone chooses eight from.
constexpr int maxChannels = 65'536;
/// The longest name of a channel with its scopes, in bytes.
constexpr int maxNameLength = 1'000;
// Bounds the scope stack, so that a file of nothing but $scope ends in an error and not in ever
// more memory.
constexpr int maxScopeDepth = 100;
/// Of a comment, this much is searched for the trigger and sample period.
constexpr size_t maxCommentTokens = 4'096;
constexpr int64_t femtosecondsPerPicosecond = 1'000;

std::string joined(const std::vector<std::string>& parts, const char* separator)
{
    // The separator depends on the text so far, so none is put in front of the first part.
    std::string text;
    for (const std::string& part : parts)
        text += (text.empty() ? "" : separator) + part;
    return text;
}

/// "1 ns", "10ps", "100 fs" … in femtoseconds; 0 for another text.
int64_t timescaleFs(const std::string& text)
{
    // Splits at the end of the digits and skips blanks: "10 ns" gives the number "10" and the unit
    // "ns", hence 10 * 1'000'000 = 10'000'000 fs.
    size_t digits = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9')
        ++digits;
    size_t unitStart = digits;
    while (unitStart < text.size() && text[unitStart] == ' ')
        ++unitStart;
    const std::string number = text.substr(0, digits);
    const std::string unit = text.substr(unitStart);
    // Another number such as "5" or none leaves the factor at 0, which makes the product 0 and so
    // reports the text as no timescale.
    int64_t factor = 0;
    if (number == "1")
        factor = 1;
    else if (number == "10")
        factor = 10;
    else if (number == "100")
        factor = 100;
    static const std::map<std::string, int64_t> units{{"s", 1'000'000'000'000'000},
                                                      {"ms", 1'000'000'000'000},
                                                      {"us", 1'000'000'000},
                                                      {"ns", 1'000'000},
                                                      {"ps", 1'000},
                                                      {"fs", 1}};
    const auto found = units.find(unit);
    return found == units.end() ? 0 : factor * found->second;
}

/// The period a comment names: ours in ps, sigrok's as "… at 1 MHz".
std::optional<int64_t> namedPeriodFs(const QString& comment)
{
    // The bound is checked before the multiplication, which keeps the product within int64_t and
    // at most maxVcdPeriodFs. A value outside it falls through to the search for a rate.
    if (const std::optional<int64_t> ps = samplePeriodPsIn(comment);
        ps && *ps > 0 && *ps <= maxVcdPeriodFs / femtosecondsPerPicosecond)
        return *ps * femtosecondsPerPicosecond;
    static const QRegularExpression sigrokRate(QStringLiteral("\\bat ([0-9.]+ ?[kMG]?Hz)\\b"));
    const QRegularExpressionMatch match = sigrokRate.match(comment);
    if (!match.hasMatch())
        return std::nullopt;
    const std::optional<double> rate = sampleRateFromText(match.captured(1).toStdString());
    if (!rate || *rate <= 0)
        return std::nullopt;
    // A period that is no whole number of femtoseconds is dropped and not rounded: 1 MHz gives
    // exactly 1'000'000'000 fs, while 12 MHz gives 83'333'333.3… and so names no period.
    const double fs = 1e15 / *rate;
    if (fs < 1 || fs > static_cast<double>(maxVcdPeriodFs) || fs != std::floor(fs))
        return std::nullopt;
    return static_cast<int64_t>(fs);
}

/// A variable whose bits are channels, until their names are made at the end
/// of the declarations (when it is known whether all share one outer scope).
struct ChannelVariable {
    QByteArray outerScope;  ///< empty outside any scope
    QByteArray name;        ///< with the scopes below the outer one: "sub.data"
    QByteArray range;       ///< "[7:0]", "[3]" or empty
    int width = 1;

    /// The names of the variable's channels, bit 0 (the rightmost character
    /// of a value) first: "data[0]" … for a vector, the name and its range for one bit.
    void appendNames(QStringList& names, bool withOuterScope) const
    {
        const QString base = QString::fromUtf8(withOuterScope ? outerScope + '.' + name : name);
        // A single bit keeps its range as declared, so "data" with "[3]" becomes "data[3]" and
        // gets no index of its own.
        if (width == 1) {
            names.append(base + QString::fromUtf8(range));
            return;
        }
        // Numbering from 0 stands whenever the range is missing, malformed or does not fit the
        // width.
        int64_t msb = width - 1;
        int64_t lsb = 0;
        const QList<QByteArray> bounds = range.mid(1, range.size() - 2).split(':');
        if (range.startsWith('[') && range.endsWith(']') && bounds.size() == 2) {
            bool msbOk = false;
            bool lsbOk = false;
            const qlonglong m = bounds[0].trimmed().toLongLong(&msbOk);
            const qlonglong l = bounds[1].trimmed().toLongLong(&lsbOk);
            // The bounds may run either way, but must cover exactly the declared width: "[15:8]"
            // fits 8 bits, "[7:0]" with a width of 4 does not.
            if (msbOk && lsbOk && (m > l ? m - l : l - m) + 1 == width) {
                msb = m;
                lsb = l;
            }
        }
        // Counts from the right bound towards the left one: "[15:8]" gives 8, 9 … 15 and "[0:7]"
        // gives 7, 6 … 0. Bit 0 has to come first, as in header.channelBits, since a name and its
        // bit are matched by index alone.
        for (int bit = 0; bit < width; ++bit)
            names.append(base % QLatin1Char('[') % QString::number(msb >= lsb ? lsb + bit : lsb - bit)
                         % QLatin1Char(']'));
    }
};

/// Reads the declarations up to $enddefinitions.
class HeaderReader {
public:
    // Keeps references, so the word stream and the header must outlive the reader.
    HeaderReader(TextWords& tokens, VcdHeader& header)
        : tokens(tokens)
        , header(header)
    {
    }

    bool read(QString& error);

private:
    // Returns false so that a caller can set the message and leave in one statement.
    bool fail(QString& error, const QString& text)
    {
        error = lineMessage(tokens.lineNumber(), text);
        return false;
    }
    bool variable(QString& error);
    void comment(const std::vector<std::string>& words);

    TextWords& tokens;
    VcdHeader& header;
    // The words of the current section, without keyword and $end; overwritten by each section.
    std::vector<std::string> words;
    // The open scopes, outermost first.
    std::vector<QByteArray> scopes;
    std::vector<ChannelVariable> channelVariables;
};

// Succeeds at $enddefinitions alone; running out of words before it is an error, whichever
// sections came before.
bool HeaderReader::read(QString& error)
{
    std::string_view token;
    bool first = true;
    while (tokens.next(token)) {
        // A word outside a section is an error. As the very first word it means that the file is
        // of another kind, which gets a message of its own.
        if (token.front() != '$') {
            if (first)
                return fail(error, QStringLiteral("Die Datei ist keine VCD-Datei: Sie beginnt nicht mit einem "
                                                  "Abschnitt wie $date, $timescale oder $var."));
            return fail(error,
                        QStringLiteral("„%1“ gehört nicht zu den Erklärungen einer VCD-Datei.").arg(excerpt(token)));
        }
        first = false;
        // Copied, because the token is a view that does not last while the section's words are
        // read.
        const std::string keyword(token);
        const bool isComment = keyword == "$comment";
        // Words past the limit are read but not kept, so an endless section costs no memory.
        // Comments get the larger limit because they are searched.
        if (!vcdSectionWords(tokens, words, isComment ? maxCommentTokens : 16))
            return fail(error, QStringLiteral("Die Datei endet in %1 ohne $end.").arg(QString::fromStdString(keyword)));
        if (keyword == "$enddefinitions") {
            // Names below the one scope every channel lies in are enough.
            const bool oneOuterScope
                = !channelVariables.empty() && !channelVariables.front().outerScope.isEmpty()
                  && std::all_of(channelVariables.begin(), channelVariables.end(),
                                 [&](const ChannelVariable& variable) {
                                     // With "top" around everything, "top.sub.data" is shortened
                                     // to "sub.data". One variable in another scope, or in none,
                                     // makes the others keep their outer scope, as names could
                                     // otherwise coincide.
                                     return variable.outerScope == channelVariables.front().outerScope;
                                 });
            header.channelNames.reserve(static_cast<qsizetype>(header.channelBits.size()));
            for (const ChannelVariable& variable : channelVariables)
                variable.appendNames(header.channelNames, !oneOuterScope && !variable.outerScope.isEmpty());
            return true;
        }
        if (keyword == "$scope") {
            if (words.size() < 2)
                return fail(error, QStringLiteral("$scope braucht eine Art und einen Namen."));
            if (scopes.size() >= maxScopeDepth)
                return fail(error, QStringLiteral("Mehr als %1 $scope ineinander.").arg(maxScopeDepth));
            scopes.emplace_back(words[1].data(), qsizetype(words[1].size()));
        } else if (keyword == "$upscope") {
            if (scopes.empty())
                return fail(error, QStringLiteral("$upscope ohne $scope."));
            scopes.pop_back();
        } else if (keyword == "$var") {
            if (!variable(error))
                return false;
        } else if (keyword == "$timescale") {
            // Joined without blanks, so that "1 ns" and "1ns" are read alike. A later $timescale
            // replaces an earlier one.
            header.unitFs = timescaleFs(joined(words, ""));
            header.timescaleGiven = true;
            if (header.unitFs == 0)
                return fail(error, QStringLiteral("Die Zeitskala „%1“ gibt es nicht (1, 10 oder 100 s, ms, us, ns, "
                                                  "ps oder fs).")
                                       .arg(excerpt(joined(words, " "))));
        } else if (isComment) {
            comment(words);
        }
        // $date, $version, $attrbegin and the sections of other writers say nothing about the levels.
    }
    // No word came at all, so there is no line to name.
    if (first) {
        error = QStringLiteral("Die Datei ist leer.");
        return false;
    }
    return fail(error, QStringLiteral("Die Datei endet vor $enddefinitions."));
}

void HeaderReader::comment(const std::vector<std::string>& commentWords)
{
    const QString text = QString::fromStdString(joined(commentWords, " "));
    // The first comment that names a trigger or a period wins; the two may come from different
    // comments.
    if (!header.triggerSample)
        header.triggerSample = triggerSampleIn(text);
    if (!header.namedPeriodFs)
        header.namedPeriodFs = namedPeriodFs(text);
}

// Takes "$var wire 8 # data [7:0] $end" as type, width, identifier, name and range. The signal is
// registered first, even for a variable without levels, so that its value changes are recognised
// later; channels are added after that.
bool HeaderReader::variable(QString& error)
{
    if (words.size() < 4)
        return fail(error, QStringLiteral("$var braucht Art, Breite, Bezeichner und Namen."));
    const std::string& type = words[0];
    int64_t width = 0;
    // The limit also makes the later conversions of the width to int lossless.
    if (!parseVcdNumber(words[1], width) || width < 1 || width > maxChannels)
        return fail(
            error,
            QStringLiteral("Die Breite „%1“ ist keine Zahl von 1 bis %2.").arg(excerpt(words[1])).arg(maxChannels));
    const std::string& id = words[2];
    // Has to precede insert(), which uses the slot of a short identifier as an index unchecked; a
    // character outside the printable range would give −1.
    if (!VcdIds::valid(id))
        return fail(
            error,
            QStringLiteral("Der Bezeichner „%1“ enthält Zeichen, die ein Bezeichner nicht hat.").arg(excerpt(id)));
    QByteArray name(words[3].data(), qsizetype(words[3].size()));
    // A range may be split into several words: "[7", ":" and "0]" become "[7:0]".
    std::vector<std::string> rangeWords(words.begin() + 4, words.end());
    QByteArray range = QByteArray::fromStdString(joined(rangeWords, ""));
    // Some writers attach the range to the name: "data[7:0]" is split into "data" and "[7:0]". A
    // name that begins with the bracket stays whole, as nothing would be left of it.
    if (const qsizetype bracket = name.indexOf('['); range.isEmpty() && bracket > 0) {
        range = name.mid(bracket);
        name.truncate(bracket);
    }
    const bool hasLevels = type != "real" && type != "realtime" && type != "shortreal" && type != "string";

    // Several variables may share an identifier and then share one signal, each with channels of
    // its own. Their width and kind must agree, because a value change is checked against the
    // signal.
    int signal = header.ids.find(id);
    if (signal < 0) {
        signal = static_cast<int>(header.signalList.size());
        header.signalList.push_back({static_cast<int>(width), hasLevels, {}});
        header.ids.insert(id, signal);
    } else if (header.signalList[static_cast<size_t>(signal)].width != width
               || header.signalList[static_cast<size_t>(signal)].hasLevels != hasLevels) {
        return fail(error, QStringLiteral("Der Bezeichner „%1“ ist schon für eine andere Variable erklärt.")
                               .arg(QString::fromStdString(id)));
    }

    QByteArray scope;
    // Starts at the second scope: with "top" and "sub" open, scope is "sub." and outer is "top",
    // which is prefixed only if the names need it.
    for (size_t k = 1; k < scopes.size(); ++k)
        scope += scopes[k] + '.';
    const QByteArray outer = scopes.empty() ? QByteArray() : scopes.front();
    if (!hasLevels) {
        header.leftOut.append(QString::fromUtf8(scope + name));
        return true;
    }
    // Checked before anything is added, so the number of channels never passes the limit.
    if (header.channelBits.size() + static_cast<size_t>(width) > maxChannels)
        return fail(error, QStringLiteral("Die Datei erklärt mehr als %1 Kanäle.").arg(maxChannels));
    if (outer.size() + scope.size() + name.size() + range.size() > maxNameLength)
        return fail(error,
                    QStringLiteral("Der Name ist mit seinen Bereichen länger als %1 Zeichen.").arg(maxNameLength));
    // One entry per bit, in the order in which appendNames() later makes the names.
    for (int bit = 0; bit < width; ++bit)
        header.channelBits.push_back({signal, bit});
    channelVariables.push_back({outer, scope + name, range, static_cast<int>(width)});
    return true;
}

}  // namespace

// The whole text must be the number: "12x", an empty text, a negative number and one beyond
// int64_t give false. `value` may be changed even then, as "12x" stores 12 before the rest is
// noticed.
bool parseVcdNumber(std::string_view text, int64_t& value)
{
    if (text.empty())
        return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && value >= 0;
}

// Reads on to $end even when `into` is full, so the stream stands behind the section in any case.
// With a limit of 0 the section is merely skipped.
bool vcdSectionWords(TextWords& words, std::vector<std::string>& into, size_t maxWords)
{
    into.clear();
    std::string_view word;
    while (words.next(word)) {
        if (word == "$end")
            return true;
        if (into.size() < maxWords)
            into.emplace_back(word);
    }
    return false;
}

bool readVcdHeader(TextWords& words, VcdHeader& header, QString& error)
{
    if (!HeaderReader(words, header).read(error)) {
        // The reader just sees that no more words come and reports a premature end. The stream
        // knows the real cause, which replaces that message.
        if (words.tooLong())
            error = lineMessage(words.lineNumber(), QStringLiteral("Ein Eintrag ist länger als 1 MiB."));
        else if (words.readFailed())
            error = QStringLiteral("Die Datei kann nicht gelesen werden.");
        return false;
    }
    return true;
}
