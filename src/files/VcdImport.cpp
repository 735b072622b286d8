#include "files/VcdImport.h"

#include "files/ImportSupport.h"
#include "files/TextWords.h"
#include "files/TimeGrid.h"

#include <QByteArray>
#include <QIODevice>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <string>

namespace {

/// The most channels a file may declare: far beyond what anyone chooses eight from.
constexpr int maxChannels = 65'536;
/// The longest name of a channel with its scopes, in bytes.
constexpr int maxNameLength = 1'000;
constexpr int maxScopeDepth = 100;
/// Of a comment, this much is searched for the trigger and sample period.
constexpr size_t maxCommentTokens = 4'096;

constexpr int64_t femtosecondsPerPicosecond = 1'000;
/// The longest sample period an import takes: 1000 s.
constexpr int64_t maxPeriodFs = 1'000'000'000'000'000'000;

/// What a level character means: 0 or 1, unknown (x or z), or no level at all.
enum Level : int8_t { NoLevel = -1, Low = 0, High = 1, Unknown = 2 };

constexpr std::array<int8_t, 256> levelTable()
{
    std::array<int8_t, 256> table{};
    table.fill(NoLevel);
    table['0'] = Low;
    table['1'] = High;
    for (const char c : {'x', 'X', 'z', 'Z'})
        table[static_cast<unsigned char>(c)] = Unknown;
    return table;
}
constexpr std::array<int8_t, 256> levels = levelTable();

int8_t levelOf(char c)
{
    return levels[static_cast<unsigned char>(c)];
}

/// One identifier code of the file: a variable (or several declared with the
/// same code) and the bits of it that became channels.
struct VcdSignal {
    int width = 1;
    bool hasLevels = true;  ///< false for real and string variables
    struct ChosenBit {
        int bit;      ///< 0 for the rightmost character of a value
        int channel;  ///< 0 … 7
    };
    std::vector<ChosenBit> chosen;
};

/// Identifier codes to signals: one or two characters in tables (the codes
/// writers hand out first), longer ones in a map.
class VcdIds {
public:
    static constexpr int first = '!';
    static constexpr int span = '~' - '!' + 1;

    VcdIds() : shortIds(span + span * span, -1) {}

    int find(std::string_view id) const
    {
        if (id.size() <= 2) {
            const int slot = shortSlot(id);
            return slot < 0 ? -1 : shortIds[static_cast<size_t>(slot)];
        }
        const auto found = longIds.find(id);
        return found == longIds.end() ? -1 : found->second;
    }

    void insert(std::string_view id, int signal)
    {
        if (id.size() <= 2)
            shortIds[static_cast<size_t>(shortSlot(id))] = signal;
        else
            longIds.emplace(std::string(id), signal);
    }

    /// Whether `id` is made of printable characters only, as codes are.
    static bool valid(std::string_view id)
    {
        for (const char c : id) {
            if (c < first || c > '~')
                return false;
        }
        return !id.empty();
    }

private:
    static int shortSlot(std::string_view id)
    {
        const int a = static_cast<unsigned char>(id[0]) - first;
        if (a < 0 || a >= span)
            return -1;
        if (id.size() == 1)
            return a;
        const int b = static_cast<unsigned char>(id[1]) - first;
        return b < 0 || b >= span ? -1 : span + a * span + b;
    }

