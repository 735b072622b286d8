/*
 * Imports a value change dump by walking its value changes twice. Once the declarations are read
 * and the channels chosen, BodyWalk decodes the changes and hands each timestamp to a visitor:
 * GridPass finds the sample period and the length, then, after a rewind, FillPass writes the
 * levels into the samples. A visitor is given the levels before the changes of a timestamp, so
 * both passes work one timestamp behind and settle the last one in end(). Listing the channels
 * needs the declarations alone.
 */
#include "files/VcdImport.h"

#include "files/ImportSupport.h"
#include "files/TextWords.h"
#include "files/TimeGrid.h"
#include "files/VcdDeclarations.h"

#include <QIODevice>

#include <array>

namespace {

constexpr int64_t femtosecondsPerPicosecond = 1'000;

/// What a level character means: 0 or 1, unknown (x or z), or no level at all.
enum Level : int8_t { NoLevel = -1, Low = 0, High = 1, Unknown = 2 };

constexpr std::array<int8_t, 256> levelTable()
{
    std::array<int8_t, 256> table{};
    // A zeroed table would take every other character for Low.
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
    // char may be signed, and a byte above 127 would then be a negative index.
    return levels[static_cast<unsigned char>(c)];
}

/// Gives the chosen channels' bits to their signals.
void assignChannels(VcdHeader& header, const ChannelChoice& choice)
{
    // n is the channel's bit in a sample. A signal can receive several bits, and the same bit
    // twice when two variables share its identifier.
    for (int n = 0; n < choice.count; ++n) {
        const auto channel = static_cast<size_t>(choice.fileChannel[static_cast<size_t>(n)]);
        const VcdHeader::ChannelBit& bit = header.channelBits[channel];
        header.signalList[static_cast<size_t>(bit.signal)].chosen.push_back({bit.bit, n});
    }
}

/// Walks the value changes after the declarations. `visit.at(time, state)`
/// comes at every timestamp with the chosen channels' levels before its
/// changes; `visit.end(state, changesAfterLastTime)` at the end.
class BodyWalk {
public:
    BodyWalk(TextWords& tokens, const VcdHeader& header)
        : tokens(tokens)
        , header(header)
    {
    }

    template <typename Visitor> bool walk(Visitor& visit, QString& error);

