/*
 * Provides the steps an import is built from: choosing channels, bounding the window, filling
 * samples from level changes and assembling the result, with the text readers and message formats
 * they need. chooseChannels and sampleWindow check the options and answer a bad one with nothing
 * and a German text in `error`. The window then bounds what SampleWriter stores, and
 * importedCapture uses the same window to shift the trigger from the file's count to the
 * capture's. The order fixed in ChannelChoice is also the order of the names and of the bits in
 * unknownChannels.
 */
#include "files/ImportSupport.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

int ChannelChoice::channelOf(int index) const
{
    // Only the used entries are searched, so −1 never matches the filler behind them.
    // chooseChannels calls this while its list is still growing, to find a channel chosen twice.
    for (int n = 0; n < count; ++n) {
        if (fileChannel[static_cast<size_t>(n)] == index)
            return n;
    }
    return -1;
}

std::optional<ChannelChoice> chooseChannels(const ImportOptions& options, int fileChannelCount, QString& error)
{
    if (fileChannelCount <= 0) {
        error = QStringLiteral("Die Datei enthält keinen digitalen Kanal.");
        return std::nullopt;
    }
    ChannelChoice choice;
    choice.fileChannel.fill(-1);
    if (options.channels.empty()) {
        choice.count = std::min(fileChannelCount, 8);
        for (int n = 0; n < choice.count; ++n)
            choice.fileChannel[static_cast<size_t>(n)] = n;
        return choice;
    }
    // Must come before the loop, which writes one entry per chosen channel into an array of eight.
    if (options.channels.size() > 8) {
        error = QStringLiteral("Es können höchstens 8 Kanäle importiert werden, gewählt sind %1.")
                    .arg(options.channels.size());
        return std::nullopt;
    }
    for (const int index : options.channels) {
        if (index < 0 || index >= fileChannelCount) {
            error = QStringLiteral("Einen Kanal %1 hat die Datei nicht (Kanäle 0 bis %2).")
                        .arg(index)
                        .arg(fileChannelCount - 1);
            return std::nullopt;
        }
        if (choice.channelOf(index) >= 0) {
            error = QStringLiteral("Kanal %1 ist zweimal gewählt.").arg(index);
            return std::nullopt;
        }
        // The order of the options decides the channel: {5, 2} makes file channel 5 channel 0 and
        // file channel 2 channel 1.
        choice.fileChannel[static_cast<size_t>(choice.count++)] = index;
    }
    return choice;
}

std::optional<SampleWindow> sampleWindow(const ImportOptions& options, int64_t total, double periodFs, QString& error,
                                         QStringList& notes)
{
    if (options.firstSample < 0 || options.sampleCount < 0) {
        error = QStringLiteral("Beginn und Länge des Ausschnitts dürfen nicht negativ sein.");
        return std::nullopt;
    }
    // Also refuses an empty file, as 0 >= 0, so a window that passes holds at least one sample.
    if (options.firstSample >= total) {
        error = QStringLiteral("Der Ausschnitt beginnt bei Sample %1, die Datei hat nur %2 Samples.")
                    .arg(germanCount(options.firstSample), germanCount(total));
        return std::nullopt;
    }
    SampleWindow window{options.firstSample, total - options.firstSample};
    // A sampleCount of 0 means up to the end of the file. With 1000 samples, a start at 900 and a
    // length of 200, the window keeps 100 and the note names both numbers.
    if (options.sampleCount != 0 && options.sampleCount < window.count)
        window.count = options.sampleCount;
    else if (options.sampleCount > window.count)
        notes.append(QStringLiteral("Der Ausschnitt endet mit der Datei nach %1 statt %2 Samples.")
                         .arg(germanCount(window.count), germanCount(options.sampleCount)));

    // The cap at the int32_t maximum holds whatever sampleLimit says, because importedCapture
    // narrows the number of samples to int32_t.
    const int64_t limit = std::min<int64_t>(options.sampleLimit, std::numeric_limits<int32_t>::max());
    if (window.count <= limit)
        return window;
    if (options.firstSample == 0 && options.sampleCount == 0) {
        QString samples = QStringLiteral("%1 Samples").arg(germanCount(window.count));
        if (periodFs > 0)
            samples += QStringLiteral(" zu ") + durationText(periodFs);
        error = QStringLiteral("Die Datei ergibt %1; importiert werden können höchstens %2. Wählen Sie einen "
                               "Ausschnitt (Beginn und Länge).")
                    .arg(samples, germanCount(limit));
    } else {
        error = QStringLiteral("Der Ausschnitt hat %1 Samples; importiert werden können höchstens %2.")
                    .arg(germanCount(window.count), germanCount(limit));
    }
    return std::nullopt;
}