    std::vector<int> shortIds;
    std::map<std::string, int, std::less<>> longIds;
};

/// What the declarations of a file say.
struct VcdHeader {
    int64_t unitFs = 1'000'000;
    bool timescaleGiven = false;
    std::vector<VcdSignal> variables;
    VcdIds ids;
    QStringList channelNames;
    struct ChannelBit {
        int signal;
        int bit;
    };
    std::vector<ChannelBit> channelBits;
    QStringList leftOut;  ///< real and string variables
    std::optional<int64_t> triggerSample;
    std::optional<int64_t> namedPeriodFs;
};

bool parseUnsigned(std::string_view text, int64_t& value)
{
    if (text.empty())
        return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && value >= 0;
}

/// The words up to the next "$end", copied (a section may span blocks).
/// Beyond `maxTokens` the tokens are skipped. False when the file ends first.
bool sectionTokens(TextWords& tokens, std::vector<std::string>& into, size_t maxTokens = 16)
{
    into.clear();
    std::string_view token;
    while (tokens.next(token)) {
        if (token == "$end")
            return true;
        if (into.size() < maxTokens)
            into.emplace_back(token);
    }
    return false;
}

std::string joined(const std::vector<std::string>& parts, const char* separator)
{
    std::string text;
    for (const std::string& part : parts)
        text += (text.empty() ? "" : separator) + part;
    return text;
}

/// "1 ns", "10ps", "100 fs" … in femtoseconds; 0 for another text.
int64_t timescaleFs(const std::string& text)
{
    size_t digits = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9')
        ++digits;
    size_t unitStart = digits;
    while (unitStart < text.size() && text[unitStart] == ' ')
        ++unitStart;
    const std::string number = text.substr(0, digits);
    const std::string unit = text.substr(unitStart);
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
    if (const std::optional<int64_t> ps = samplePeriodPsIn(comment);
        ps && *ps > 0 && *ps <= maxPeriodFs / femtosecondsPerPicosecond)
        return *ps * femtosecondsPerPicosecond;
    static const QRegularExpression sigrokRate(QStringLiteral("\\bat ([0-9.]+ ?[kMG]?Hz)\\b"));
    const QRegularExpressionMatch match = sigrokRate.match(comment);
    if (!match.hasMatch())
        return std::nullopt;
    const std::optional<double> rate = sampleRateFromText(match.captured(1).toStdString());
    if (!rate || *rate <= 0)
        return std::nullopt;
    const double fs = 1e15 / *rate;
    if (fs < 1 || fs > static_cast<double>(maxPeriodFs) || fs != std::floor(fs))
        return std::nullopt;
    return static_cast<int64_t>(fs);
}

/// The name of bit `bit` (0 = rightmost character of a value) of a variable
/// `width` bits wide with the index range `range` ("[7:0]", "[3]" or empty).
QByteArray bitName(const QByteArray& name, const QByteArray& range, int width, int bit)
{
    if (width == 1)
        return name + range;
    int64_t msb = width - 1;
    int64_t lsb = 0;
    const QList<QByteArray> bounds = range.mid(1, range.size() - 2).split(':');
    if (range.startsWith('[') && range.endsWith(']') && bounds.size() == 2) {
        bool msbOk = false;
        bool lsbOk = false;
        const qlonglong m = bounds[0].trimmed().toLongLong(&msbOk);
        const qlonglong l = bounds[1].trimmed().toLongLong(&lsbOk);
        if (msbOk && lsbOk && (m > l ? m - l : l - m) + 1 == width) {
            msb = m;
            lsb = l;
        }
    }
    const int64_t index = msb >= lsb ? lsb + bit : lsb - bit;
    return name + '[' + QByteArray::number(static_cast<qlonglong>(index)) + ']';
}

/// Reads the declarations up to $enddefinitions.
class HeaderReader {
public:
    HeaderReader(TextWords& tokens, VcdHeader& header) : tokens(tokens), header(header) {}

    bool read(QString& error);

private:
    bool fail(QString& error, const QString& text)
    {
        error = lineMessage(tokens.lineNumber(), text);
        return false;
    }
    bool variable(QString& error);
    void comment(const std::vector<std::string>& words);