    // One bit per chosen channel that had an x or z at any point of the walk; bits are set and
    // never cleared.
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
    // The current level of each chosen channel, one bit each; 0 until the file gives a value.
    uint8_t state = 0;
    uint8_t unknown = 0;
};

// Applies one value to the chosen channels of a signal. `value` must not be empty, as its first
// character decides how a short value is extended; walk() sees to that.
bool BodyWalk::change(std::string_view value, std::string_view id, QString& error)
{
    const int index = header.ids.find(id);
    if (index < 0)
        return fail(error, QStringLiteral("Der Bezeichner „%1“ ist mit keinem $var erklärt.").arg(excerpt(id)));
    const VcdSignal& signal = header.signalList[static_cast<size_t>(index)];
    // Real and string variables are declared but have no levels, so their values are not even
    // checked.
    if (!signal.hasLevels)
        return true;
    for (const char c : value) {
        // The whole value is checked before its levels are used as numbers below, where NoLevel
        // would set every bit.
        if (levelOf(c) == NoLevel)
            return fail(error, QStringLiteral("„%1“ ist kein Wert aus 0, 1, x und z.").arg(excerpt(value)));
    }
    if (value.size() > static_cast<size_t>(signal.width))
        return fail(error, QStringLiteral("Der Wert „%1“ hat %2 Bits, die Variable „%3“ nur %4.")
                               .arg(excerpt(value))
                               .arg(value.size())
                               .arg(excerpt(id))
                               .arg(signal.width));
    for (const VcdSignal::ChosenBit& chosen : signal.chosen) {
        // A value shorter than the variable is extended with 0, or with its x or z.
        const size_t bit = static_cast<size_t>(chosen.bit);
        // Bit 0 is the last character. For a width of 4, "x1" gives 1 for bit 0 and x for bits 1
        // to 3, while "11" gives 1, 1, 0, 0.
        const char c = bit < value.size() ? value[value.size() - 1 - bit] : (levelOf(value[0]) == Unknown ? 'x' : '0');
        // Arithmetic instead of branches: the levels of a busy file follow no
        // pattern a processor could predict. Low 0, High 1, Unknown 2.
        const auto level = static_cast<unsigned>(levelOf(c));
        // The low bit of the level is the channel's new state and the next one marks it as
        // unknown, so x and z enter the samples as 0.
        const unsigned high = level & 1u;
        const unsigned unknownBit = level >> 1;
        // Clears the channel's bit before setting it, since the old level may have been 1.
        state = static_cast<uint8_t>((state & ~(1u << chosen.channel)) | high << chosen.channel);
        unknown = static_cast<uint8_t>(unknown | unknownBit << chosen.channel);
    }
    return true;
}

// Both passes go through this function, so the second meets the same timestamps and states as the
// first. An error ends the walk without visit.end().
template <typename Visitor> bool BodyWalk::walk(Visitor& visit, QString& error)
{
    std::string_view token;
    bool timeSeen = false;
    bool changedSinceTime = false;
    int64_t lastTime = 0;
    while (tokens.next(token)) {
        const char c = token.front();
        if (c == '#') {
            int64_t time = 0;
            if (!parseVcdNumber(token.substr(1), time))
                return fail(error, QStringLiteral("„%1“ ist keine Zeitmarke.").arg(excerpt(token)));
            // A repeated time is allowed; going back is not, as both passes count on rising times.
            if (timeSeen && time < lastTime)
                return fail(error,
                            QStringLiteral("Die Zeitmarke #%1 liegt vor der vorigen #%2.").arg(time).arg(lastTime));
            // The changes of this time are still to come, so `state` is what held since the
            // previous timestamp.
            visit.at(time, state);
            timeSeen = true;
            lastTime = time;
            changedSinceTime = false;
        } else if (levelOf(c) != NoLevel) {
            if (token.size() < 2)
                return fail(error, QStringLiteral("Dem Wert „%1“ fehlt sein Bezeichner.").arg(excerpt(token)));
            // A single-bit change has no blank between value and identifier: "1!" is value "1" for
            // "!".
            if (!change(token.substr(0, 1), token.substr(1), error))
                return false;
            // Set by changes of any variable, chosen or not.
            changedSinceTime = true;
        } else if (c == 'b' || c == 'B' || c == 'r' || c == 'R' || c == 's' || c == 'S') {
            // The identifier may stand on the next line, where the value's view would end.
            vectorValue.assign(token.substr(1));
            const std::string& value = vectorValue;
            std::string_view id;
            if (!tokens.next(id))
                return fail(error, QStringLiteral("Dem Wert „%1“ fehlt sein Bezeichner.").arg(excerpt(token)));
            // Real and string values are dropped, but their identifier must be declared.
            if (c == 'b' || c == 'B') {
                if (value.empty())
                    return fail(error, QStringLiteral("Dem Vektor „%1“ fehlt sein Wert.").arg(excerpt(token)));
                if (!change(value, id, error))
                    return false;
            } else if (header.ids.find(id) < 0) {
                return fail(error, QStringLiteral("Der Bezeichner „%1“ ist mit keinem $var erklärt.").arg(excerpt(id)));
            }
            changedSinceTime = true;
        } else if (c == '$') {
            // The dump sections hold value changes; their $end closes them. A
            // comment or another writer's section is passed over.
            if (token != "$dumpvars" && token != "$dumpall" && token != "$dumpon" && token != "$dumpoff"
                && token != "$end") {
                // Copied for the message, since reading on ends the token's view.
                const std::string keyword(token);
                std::vector<std::string> skipped;
                if (!vcdSectionWords(tokens, skipped, 0))
                    return fail(
                        error, QStringLiteral("Die Datei endet in %1 ohne $end.").arg(QString::fromStdString(keyword)));
            }
        } else {
            return fail(error, QStringLiteral("„%1“ ist weder Zeitmarke noch Wertänderung.").arg(excerpt(token)));
        }
    }
    // The loop ends in the same way at the end of the file, at an overlong entry and at a read
    // error, so the causes are told apart here.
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
    // Hands over the levels after the last changes, which no further timestamp would deliver.
    visit.end(state, changedSinceTime);
    return true;
}

/// First pass: the grid of the times at which a chosen channel changes, the
/// first and the last time.
struct GridPass {
    TimeGrid grid;
    int64_t first = 0;
    int64_t previous = 0;
    // The levels before the changes at `previous`; a difference from the next state shows that a
    // chosen channel changed there.
    uint8_t stateBeforePrevious = 0;
    bool anyTime = false;
    bool endsAfterLastSample = false;

    // Judges the previous timestamp, as its changes are known only now. With times 0, 10, 15 and
    // 30 and chosen channels changing at 10 and 30, 15 is left out and the grid is 10 instead of
    // 5.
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
        // The last time is added even without a change of a chosen channel, because it sets the
        // length of the capture.
        grid.add(previous - first);
        // A last time without changes marks the end of the last sample and starts none. If it is
        // also the first time, it still stands for one sample.
        endsAfterLastSample = !changesAfterLastTime && previous > first;
    }
};

