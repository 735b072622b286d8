/*
 * Searches the decoded bus words of one capture file, or of the captures in a history, and outputs
 * the hits. searchCommand() parses the set-up and the pattern before it touches the file, then
 * picks the branch by the file's content. Both branches feed addLines(), which turns hits into
 * HitLine rows. print() runs once after the whole search, so a failure midway leaves no partial
 * list on the output.
 */
#include "cli/SearchCommand.h"
#include "cli/HelpText.h"

#include "analysis/WordSearch.h"
#include "cli/CliArguments.h"
#include "cli/LoadedCapture.h"
#include "decode/DecodeSetup.h"
#include "history/HistorySearch.h"
#include "history/HistoryStore.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

#include <cstdio>

namespace {

const QString jsonFlag = QStringLiteral("--json");

/// One line of the output.
struct HitLine {
    std::optional<CaptureNumber> capture;  ///< nothing for a capture file
    int sample = 0;
    QString seconds;  ///< from the trigger; empty without a sample period
    QString words;    ///< the values as hex, separated by blanks
};

/// The values of the words of a hit as hex ("47 09"): I²C conditions and
/// acknowledges and words cut short are left out.
QString hitWords(std::span<const DecodedWord> words, const WordHit& hit, bool miso)
{
    QStringList values;
    // The hit's index and count refer to this very word list; a hit found in another list could
    // reach past the end of the span.
    for (const DecodedWord& word : words.subspan(static_cast<size_t>(hit.index), static_cast<size_t>(hit.count))) {
        // None is let through along with data and address, so words that carry no I²C event keep
        // their value.
        const bool hasValue
            = word.event == I2cEvent::None || word.event == I2cEvent::Data || word.event == I2cEvent::Address;
        if (!hasValue || word.errors.testFlag(WordError::Incomplete))
            continue;
        const unsigned value = miso ? word.misoValue : word.value;
        // Two digits up to 0xFF and three above: 9 gives "09", 0x1FF gives "1FF".
        values << QStringLiteral("%1").arg(value, value > 0xFF ? 3 : 2, 16, QLatin1Char('0')).toUpper();
    }
    return values.join(QLatin1Char(' '));
}

void addLines(std::vector<HitLine>& lines, std::optional<CaptureNumber> number, const Capture& capture,
              std::span<const DecodedWord> words, const WordSearchResult& found, const WordQuery& query)
{
    // The times need only the capture's timing, so the view is made over an empty vector instead
    // of the samples.
    const std::vector<uint8_t> noSamples;
    const DecodeCapture timing = decodeView(capture, noSamples);
    for (const WordHit& hit : found.hits)
        lines.push_back({number, hit.firstSample, secondsText(hit.firstSample, timing),
                         hitWords(words, hit, query.searchesMiso())});
}

bool isHistoryFile(const QString& path)
{
    // The content decides, not the extension. A file that cannot be opened or is shorter than 16
    // bytes counts as no history and goes to the capture loader.
    QFile file(path);
    // The length 16 is given because the header ends in a zero byte; without it QByteArray would
    // stop there, hold 15 bytes and never equal the 16 read.
    return file.open(QIODevice::ReadOnly) && file.read(16) == QByteArray("SQLite format 3\0", 16);
}

void print(const std::vector<HitLine>& lines, bool json, QTextStream& out)
{
    if (json) {
        QJsonArray array;
        for (const HitLine& line : lines) {
            QJsonObject object;
            object[QStringLiteral("capture")] = line.capture ? QJsonValue(double(*line.capture)) : QJsonValue();
            object[QStringLiteral("sample")] = line.sample;
            // Without a sample period the time is null; converting the empty text would give 0,
            // which is the trigger's own time.
            object[QStringLiteral("time_s")]
                = line.seconds.isEmpty() ? QJsonValue() : QJsonValue(line.seconds.toDouble());
            object[QStringLiteral("words")] = line.words;
            array.append(object);
        }
        out << QJsonDocument(array).toJson(QJsonDocument::Indented);
        return;
    }
    // Unknown fields stay empty but keep their commas: a hit at sample 120 of a capture file
    // without a sample period prints as ",120,,47 09". The words are separated by blanks, so they
    // need no quoting.
    out << "capture,sample,time_s,words\n";
    for (const HitLine& line : lines)
        out << (line.capture ? QString::number(*line.capture) : QString()) << ',' << line.sample << ',' << line.seconds
            << ',' << line.words << '\n';
}

}  // namespace