    TextWords& tokens;
    VcdHeader& header;
    std::vector<std::string> words;
    std::vector<QByteArray> scopes;
    /// Per channel: its name below the outermost scope, and that scope.
    std::vector<QByteArray> innerNames;
    std::vector<QByteArray> outerScopes;
};

bool HeaderReader::read(QString& error)
{
    std::string_view token;
    bool first = true;
    while (tokens.next(token)) {
        if (token.front() != '$') {
            if (first)
                return fail(error, QStringLiteral("Die Datei ist keine VCD-Datei: Sie beginnt nicht mit einem "
                                                  "Abschnitt wie $date, $timescale oder $var."));
            return fail(error, QStringLiteral("„%1“ gehört nicht zu den Erklärungen einer VCD-Datei.")
                                   .arg(QString::fromUtf8(token.data(), qsizetype(token.size())).left(40)));
        }
        first = false;
        const std::string keyword(token);
        const bool isComment = keyword == "$comment";
        if (!sectionTokens(tokens, words, isComment ? maxCommentTokens : 16))
            return fail(error, QStringLiteral("Die Datei endet in %1 ohne $end.").arg(QString::fromStdString(keyword)));
        if (keyword == "$enddefinitions") {
            // Names below the one scope every channel lies in are enough.
            const bool oneOuterScope =
                !outerScopes.empty() && !outerScopes.front().isEmpty() &&
                std::all_of(outerScopes.begin(), outerScopes.end(),
                            [&](const QByteArray& scope) { return scope == outerScopes.front(); });
            for (size_t k = 0; k < innerNames.size(); ++k)
                header.channelNames.append(QString::fromUtf8(
                    oneOuterScope || outerScopes[k].isEmpty() ? innerNames[k] : outerScopes[k] + '.' + innerNames[k]));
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
            header.unitFs = timescaleFs(joined(words, ""));
            header.timescaleGiven = true;
            if (header.unitFs == 0)
                return fail(error, QStringLiteral("Die Zeitskala „%1“ gibt es nicht (1, 10 oder 100 s, ms, us, ns, "
                                                  "ps oder fs).")
                                       .arg(QString::fromStdString(joined(words, " ")).left(40)));
        } else if (isComment) {
            comment(words);
        }
        // $date, $version, $attrbegin and the sections of other writers say nothing about the levels.
    }
    if (first) {
        error = QStringLiteral("Die Datei ist leer.");
        return false;
    }
    return fail(error, QStringLiteral("Die Datei endet vor $enddefinitions."));
}

void HeaderReader::comment(const std::vector<std::string>& commentWords)
{
    const QString text = QString::fromStdString(joined(commentWords, " "));
    if (!header.triggerSample)
        header.triggerSample = triggerSampleIn(text);
    if (!header.namedPeriodFs)
        header.namedPeriodFs = namedPeriodFs(text);
}

bool HeaderReader::variable(QString& error)
{
    if (words.size() < 4)
        return fail(error, QStringLiteral("$var braucht Art, Breite, Bezeichner und Namen."));
    const std::string& type = words[0];
    int64_t width = 0;
    if (!parseUnsigned(words[1], width) || width < 1 || width > maxChannels)
        return fail(error, QStringLiteral("Die Breite „%1“ ist keine Zahl von 1 bis %2.")
                               .arg(QString::fromStdString(words[1]).left(20))
                               .arg(maxChannels));
    const std::string& id = words[2];
    if (!VcdIds::valid(id))
        return fail(error, QStringLiteral("Der Bezeichner „%1“ enthält Zeichen, die ein Bezeichner nicht hat.")
                               .arg(QString::fromStdString(id).left(20)));
    QByteArray name(words[3].data(), qsizetype(words[3].size()));
    std::vector<std::string> rangeWords(words.begin() + 4, words.end());
    QByteArray range = QByteArray::fromStdString(joined(rangeWords, ""));
    if (const qsizetype bracket = name.indexOf('['); range.isEmpty() && bracket > 0) {
        range = name.mid(bracket);
        name.truncate(bracket);
    }
    const bool hasLevels = type != "real" && type != "realtime" && type != "shortreal" && type != "string";

    int signal = header.ids.find(id);
    if (signal < 0) {
        signal = static_cast<int>(header.variables.size());
        header.variables.push_back({static_cast<int>(width), hasLevels, {}});
        header.ids.insert(id, signal);
    } else if (header.variables[static_cast<size_t>(signal)].width != width ||
               header.variables[static_cast<size_t>(signal)].hasLevels != hasLevels) {
        return fail(error, QStringLiteral("Der Bezeichner „%1“ ist schon für eine andere Variable erklärt.")
                               .arg(QString::fromStdString(id)));
    }

    QByteArray scope;
    for (size_t k = 1; k < scopes.size(); ++k)
        scope += scopes[k] + '.';
    const QByteArray outer = scopes.empty() ? QByteArray() : scopes.front();
    if (!hasLevels) {
        header.leftOut.append(QString::fromUtf8(scope + name));
        return true;
    }
    if (header.channelBits.size() + static_cast<size_t>(width) > maxChannels)
        return fail(error, QStringLiteral("Die Datei erklärt mehr als %1 Kanäle.").arg(maxChannels));
    if (outer.size() + scope.size() + name.size() + range.size() > maxNameLength)
        return fail(error, QStringLiteral("Der Name ist mit seinen Bereichen länger als %1 Zeichen.").arg(maxNameLength));
    for (int bit = 0; bit < width; ++bit) {
        header.channelBits.push_back({signal, bit});
        innerNames.push_back(scope + bitName(name, range, static_cast<int>(width), bit));
        outerScopes.push_back(outer);
    }
    return true;
}

/// Reads the declarations and gives the chosen channels' bits to their signals.
bool readHeader(TextWords& tokens, VcdHeader& header, QString& error)
{
    if (!HeaderReader(tokens, header).read(error)) {
        if (tokens.tooLong())
            error = lineMessage(tokens.lineNumber(), QStringLiteral("Ein Eintrag ist länger als 1 MiB."));
        else if (tokens.readFailed())
            error = QStringLiteral("Die Datei kann nicht gelesen werden.");
        return false;
    }
    return true;
}

void assignChannels(VcdHeader& header, const ChannelChoice& choice)
{
    for (int n = 0; n < choice.count; ++n) {
        const VcdHeader::ChannelBit& bit = header.channelBits[static_cast<size_t>(choice.fileChannel[static_cast<size_t>(n)])];
        header.variables[static_cast<size_t>(bit.signal)].chosen.push_back({bit.bit, n});
    }
}

/// Walks the value changes after the declarations. `visit.at(time, state)`
/// comes at every timestamp with the chosen channels' levels before its
/// changes; `visit.end(state, changesAfterLastTime)` at the end.
class BodyWalk {
public:
    BodyWalk(TextWords& tokens, const VcdHeader& header) : tokens(tokens), header(header) {}