/// Second pass: the levels into the samples.
struct FillPass {
    const int64_t first;
    // The sample period in units of the file's timescale, at least 1, as it is a divisor.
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
        // With a period of 10, going from 20 to 30 just counts up, while 30 to 50 is computed as
        // (50 + 5) / 10 = 5. The wider type keeps the added half period from overflowing. A
        // repeated time keeps its index.
        if (time - stateTime == periodUnits)
            ++previousIndex;
        else if (time != stateTime)
            previousIndex = static_cast<int64_t>((static_cast<__int128>(time - first) + periodUnits / 2) / periodUnits);
        stateTime = time;
        return previousIndex;
    }

    void at(int64_t time, uint8_t state)
    {
        // `state` has held since the previous timestamp, so it is stored under that index; at the
        // first timestamp there is nothing to store yet.
        if (anyTime)
            writer.set(index(previous), state);
        anyTime = true;
        previous = time;
    }

    void end(uint8_t state, bool)
    {
        // When the last time is an end mark, this index equals the number of samples in the file,
        // one past the last.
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
    if (!readVcdHeader(tokens, header, result.error))
        return result;
    const std::optional<ChannelChoice> choice
        = chooseChannels(options, static_cast<int>(header.channelNames.size()), result.error);
    if (!choice)
        return result;
    // Must come before the first walk, which takes from the signals which bits to follow.
    assignChannels(header, *choice);

    // The second pass starts after the declarations.
    const TextWords::Mark body = tokens.mark();
    GridPass gridPass;
    // Each pass has a walk of its own, because levels and unknown marks build up from 0. This one
    // is asked for the unknown channels at the end.
    BodyWalk scan(tokens, header);
    if (!scan.walk(gridPass, result.error))
        return result;

    QStringList notes;
    TimeGrid& grid = gridPass.grid;
    // A named period counts only as a whole number of time units: 12'500 ps is 125 units of 100
    // ps, but no whole number of 1 ns.
    if (header.namedPeriodFs && *header.namedPeriodFs % header.unitFs == 0) {
        if (!grid.narrowTo(*header.namedPeriodFs / header.unitFs))
            notes.append(QStringLiteral("Die Wertänderungen liegen nicht auf der Samplezeit %1, die die Datei nennt; "
                                        "verwendet ist ihr eigenes Raster.")
                             .arg(durationText(static_cast<double>(*header.namedPeriodFs))));
    }
    // A file with one timestamp has one sample, of one unit of its timescale.
    const int64_t periodUnits = std::max<int64_t>(grid.exactPeriod(), 1);
    // Divides instead of multiplying, so that the product below cannot overflow.
    if (periodUnits > maxVcdPeriodFs / header.unitFs) {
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
    // With a period of 10 and a last time of 30, changes at 30 start a fourth sample (30 / 10 +
    // 1), while a bare end mark leaves three. A single timestamp gives 0 / 1 + 1 = 1.
    const int64_t total = grid.span() / periodUnits + (gridPass.endsAfterLastSample ? 0 : 1);
    const std::optional<SampleWindow> window
        = sampleWindow(options, total, static_cast<double>(periodFs), result.error, notes);
    if (!window)
        return result;

    std::vector<uint8_t> samples(static_cast<size_t>(window->count));
    if (!tokens.rewindTo(body)) {
        result.error = QStringLiteral("Die Datei kann kein zweites Mal gelesen werden.");
        return result;
    }
    // The time of the last state starts at the first time with index 0, so that the first
    // timestamp falls on sample 0.
    FillPass fillPass{gridPass.first, periodUnits, SampleWriter(samples, *window), 0, 0, gridPass.first};
    BodyWalk fill(tokens, header);
    if (!fill.walk(fillPass, result.error))
        return result;

    if (!header.timescaleGiven)
        notes.prepend(QStringLiteral("Die Datei nennt keine Zeitskala ($timescale); angenommen ist 1 ns."));
    if (!header.leftOut.isEmpty())
        notes.append(QStringLiteral("Ohne Pegel und nicht importiert: %1").arg(listedNames(header.leftOut)));
    // Moves the samples out, so it has to follow the second walk, which writes to them. The period
    // goes from femtoseconds to nanoseconds: 12'500'000 fs gives 12.5.
    ImportedSamples made{std::move(samples),
                         *window,
                         static_cast<double>(periodFs) / 1e6,
                         header.triggerSample,
                         scan.unknownChannels(),
                         QStringLiteral("x und z"),
                         notes};
    result.imported
        = importedCapture(std::move(made), header.channelNames, *choice, options, QStringLiteral("VCD-Import"));
    return result;
}

// The names come in the order by which importVcd() numbers a file's channels. After an error the
// list stays empty. The device is left where reading stopped.
ImportChannels vcdChannels(QIODevice& device)
{
    ImportChannels channels;
    TextWords tokens(device);
    VcdHeader header;
    if (readVcdHeader(tokens, header, channels.error))
        channels.names = header.channelNames;
    return channels;
}
