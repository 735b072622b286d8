/*
 * Imports a CSV capture in two passes over the same device, so that the samples are allocated only
 * once their number and window are known. readHeader settles the layout and the channel names, a
 * first RowWalk finds the sample grid, and after a rewind a second RowWalk puts the levels into
 * the samples. The layout decides what a row's key is, a sample number or a time in picoseconds,
 * and with it which pair of pass structs receives the rows. A failure ends the import early, with
 * no capture in the result.
 */
#include "files/CsvImport.h"

#include "files/ImportSupport.h"
#include "files/TextLines.h"
#include "files/TimeGrid.h"

#include <QIODevice>

#include <charconv>
#include <limits>

namespace {

constexpr int maxColumns = 4'096;
constexpr int64_t picosecondsPerSecond = 1'000'000'000'000;
/// The largest time a line may give: a million seconds.
constexpr int64_t maxTimePs = 1'000'000 * picosecondsPerSecond;

enum class Layout {
    OurExport,   ///< Sample,Zeit_s,…
    TimeSeries,  ///< Time [s],…
};

/// The fields of a header line; quoted fields may hold commas and doubled
/// quotes. Nothing for an unterminated quote.
std::optional<QStringList> headerFields(std::string_view line)
{
    QStringList fields;
    std::string field;
    size_t i = 0;
    // Each round reads one field and stops at its comma or at the end of the line. A comma at the
    // very end starts one more round, so "a," gives two fields, the second empty.
    for (;;) {
        field.clear();
        const std::string_view rest = withoutBlanks(line.substr(i));
        i = line.size() - rest.size();
        if (i < line.size() && line[i] == '"') {
            for (++i;; ++i) {
                if (i >= line.size())
                    return std::nullopt;
                if (line[i] == '"') {
                    // Two quotes in a row stand for one quote character, a single one closes the
                    // field: "a ""b"", c" in quotes is read as a "b", c.
                    if (i + 1 < line.size() && line[i + 1] == '"') {
                        field += '"';
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += line[i];
            }
            // Text between the closing quote and the next comma is dropped.
            while (i < line.size() && line[i] != ',')
                ++i;
        } else {
            const size_t comma = std::min(line.find(',', i), line.size());
            field.assign(withoutBlanks(line.substr(i, comma - i)));
            i = comma;
        }
        // Trimming applies to quoted names too, so blanks inside the quotes at either end are
        // lost.
        fields.append(QString::fromStdString(field).trimmed());
        if (i >= line.size())
            return fields;
        ++i;  // the comma
    }
}

/// Seconds as "0.000001", "-1.5e-06", "2E-9" … in picoseconds, rounded;
/// `rounded` is set when digits finer than picoseconds were not zero.
std::optional<int64_t> picoseconds(std::string_view text, bool& rounded)
{
    text = withoutBlanks(text);
    bool negative = false;
    // The sign is taken off first, so rounding works on the magnitude and a half is rounded away
    // from zero for both signs.
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    const DecimalDigits number = decimalDigits(text);
    if (number.digits == 0)
        return std::nullopt;
    int exponent = number.exponent;  // the value is mantissa · 10^exponent s
    size_t i = number.length;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        int power = 0;
        const char* begin = text.data() + i + 1;
        // from_chars reads a minus sign but refuses a plus, so "1e+3" needs this step.
        if (begin < text.data() + text.size() && *begin == '+')
            ++begin;
        const auto [end, error] = std::from_chars(begin, text.data() + text.size(), power);
        // The limit keeps the sum of the exponents small. An "e" without digits after it is an
        // error here as well.
        if (error != std::errc() || power < -40 || power > 40)
            return std::nullopt;
        exponent += power;
        i = static_cast<size_t>(end - text.data());
    }
    // Anything left over, such as the unit in "1.5 s", makes the field no number.
    if (i != text.size())
        return std::nullopt;

    // In picoseconds: mantissa · 10^(exponent + 12).
    int scale = exponent + 12;
    int64_t value = number.mantissa;
    for (; scale > 0; --scale) {
        // Tested before multiplying, so value stays at or below 10^18 in this loop and cannot
        // overflow.
        if (value > maxTimePs / 10)
            return std::nullopt;
        value *= 10;
    }
    if (scale < 0) {
        int64_t divisor = 1;
        // Stops at 10^18, the largest power of ten that int64_t can take while a remainder below
        // it can still be doubled.
        for (; scale < 0 && divisor <= std::numeric_limits<int64_t>::max() / 10; ++scale)
            divisor *= 10;
        // The divisor would need more than 18 zeros: the time is taken as 0 and counts as rounded
        // unless it was 0 anyway.
        if (scale < 0) {
            rounded = rounded || value != 0;
            value = 0;
        } else {
            // "1.5e-12" has mantissa 15 and scale -1: the divisor is 10, the remainder 5, and 1.5
            // ps becomes 2 ps with `rounded` set.
            const int64_t remainder = value % divisor;
            value = value / divisor + (remainder * 2 >= divisor ? 1 : 0);
            rounded = rounded || remainder != 0;
        }
    }
    // The flag is only ever set, never cleared, so one variable can gather the answer over a whole
    // file.
    rounded = rounded || number.dropped;
    // Needed besides the test in the loop, because a number with scale 0 or below has not been
    // compared with the limit yet.
    if (value > maxTimePs)
        return std::nullopt;
    return negative ? -value : value;
}

/// The header and what the comments before it say.
struct CsvHeader {
    Layout layout = Layout::TimeSeries;
    int keyColumns = 1;  ///< columns before the channels
    QStringList channelNames;
    // Taken from the ";" lines before the header, where the first one that yields a value counts.
    // importCsv uses this and the trigger sample only for our own export.
    std::optional<int64_t> samplePeriodPs;
    std::optional<int64_t> triggerSample;
};

// Consumes the lines up to and including the header, so the next line read is the first data line.
// importCsv relies on this when it marks the place to rewind to.
std::optional<CsvHeader> readHeader(TextLines& lines, QString& error)
{
    std::string_view line;
    bool first = true;
    CsvHeader header;
    while (lines.next(line)) {
        if (first && line.substr(0, 3) == "\xEF\xBB\xBF")
            line.remove_prefix(3);  // a byte order mark of Windows programs
        // Still true after the loop only if there was no line at all, which tells an empty file
        // from one without a header.
        first = false;
        if (withoutBlanks(line).empty())
            continue;
        if (line.front() == ';') {
            const QString comment = QString::fromUtf8(line.data(), qsizetype(line.size()));
            if (!header.samplePeriodPs)
                header.samplePeriodPs = samplePeriodPsIn(comment);
            if (!header.triggerSample)
                header.triggerSample = triggerSampleIn(comment);
            continue;
        }
        const std::optional<QStringList> fields = headerFields(line);
        if (!fields) {
            error = lineMessage(lines.lineNumber(),
                                QStringLiteral("Ein Anführungszeichen der Kopfzeile ist nicht geschlossen."));
            return std::nullopt;
        }
        if (fields->size() > maxColumns) {
            error = lineMessage(lines.lineNumber(), QStringLiteral("Mehr als %1 Spalten.").arg(maxColumns));
            return std::nullopt;
        }
        // headerFields returns at least one field, so at(0) is valid here. Our own column names
        // must match exactly, while a time column need only begin with "Time" in any case.
        if (fields->size() >= 2 && fields->at(0) == QLatin1String("Sample")
            && fields->at(1) == QLatin1String("Zeit_s")) {
            header.layout = Layout::OurExport;
            header.keyColumns = 2;
        } else if (fields->at(0).startsWith(QLatin1String("Time"), Qt::CaseInsensitive)) {
            header.layout = Layout::TimeSeries;
            header.keyColumns = 1;
        } else {
            error
                = lineMessage(lines.lineNumber(), QStringLiteral("Die Kopfzeile „%1“ ist weder die unseres CSV-Exports "
                                                                 "(Sample,Zeit_s,…) noch die einer Zeitreihe "
                                                                 "(Time [s],…).")
                                                      .arg(excerpt(line)));
            return std::nullopt;
        }
        header.channelNames = fields->mid(header.keyColumns);
        return header;
    }
    // next() gives false for an overlong line and a read error as well as at the end, so these two
    // are ruled out before the file is called empty or without a header.
    if (lines.tooLong())
        error = lineMessage(lines.lineNumber(), QStringLiteral("Die Zeile ist länger als 1 MiB."));
    else if (lines.readFailed())
        error = QStringLiteral("Die Datei kann nicht gelesen werden.");
    else
        error = first ? QStringLiteral("Die Datei ist leer.") : QStringLiteral("Die Datei hat keine Kopfzeile.");
    return std::nullopt;
}

/// One data line as the walk hands it on.
struct CsvRow {
    int64_t key = 0;  ///< the sample index (our export) or the time in ps
    int64_t timePs = 0;
    // Bit n belongs to the n-th chosen channel, not to the n-th column of the file.
    uint8_t state = 0;  ///< the chosen channels' levels
};

/// Walks the data lines: `visit.row(row)` for each, keys increasing.
class RowWalk {
public:
    RowWalk(TextLines& lines, const CsvHeader& header, const ChannelChoice& choice)
        : lines(lines)
        , header(header)
    {
        // Turns the choice around: it names a file channel for each bit, while parse needs the bit
        // for each column. Choosing the file channels 4 and 0 gives column 4 bit 0 and column 0
        // bit 1; the others keep -1 and are not stored.
        channelOfColumn.assign(static_cast<size_t>(header.channelNames.size()), -1);
        for (int n = 0; n < choice.count; ++n)
            channelOfColumn[static_cast<size_t>(choice.fileChannel[static_cast<size_t>(n)])] = n;
    }

    // The visitor needs only a method row(const CsvRow&), so the same checks serve both passes and
    // both layouts.
    template <typename Visitor> bool walk(Visitor& visit, QString& error);

    uint8_t unknownChannels() const { return unknown; }
    bool timesRounded() const { return rounded; }
    bool anyRow() const { return rows > 0; }

private:
    // Returns false so that callers can pass the failure on in one statement. It names the current
    // line; errors of the file as a whole set the text directly instead.
    bool fail(QString& error, const QString& text)
    {
        error = lineMessage(lines.lineNumber(), text);
        return false;
    }
    bool parse(std::string_view line, CsvRow& row, QString& error);

    TextLines& lines;
    const CsvHeader& header;
    std::vector<int> channelOfColumn;
    // Gathers the channels that had an X in some row. Such a level is stored as 0, so this is the
    // only trace of it.
    uint8_t unknown = 0;
    bool rounded = false;
    int64_t rows = 0;
};

// Splits the line at its commas and checks each field, including those of channels that were not
// chosen: a bad level fails the import whatever the choice is. Data fields are taken as they
// stand, without quotes being removed.
bool RowWalk::parse(std::string_view line, CsvRow& row, QString& error)
{
    const auto columns = static_cast<size_t>(header.keyColumns + header.channelNames.size());
    size_t column = 0;
    size_t start = 0;
    row.state = 0;
    for (;;) {
        size_t comma = line.find(',', start);
        const bool last = comma == std::string_view::npos;
        if (last)
            comma = line.size();
        // Must come before the field is looked at, as it also keeps the index into channelOfColumn
        // in range.
        if (column >= columns)
            return fail(error, QStringLiteral("Mehr Felder als die %1 der Kopfzeile.").arg(columns));
        const std::string_view field = withoutBlanks(line.substr(start, comma - start));
        const auto key = static_cast<int>(column);
        if (key < header.keyColumns) {
            if (header.layout == Layout::OurExport && key == 0) {
                const auto [end, fault] = std::from_chars(field.data(), field.data() + field.size(), row.key);
                // The number has to fill the whole field, so "12a", "1.5" and an empty field are
                // refused.
                if (fault != std::errc() || end != field.data() + field.size() || row.key < 0)
                    return fail(error, QStringLiteral("„%1“ ist keine Samplenummer.").arg(excerpt(field)));
            } else {
                const std::optional<int64_t> time = picoseconds(field, rounded);
                if (!time)
                    return fail(error, QStringLiteral("„%1“ ist keine Zeit in Sekunden.").arg(excerpt(field)));
                row.timePs = *time;
                if (header.layout == Layout::TimeSeries)
                    row.key = *time;
            }
        } else {
            const int channel = channelOfColumn[column - static_cast<size_t>(header.keyColumns)];
            // A field that is not exactly one character long becomes '?', which matches no level,
            // so "10" or an empty field ends in the error below.
            const char level = field.size() == 1 ? field.front() : '?';
            if (level == 'X' || level == 'x') {
                if (channel >= 0)
                    unknown |= static_cast<uint8_t>(1u << channel);
            } else if (level == '1') {
                if (channel >= 0)
                    row.state |= static_cast<uint8_t>(1u << channel);
            } else if (level != '0') {
                return fail(error, QStringLiteral("„%1“ in der Spalte „%2“ ist kein Pegel (0, 1 oder X).")
                                       .arg(excerpt(field), header.channelNames[key - header.keyColumns]));
            }
        }
        ++column;
        if (last)
            break;
        start = comma + 1;
    }
    // Too many fields were caught in the loop, so only a line that is too short gets here.
    if (column != columns)
        return fail(error, QStringLiteral("%1 Felder statt %2 wie in der Kopfzeile.").arg(column).arg(columns));
    return true;
}

template <typename Visitor> bool RowWalk::walk(Visitor& visit, QString& error)
{
    std::string_view line;
    CsvRow row;
    int64_t lastKey = 0;
    int64_t lastTime = 0;
    while (lines.next(line)) {
        if (withoutBlanks(line).empty() || line.front() == ';')
            continue;
        if (!parse(line, row, error))
            return false;
        // Sample numbers must rise but may leave gaps: after 5, 7 is accepted and 5 is not. In a
        // time series the key is the time, for which the next check alone applies and lets equal
        // times pass.
        if (rows > 0 && header.layout == Layout::OurExport && row.key <= lastKey)
            return fail(error, QStringLiteral("Die Samplenummer %1 folgt nicht auf %2.").arg(row.key).arg(lastKey));
        if (rows > 0 && row.timePs < lastTime)
            return fail(error, QStringLiteral("Die Zeit liegt vor der der vorigen Zeile."));
        lastKey = row.key;
        lastTime = row.timePs;
        // Counted only after the checks, so `rows` above 0 means that lastKey and lastTime hold a
        // real row.
        ++rows;
        visit.row(row);
    }
    // The loop also ends on an overlong line or a read error. Without these tests a file cut short
    // would pass as complete.
    if (lines.tooLong())
        return fail(error, QStringLiteral("Die Zeile ist länger als 1 MiB."));
    if (lines.readFailed()) {
        error = QStringLiteral("Die Datei kann nicht gelesen werden.");
        return false;
    }
    if (rows == 0) {
        error = QStringLiteral("Die Datei hat keine Zeile mit Werten.");
        return false;
    }
    return true;
}

/// First pass over a time series: the grid of the times at which a chosen
/// channel changes (exact, and 1 ps tolerant for rounded times), and time 0.
struct TimeGridPass {
    // Both grids are filled in the same pass, because whether times were rounded is known only
    // after the last row.
    TimeGrid exact{0};
    TimeGrid tolerant{1};
    int64_t first = 0;
    int64_t last = 0;
    uint8_t state = 0;
    bool any = false;

    // Grid times count from the first row, so a file that begins at a negative time still has a
    // grid that begins at 0.
    void add(int64_t time)
    {
        exact.add(time - first);
        tolerant.add(time - first);
    }

    void row(const CsvRow& row)
    {
        if (!any) {
            any = true;
            first = row.key;
        } else if (row.key >= 0 && last < 0) {
            // Comes before the row's own time to keep the added times in order. For rows from
            // -5000 to 2000 ps it adds offset 5000, where the trigger lies.
            add(0);  // the trigger lies on the grid too
        }
        // Rows that repeat the levels add nothing, so times written without a change do not make
        // the grid finer.
        if (row.state != state)
            add(row.key);
        state = row.state;
        last = row.key;
    }
};

/// Second pass over a time series: the levels into the samples.
struct TimeFillPass {
    const TimeGrid& grid;
    int64_t first;
    SampleWriter writer;

    // Uses the same offset from the first row as TimeGridPass, without which the indices would not
    // fit the grid.
    void row(const CsvRow& row) { writer.set(grid.indexOf(row.key - first), row.state); }
};

/// First pass over our export: the first and last sample and their times.
struct IndexPass {
    // With a single row, first and last are the same, which gives a count of 1.
    CsvRow first;
    CsvRow last;
    bool any = false;

    void row(const CsvRow& row)
    {
        if (!any)
            first = row;
        any = true;
        last = row;
    }
};

// Second pass over our export. The index is the sample number less the first one, so a file that
// starts at sample 100 is filled from 0 on.
struct IndexFillPass {
    int64_t first;
    SampleWriter writer;

    void row(const CsvRow& row) { writer.set(row.key - first, row.state); }
};

/// The file's samples: their count, the first key, period and trigger.
struct CsvGrid {
    int64_t total = 0;
    int64_t firstKey = 0;
    double periodPs = 0;
    // Counted from firstKey, not in the file's own numbering.
    std::optional<int64_t> triggerSample;
    // Points into importCsv's TimeGridPass, which must stay alive through the second pass; null
    // for our export.
    const TimeGrid* timeGrid = nullptr;
};

}  // namespace

ImportResult importCsv(QIODevice& device, const ImportOptions& options)
{
    ImportResult result;
    TextLines lines(device);
    const std::optional<CsvHeader> header = readHeader(lines, result.error);
    if (!header)
        return result;
    const std::optional<ChannelChoice> choice
        = chooseChannels(options, static_cast<int>(header->channelNames.size()), result.error);
    if (!choice)
        return result;

    // The second pass starts after the header.
    const TextLines::Mark body = lines.mark();
    QStringList notes;
    RowWalk scan(lines, *header, *choice);
    CsvGrid grid;
    TimeGridPass timePass;
    if (header->layout == Layout::TimeSeries) {
        if (!scan.walk(timePass, result.error))
            return result;
        // The last row may change no level, but the capture reaches up to it, so its time closes
        // the grid.
        timePass.add(timePass.last);
        // Steps of a third of a microsecond are rounded to 333333 and 666667 ps, of which the
        // second is not exactly twice the first. Only the tolerant grid can take them as even
        // steps.
        grid.timeGrid = scan.timesRounded() ? &timePass.tolerant : &timePass.exact;
        grid.firstKey = timePass.first;
        // Steps lie between samples: four steps make five samples.
        grid.total = grid.timeGrid->steps() + 1;
        grid.periodPs = grid.timeGrid->period();
        // Time 0 is the trigger, provided the rows reach across it; otherwise the trigger stays
        // unknown.
        if (timePass.first <= 0 && timePass.last >= 0)
            grid.triggerSample = grid.timeGrid->indexOf(-timePass.first);
    } else {
        IndexPass indexPass;
        if (!scan.walk(indexPass, result.error))
            return result;
        grid.firstKey = indexPass.first.key;
        grid.total = indexPass.last.key - indexPass.first.key + 1;
        // A period from the comments goes before one worked out from the times. Without it the
        // mean step is used: 100 samples from 0 to 990000 ps give 990000 / 99 = 10000 ps. A single
        // sample leaves the period at 0 and avoids a division by zero.
        if (header->samplePeriodPs)
            grid.periodPs = static_cast<double>(*header->samplePeriodPs);
        else if (grid.total > 1)
            grid.periodPs = std::round(static_cast<double>(indexPass.last.timePs - indexPass.first.timePs)
                                       / static_cast<double>(grid.total - 1));
        // Trigger sample 500 in a file that starts at sample 100 becomes 400.
        if (header->triggerSample)
            grid.triggerSample = *header->triggerSample - grid.firstKey;
    }
    // A missing sample period does not end the import here; it only leaves a note for the user.
    if (grid.total == 1)
        notes.append(QStringLiteral("Die Datei hat nur ein Sample; die Samplezeit ist unbekannt."));
    else if (grid.periodPs <= 0)
        notes.append(QStringLiteral("Die Zeiten der Datei ergeben keine Samplezeit; sie ist unbekannt."));

    // The period goes in as femtoseconds here and as nanoseconds into the finished samples below:
    // 10000 ps are 10000000 fs and 10 ns.
    const std::optional<SampleWindow> window
        = sampleWindow(options, grid.total, grid.periodPs * 1000, result.error, notes);
    if (!window)
        return result;
    // Sized by the window, not by the total, so a long file of which only a part is taken needs
    // memory for that part.
    std::vector<uint8_t> samples(static_cast<size_t>(window->count));
    if (!lines.rewindTo(body)) {
        result.error = QStringLiteral("Die Datei kann kein zweites Mal gelesen werden.");
        return result;
    }
    // A fresh walk is needed: `scan` still has its row count, so it would compare the first row
    // with a previous one that this pass has not read.
    RowWalk fill(lines, *header, *choice);
    bool filled = false;
    if (header->layout == Layout::TimeSeries) {
        TimeFillPass pass{*grid.timeGrid, grid.firstKey, SampleWriter(samples, *window)};
        filled = fill.walk(pass, result.error);
        pass.writer.finish();
    } else {
        IndexFillPass pass{grid.firstKey, SampleWriter(samples, *window)};
        filled = fill.walk(pass, result.error);
        pass.writer.finish();
    }
    if (!filled)
        return result;

    // The unknown channels come from the first walk, which read the rows to the end. The samples
    // are moved out, so `samples` must not be used after this.
    ImportedSamples made{std::move(samples),  *window, grid.periodPs / 1000, grid.triggerSample, scan.unknownChannels(),
                         QStringLiteral("X"), notes};
    result.imported
        = importedCapture(std::move(made), header->channelNames, *choice, options, QStringLiteral("CSV-Import"));
    return result;
}

ImportChannels csvChannels(QIODevice& device)
{
    ImportChannels channels;
    TextLines lines(device);
    // Stops after the header, so errors in the data lines show up only in importCsv. On failure
    // the names stay empty and the error text is set.
    if (const std::optional<CsvHeader> header = readHeader(lines, channels.error))
        channels.names = header->channelNames;
    return channels;
}