    template <typename Visitor>
    bool walk(Visitor& visit, QString& error);

    uint8_t unknownChannels() const { return unknown; }

private:
    bool fail(QString& error, const QString& text)
    {
        error = lineMessage(tokens.lineNumber(), text);
        return false;
    }
    bool change(std::string_view value, std::string_view id, QString& error);

    TextWords& tokens;
    const VcdHeader& header;
    std::string vectorValue;  ///< the value of a vector change while its identifier is read
    uint8_t state = 0;
    uint8_t unknown = 0;
};

QString shown(std::string_view token)
{
    return QString::fromUtf8(token.data(), qsizetype(std::min<size_t>(token.size(), 40)));
}

bool BodyWalk::change(std::string_view value, std::string_view id, QString& error)
{
    const int index = header.ids.find(id);
    if (index < 0)
        return fail(error, QStringLiteral("Der Bezeichner „%1“ ist mit keinem $var erklärt.").arg(shown(id)));
    const VcdSignal& signal = header.variables[static_cast<size_t>(index)];
    if (!signal.hasLevels)
        return true;
    for (const char c : value) {
        if (levelOf(c) == NoLevel)
            return fail(error, QStringLiteral("„%1“ ist kein Wert aus 0, 1, x und z.").arg(shown(value)));
    }
    if (value.size() > static_cast<size_t>(signal.width))
        return fail(error, QStringLiteral("Der Wert „%1“ hat %2 Bits, die Variable „%3“ nur %4.")
                               .arg(shown(value))
                               .arg(value.size())
                               .arg(shown(id))
                               .arg(signal.width));
    for (const VcdSignal::ChosenBit& chosen : signal.chosen) {
        // A value shorter than the variable is extended with 0, or with its x or z.
        const size_t bit = static_cast<size_t>(chosen.bit);
        const char c = bit < value.size() ? value[value.size() - 1 - bit] : (levelOf(value[0]) == Unknown ? 'x' : '0');
        // Arithmetic instead of branches: the levels of a busy file follow no
        // pattern a processor could predict. Low 0, High 1, Unknown 2.
        const auto level = static_cast<unsigned>(levelOf(c));
        const unsigned high = level & 1u;
        const unsigned unknownBit = level >> 1;
        state = static_cast<uint8_t>((state & ~(1u << chosen.channel)) | high << chosen.channel);
        unknown = static_cast<uint8_t>(unknown | unknownBit << chosen.channel);
    }
    return true;
}

template <typename Visitor>
bool BodyWalk::walk(Visitor& visit, QString& error)
{
    std::string_view token;
    bool timeSeen = false;
    bool changedSinceTime = false;
    int64_t lastTime = 0;
    while (tokens.next(token)) {
        const char c = token.front();
        if (c == '#') {
            int64_t time = 0;
            if (!parseUnsigned(token.substr(1), time))
                return fail(error, QStringLiteral("„%1“ ist keine Zeitmarke.").arg(shown(token)));
            if (timeSeen && time < lastTime)
                return fail(error, QStringLiteral("Die Zeitmarke #%1 liegt vor der vorigen #%2.").arg(time).arg(lastTime));
            visit.at(time, state);
            timeSeen = true;
            lastTime = time;
            changedSinceTime = false;
        } else if (levelOf(c) != NoLevel) {
            if (token.size() < 2)
                return fail(error, QStringLiteral("Dem Wert „%1“ fehlt sein Bezeichner.").arg(shown(token)));
            if (!change(token.substr(0, 1), token.substr(1), error))
                return false;
            changedSinceTime = true;
        } else if (c == 'b' || c == 'B' || c == 'r' || c == 'R' || c == 's' || c == 'S') {
            // The identifier may stand on the next line, where the value's view would end.
            vectorValue.assign(token.substr(1));
            const std::string& value = vectorValue;
            std::string_view id;
            if (!tokens.next(id))
                return fail(error, QStringLiteral("Dem Wert „%1“ fehlt sein Bezeichner.").arg(shown(token)));
            if (c == 'b' || c == 'B') {
                if (value.empty())
                    return fail(error, QStringLiteral("Dem Vektor „%1“ fehlt sein Wert.").arg(shown(token)));
                if (!change(value, id, error))
                    return false;
            } else if (header.ids.find(id) < 0) {
                return fail(error, QStringLiteral("Der Bezeichner „%1“ ist mit keinem $var erklärt.").arg(shown(id)));
            }
            changedSinceTime = true;
        } else if (c == '$') {
            // The dump sections hold value changes; their $end closes them. A
            // comment or another writer's section is passed over.
            if (token != "$dumpvars" && token != "$dumpall" && token != "$dumpon" && token != "$dumpoff" &&
                token != "$end") {
                const std::string keyword(token);
                std::vector<std::string> skipped;
                if (!sectionTokens(tokens, skipped, 0))
                    return fail(error, QStringLiteral("Die Datei endet in %1 ohne $end.").arg(QString::fromStdString(keyword)));
            }
        } else {
            return fail(error, QStringLiteral("„%1“ ist weder Zeitmarke noch Wertänderung.").arg(shown(token)));
        }
    }
    if (tokens.tooLong())
        return fail(error, QStringLiteral("Ein Eintrag ist länger als 1 MiB."));
    if (tokens.readFailed()) {
        error = QStringLiteral("Die Datei kann nicht gelesen werden.");
        return false;
    }
    if (!timeSeen) {
        error = QStringLiteral("Die Datei enthält keine Zeitmarke (#…) und damit keine Samples.");
        return false;
    }
    visit.end(state, changedSinceTime);
    return true;
}

/// First pass: the grid of the times at which a chosen channel changes, the
/// first and the last time.
struct GridPass {
    TimeGrid grid;
    int64_t first = 0;
    int64_t previous = 0;
    uint8_t stateBeforePrevious = 0;
    bool anyTime = false;
    bool endsAfterLastSample = false;