int searchCommand(const CliArguments& arguments, QTextStream& out)
{
    const QStringList files = arguments.positional();
    if (files.size() != 1)
        throw UsageError(QStringLiteral("search erwartet eine Aufzeichnungsdatei oder einen Verlauf."));
    arguments.allowOnly({QStringLiteral("--decode"), QStringLiteral("--pattern"), jsonFlag, QStringLiteral("--memory"),
                         QStringLiteral("--clock")});
    const Parsed<BusOptions> options = parseDecodeSetup(arguments.text(QStringLiteral("--decode")));
    if (!options)
        throw UsageError(QStringLiteral("--decode: %1").arg(options.error));
    // Comes after the set-up because the pattern is read for that set-up's protocol.
    const Parsed<WordQuery> query
        = WordQuery::parse(arguments.text(QStringLiteral("--pattern")), protocolOf(*options.value));
    if (!query)
        throw UsageError(QStringLiteral("--pattern: %1").arg(query.error));

    std::vector<HitLine> lines;
    const QString& path = files.first();
    try {
        if (isHistoryFile(path)) {
            HistoryStore store;
            QString error = store.open(path, HistoryStore::Access::ReadOnly);
            // One error text serves both opening and searching; the search starts only if opening
            // left it empty. The callback adds its rows while the entry, capture and words are at
            // hand, and the HitLine keeps its own number and texts.
            if (error.isEmpty())
                error = searchHistory(store, *options.value, *query.value,
                                      [&](const HistoryEntry& entry, const Capture& capture,
                                          std::span<const DecodedWord> words, const WordSearchResult& found) {
                                          addLines(lines, entry.number, capture, words, found, *query.value);
                                      });
            // Thrown so that a history failure ends in the same catch, with the same exit code, as
            // an unreadable capture file.
            if (!error.isEmpty())
                throw CommandFailure(error);
        } else {
            const LoadedCapture loaded = loadCaptureForCommand(path, arguments);
            const std::vector<DecodedWord> words = decodeBus(loaded.capture, *options.value);
            addLines(lines, std::nullopt, loaded.capture, words, query.value->find(words), *query.value);
        }
    } catch (const CommandFailure& failure) {
        // As grep: 1 means "nothing found", so a failure ends with 2.
        std::fprintf(stderr, "quennix-cli: %s\n", failure.what());
        return 2;
    }
    // Runs without hits too: CSV then has just its heading line, JSON an empty array.
    print(lines, arguments.has(jsonFlag), out);
    return lines.empty() ? 1 : 0;
}

QString searchUsage()
{
    // Written by hand: a new option in allowOnly() or a changed exit code in searchCommand() has
    // to be entered here as well.
    return usageLines({QStringLiteral("search DATEI.qnd|VERLAUF.sqlite --decode EINSTELLUNG --pattern SUCHE [--json] "
                                      "[--memory 4k|8k|16k|32k] [--clock 50|80]")})
           + helpParagraph(
               QStringLiteral("Dekodiert eine Aufzeichnung oder jede Aufzeichnung eines Verlaufs und sucht darin; gibt "
                              "die Treffer als "
                              "CSV aus (capture,sample,time_s,words). Ende 0 mit Treffern, 1 ohne, 2 bei Fehlern."))
           + optionsHeading()
           + optionHelp(QStringLiteral("--decode EINSTELLUNG"),
                        QStringLiteral("uart:rx=3,baud=9600 (dazu bits, parity, stop, inverted), "
                                       "spi:sck=2,mosi=1,miso=0 (dazu cs, mode, lsb) oder i2c:scl=1,sda=0"))
           + optionHelp(QStringLiteral("--pattern SUCHE"),
                        QStringLiteral("Bytes in Hex mit ?? als Platzhalter (47 09, A5 ?? 3C), dez:71 9, \"Text\", "
                                       "/regulärer Ausdruck/, @50:R für eine I²C-Adresse, fehler: nur Fehler"))
           + optionHelp(QStringLiteral("--json"), QStringLiteral("die Treffer als JSON")) + captureFileOptionsHelp();
}