// Keeps a reference: the vector must outlive the writer and already hold window.count samples when
// the first level is written, since nothing here resizes it.
SampleWriter::SampleWriter(std::vector<uint8_t>& samples, SampleWindow window)
    : samples(samples)
    , window(window)
    , from(window.first)
{
}

void SampleWriter::fill(int64_t begin, int64_t end, uint8_t state)
{
    // Clips in the file's count, then shifts to the window's: with a window of 50 from sample 100,
    // the range 90 to 120 writes bytes 0 to 19. A range wholly outside ends up with begin >= end
    // and must not reach memset, where a negative length would turn huge.
    begin = std::max(begin, window.first);
    end = std::min(end, window.first + window.count);
    if (begin < end)
        std::memset(samples.data() + (begin - window.first), state, static_cast<size_t>(end - begin));
}

void SampleWriter::set(int64_t index, uint8_t state)
{
    // How long a level lasts is known only at the next change, so the previous state is written
    // now and the new one merely remembered. An index not beyond `from` just replaces the state:
    // the last of several changes at one sample wins, and changes before the window set the level
    // it starts with.
    if (index > from) {
        fill(from, index, current);
        from = index;
    }
    current = state;
}

void SampleWriter::finish()
{
    // Without this the samples after the last change would never be written. If that change lies
    // beyond the window, the clipped range is empty.
    fill(from, window.first + window.count, current);
    from = window.first + window.count;
}

ImportedCapture importedCapture(ImportedSamples made, const QStringList& fileChannels, const ChannelChoice& choice,
                                const ImportOptions& options, const QString& source)
{
    ImportedCapture imported;
    Capture& capture = imported.capture;
    // Read before the samples are moved out two statements below.
    capture.Sample_Anzahl = static_cast<int32_t>(made.samples.size());
    capture.Puffer_Groesse = capture.Sample_Anzahl;
    capture.Sample_Daten = std::move(made.samples);
    capture.Flag_Daten = true;
    capture.Takt_Zeit = made.periodNs;
    capture.Speicher_Text = source;
    imported.fileChannels = fileChannels;
    QStringList unknown;
    for (int n = 0; n < choice.count; ++n) {
        const QString& name = fileChannels[choice.fileChannel[static_cast<size_t>(n)]];
        imported.channelNames[static_cast<size_t>(n)] = name;
        // Bit n counts the chosen channels, not the file's, so it is tested with the same n that
        // picks the name.
        if ((made.unknownChannels >> n & 1) != 0)
            unknown.append(name);
    }

    if (options.channels.empty() && fileChannels.size() > 8)
        imported.notes.append(QStringLiteral("Die Datei hat %1 Kanäle; importiert sind die ersten 8.")
                                  .arg(germanCount(fileChannels.size())));
    imported.notes += made.notes;
    if (!unknown.isEmpty())
        imported.notes.append(
            QStringLiteral("Pegel %1 als 0 gelesen: %2").arg(made.unknownLevels, listedNames(unknown)));
    if (made.triggerSample) {
        // With the window starting at 900 and holding 200 samples, trigger 1000 becomes 100;
        // trigger 899 gives −1 and leads to the note, which names the file's number.
        const int64_t trigger = *made.triggerSample - made.window.first;
        if (trigger >= 0 && trigger < made.window.count)
            capture.Trigger_Pos = static_cast<int32_t>(trigger);
        else
            imported.notes.append(QStringLiteral("Das Triggersample %1 liegt nicht im importierten Ausschnitt; "
                                                 "als Trigger gilt Sample 0.")
                                      .arg(germanCount(*made.triggerSample)));
    }
    return imported;
}

QString lineMessage(int64_t line, const QString& text)
{
    return QStringLiteral("Zeile %1: %2").arg(line).arg(text);
}

QString excerpt(std::string_view text)
{
    std::string part(text.substr(0, 40));
    for (char& c : part) {
        // The cast keeps bytes from 0x80 on, as UTF-8 uses them, from comparing as negative where
        // char is signed and turning into "?".
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '?';
    }
    return QString::fromStdString(part);
}

QString germanCount(int64_t number)
{
    return QLocale(QLocale::German, QLocale::Germany).toString(static_cast<qlonglong>(number));
}