    void at(int64_t time, uint8_t state)
    {
        if (!anyTime) {
            anyTime = true;
            first = time;
        } else if (state != stateBeforePrevious) {
            grid.add(previous - first);
        }
        previous = time;
        stateBeforePrevious = state;
    }

    void end(uint8_t, bool changesAfterLastTime)
    {
        grid.add(previous - first);
        endsAfterLastSample = !changesAfterLastTime && previous > first;
    }
};

/// Second pass: the levels into the samples.
struct FillPass {
    const int64_t first;
    const int64_t periodUnits;
    SampleWriter writer;
    int64_t previous = 0;
    int64_t previousIndex = 0;
    int64_t stateTime = 0;  ///< the time from which the writer's last state holds
    bool anyTime = false;

    /// The sample of `time`; most times of a dense file lie one sample after
    /// the one before, which spares the division.
    int64_t index(int64_t time)
    {
        if (time - stateTime == periodUnits)
            ++previousIndex;
        else if (time != stateTime)
            previousIndex = (time - first + periodUnits / 2) / periodUnits;
        stateTime = time;
        return previousIndex;
    }

    void at(int64_t time, uint8_t state)
    {
        if (anyTime)
            writer.set(index(previous), state);
        anyTime = true;
        previous = time;
    }

    void end(uint8_t state, bool)
    {
        writer.set(index(previous), state);
        writer.finish();
    }
};

}  // namespace

ImportResult importVcd(QIODevice& device, const ImportOptions& options)
{
    ImportResult result;
    TextWords tokens(device);
    VcdHeader header;
    if (!readHeader(tokens, header, result.error))
        return result;
    const std::optional<ChannelChoice> choice =
        chooseChannels(options, static_cast<int>(header.channelNames.size()), result.error);
    if (!choice)
        return result;
    assignChannels(header, *choice);

    GridPass gridPass;
    BodyWalk scan(tokens, header);
    if (!scan.walk(gridPass, result.error))
        return result;

    QStringList notes;
    TimeGrid& grid = gridPass.grid;
    if (header.namedPeriodFs && *header.namedPeriodFs % header.unitFs == 0) {
        if (!grid.narrowTo(*header.namedPeriodFs / header.unitFs))
            notes.append(QStringLiteral("Die Wertänderungen liegen nicht auf der Samplezeit %1, die die Datei nennt; "
                                        "verwendet ist ihr eigenes Raster.")
                             .arg(durationText(static_cast<double>(*header.namedPeriodFs))));
    }
    // A file with one timestamp has one sample, of one unit of its timescale.
    const int64_t periodUnits = std::max<int64_t>(grid.exactPeriod(), 1);
    if (periodUnits > maxPeriodFs / header.unitFs) {
        result.error = QStringLiteral("Die Zeitmarken liegen mehr als 1000 s auseinander; das ist keine Samplezeit.");
        return result;
    }
    const int64_t periodFs = periodUnits * header.unitFs;
    if (periodFs < femtosecondsPerPicosecond) {
        result.error = QStringLiteral("Die Zeitmarken liegen %1 auseinander; Samplezeiten unter 1 ps werden nicht "
                                      "importiert.")
                           .arg(durationText(static_cast<double>(periodFs)));
        return result;
    }
    const int64_t total = grid.span() / periodUnits + (gridPass.endsAfterLastSample ? 0 : 1);
    const std::optional<SampleWindow> window =
        sampleWindow(options, total, static_cast<double>(periodFs), result.error, notes);
    if (!window)
        return result;

    std::vector<uint8_t> samples(static_cast<size_t>(window->count));
    VcdHeader again;
    if (!tokens.rewind() || !readHeader(tokens, again, result.error)) {
        result.error = QStringLiteral("Die Datei kann kein zweites Mal gelesen werden.");
        return result;
    }
    assignChannels(again, *choice);
    FillPass fillPass{gridPass.first, periodUnits, SampleWriter(samples, *window), 0, 0, gridPass.first};
    BodyWalk fill(tokens, again);
    if (!fill.walk(fillPass, result.error))
        return result;

    if (!header.timescaleGiven)
        notes.prepend(QStringLiteral("Die Datei nennt keine Zeitskala ($timescale); angenommen ist 1 ns."));
    if (!header.leftOut.isEmpty())
        notes.append(QStringLiteral("Ohne Pegel und nicht importiert: %1").arg(listedNames(header.leftOut)));
    ImportedSamples made{std::move(samples), *window, static_cast<double>(periodFs) / 1e6, header.triggerSample,
                         scan.unknownChannels(), QStringLiteral("x und z"), notes};
    result.imported = importedCapture(std::move(made), header.channelNames, *choice, options, QStringLiteral("VCD-Import"));
    return result;
}

ImportChannels vcdChannels(QIODevice& device)
{
    ImportChannels channels;
    TextWords tokens(device);
    VcdHeader header;
    if (readHeader(tokens, header, channels.error))
        channels.names = header.channelNames;
    return channels;
}