QString durationText(double femtoseconds)
{
    struct Unit {
        double fs;
        const char* name;
    };
    static constexpr std::array<Unit, 6> units{
        {{1e15, "s"}, {1e12, "ms"}, {1e9, "µs"}, {1e6, "ns"}, {1e3, "ps"}, {1, "fs"}}};
    const Unit* unit = &units.back();
    // The units run from large to small, so the first that fits is the largest; anything below 1
    // fs stays in fs.
    for (const Unit& candidate : units) {
        if (femtoseconds >= candidate.fs) {
            unit = &candidate;
            break;
        }
    }
    QString value = QString::number(femtoseconds / unit->fs, 'f', 3);
    // Three decimals are always present, so the stripping stops at the point at the latest: 2.500
    // becomes 2.5, and 100.000 becomes "100." and then 100.
    while (value.endsWith(QLatin1Char('0')))
        value.chop(1);
    if (value.endsWith(QLatin1Char('.')))
        value.chop(1);
    return value.replace(QLatin1Char('.'), QLatin1Char(',')) + QLatin1Char(' ') + QString::fromUtf8(unit->name);
}

namespace {

std::optional<int64_t> numberAfter(const QString& text, const QRegularExpression& pattern)
{
    const QRegularExpressionMatch match = pattern.match(text);
    bool ok = false;
    const qlonglong value = match.hasMatch() ? match.captured(1).toLongLong(&ok) : 0;
    return ok ? std::optional<int64_t>(value) : std::nullopt;
}

}  // namespace

std::optional<int64_t> triggerSampleIn(const QString& comment)
{
    // Up to 18 digits always fit into int64_t; the \b makes a longer number fail instead of being
    // read cut off.
    static const QRegularExpression pattern(QStringLiteral("Triggersample:?\\s*(\\d{1,18})\\b"));
    return numberAfter(comment, pattern);
}

std::optional<int64_t> samplePeriodPsIn(const QString& comment)
{
    static const QRegularExpression pattern(QStringLiteral("Samplezeit:?\\s*(\\d{1,18})\\s*ps\\b"));
    return numberAfter(comment, pattern);
}

QString listedNames(const QStringList& names)
{
    constexpr int shown = 8;
    if (names.size() <= shown)
        return names.join(QStringLiteral(", "));
    return names.mid(0, shown).join(QStringLiteral(", "))
           + QStringLiteral(" … (%1 insgesamt)").arg(germanCount(names.size()));
}

std::string_view withoutBlanks(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

DecimalDigits decimalDigits(std::string_view text)
{
    DecimalDigits number;
    bool point = false;
    for (; number.length < text.size(); ++number.length) {
        const char c = text[number.length];
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (c < '0' || c > '9')
            break;
        ++number.digits;
        // From here on the mantissa has 17 digits, and one more could overflow int64_t on a long
        // text. A digit left out before the point raises the exponent instead: 123456789012345678
        // gives 12345678901234567 · 10^1 with `dropped` set. Leading zeros do not use up places,
        // as they leave the mantissa at 0.
        if (number.mantissa >= 10'000'000'000'000'000) {
            number.dropped = number.dropped || c != '0';
            if (!point)
                ++number.exponent;
            continue;
        }
        number.mantissa = number.mantissa * 10 + (c - '0');
        if (point)
            --number.exponent;
    }
    return number;
}

std::optional<double> sampleRateFromText(std::string_view text)
{
    text = withoutBlanks(text);
    const DecimalDigits number = decimalDigits(text);
    // Tests the digits, not the length, because a lone "." has length 1.
    if (number.digits == 0)
        return std::nullopt;
    int exponent = number.exponent;
    std::string_view unit = withoutBlanks(text.substr(number.length));
    if (!unit.empty()) {
        // The prefix only shifts the exponent: "12.5 MHz" is 125 · 10^−1, becomes 125 · 10^5 and
        // gives 12500000. A small "m" is not taken for mega, so "5 mHz" is refused below.
        switch (unit.front()) {
        case 'k':
        case 'K':
            exponent += 3;
            unit.remove_prefix(1);
            break;
        case 'M':
            exponent += 6;
            unit.remove_prefix(1);
            break;
        case 'G':
            exponent += 9;
            unit.remove_prefix(1);
            break;
        default:
            break;
        }
    }
    // The rest must be the unit exactly or empty, so "1 M" passes while "1 M Hz" and trailing text
    // do not.
    if (!unit.empty() && unit != "Hz" && unit != "hz" && unit != "HZ")
        return std::nullopt;
    // Dividing by an exact power of ten keeps 1.5 Hz exact, where 15 · 0.1 would not be.
    return exponent >= 0 ? static_cast<double>(number.mantissa) * std::pow(10.0, exponent)
                         : static_cast<double>(number.mantissa) / std::pow(10.0, -exponent);
}
