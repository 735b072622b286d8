/*
 * Checks the search over decoded UART, SPI and I²C words: a query text is parsed for one protocol,
 * and the parsed query then finds hits in a list of words. Small hand-made word lists with known
 * indices serve the tables of queries and expected places, and a further table pins the messages
 * for refused queries. Random words and patterns are searched twice, by the query and by a plain
 * scan written separately in bruteForceHits(), and the two have to agree. A hit is given by the
 * index of its first word, the number of words it spans and the sample where it starts.
 */
#include "analysis/WordSearch.h"

#include <QRandomGenerator>
#include <QTest>

// Needed for the data columns of these types, which Qt Test stores through the meta-type system.
Q_DECLARE_METATYPE(DecodeProtocol)
Q_DECLARE_METATYPE(std::vector<DecodedWord>)
Q_DECLARE_METATYPE(std::vector<WordHit>)

namespace {

/// A UART or SPI word at sample 100 · `position`.
DecodedWord dataWord(int position, uint16_t value, WordErrors errors = {}, uint16_t misoValue = 0)
{
    // Words lie 100 samples apart and span 80, so they never overlap and the start sample tells
    // the index: word 7 starts at sample 700.
    DecodedWord word;
    word.first = 100 * position;
    word.last = word.first + 80;
    word.value = value;
    word.misoValue = misoValue;
    // An incomplete word broke off early, so it gets fewer bits than a whole byte. Its value stays
    // set, which lets the tests show that a search ignores it.
    word.bits = errors.testFlag(WordError::Incomplete) ? 3 : 8;
    word.errors = errors;
    return word;
}

std::vector<DecodedWord> uartWords(const QByteArray& text)
{
    std::vector<DecodedWord> words;
    // The size before the push is the index of the new word, so position and index agree. The cast
    // to uint8_t keeps a byte above 7F from being sign-extended: E4 would turn into FFE4 where
    // char is signed.
    for (const char c : text)
        words.push_back(dataWord(int(words.size()), uint8_t(c)));
    return words;
}

/// Builds the words of an I²C bus transfer by transfer.
class I2cBus {
public:
    // Starts, ACKs and stops are words of their own and take up an index, so hit counts on I²C
    // include the ACKs between data bytes.
    void event(I2cEvent kind, uint16_t value = 0, bool read = false, WordErrors errors = {})
    {
        DecodedWord word = dataWord(int(m_words.size()), value, errors);
        word.event = kind;
        word.read = read;
        m_words.push_back(word);
    }

    /// Start (or a repeated start), the address, then each byte with its ACK;
    /// a read ends in NACK. Without `stop` the transfer stays open.
    void transfer(int address, bool read, const std::vector<uint16_t>& bytes, bool repeated = false, bool stop = true)
    {
        // With two bytes and a stop this makes eight words: start, address, ACK, data, ACK, data,
        // ACK or NACK, stop. Without bytes only start, address, ACK and stop remain.
        event(repeated ? I2cEvent::RepeatedStart : I2cEvent::Start);
        event(I2cEvent::Address, uint16_t(address), read);
        event(I2cEvent::Ack);
        for (size_t i = 0; i < bytes.size(); ++i) {
            event(I2cEvent::Data, bytes[i], read);
            // Only the last byte of a read gets the NACK, with which the reading side ends the
            // transfer.
            event(read && i + 1 == bytes.size() ? I2cEvent::Nack : I2cEvent::Ack);
        }
        if (stop)
            event(I2cEvent::Stop);
    }

    const std::vector<DecodedWord>& words() const { return m_words; }

private:
    std::vector<DecodedWord> m_words;
};

/// The hits at (index, count) in `words`.
std::vector<WordHit> hitsAt(const std::vector<DecodedWord>& words, const std::vector<std::pair<int, int>>& places)
{
    // Each index must exist in `words`, as the start sample is looked up there: the place (3, 2)
    // becomes a hit of two words at sample 300.
    std::vector<WordHit> hits;
    for (const auto& [index, count] : places)
        hits.push_back({index, count, words[size_t(index)].first});
    return hits;
}

QString hitsText(const std::vector<WordHit>& hits)
{
    // Two hits of two words at 3 and 7 read "3+2 7+2". The start sample is left out, so equal
    // texts alone do not prove equal hits.
    QStringList parts;
    for (const WordHit& hit : hits)
        parts << QStringLiteral("%1+%2").arg(hit.index).arg(hit.count);
    return parts.join(QLatin1Char(' '));
}

/// "xAT\r\nOK\r\n", then $A5 with a framing error, $3C and an incomplete $47.
std::vector<DecodedWord> uartReply()
{
    // The nine characters take indices 0 to 8: the line ends sit at 3, 4 and 7, 8, "OK" at 5, 6.
    // The positions 9 to 11 below carry on from there; the expected places in the tests rest on
    // these indices.
    std::vector<DecodedWord> words = uartWords("xAT\r\nOK\r\n");
    words.push_back(dataWord(9, 0xA5, WordError::Framing));
    words.push_back(dataWord(10, 0x3C));
    words.push_back(dataWord(11, 0x47, WordError::Incomplete));
    return words;
}

/// Three transfers: a write of 01 02 to $50, a repeated start reading 01 02
/// back; a write of 01 to $23; a write to $50 cut short in its data byte.
std::vector<DecodedWord> i2cSession()
{
    I2cBus bus;
    bus.transfer(0x50, false, {0x01, 0x02}, false, false);          // words 0 … 6
    bus.transfer(0x50, true, {0x01, 0x02}, true);                   // 7 … 14
    bus.transfer(0x23, false, {0x01});                              // 15 … 20
    // Written event by event because transfer() can neither mark a byte as incomplete nor leave
    // out its ACK and the end of the transfer.
    bus.event(I2cEvent::Start);                                     // 21
    bus.event(I2cEvent::Address, 0x50, false);                      // 22
    bus.event(I2cEvent::Ack);                                       // 23
    bus.event(I2cEvent::Data, 0x02, false, WordError::Incomplete);  // 24
    return bus.words();
}

std::vector<DecodedWord> spiExchange()
{
    // The pair 12 34 occurs on both lines at different places, at word 0 in `value` and at word 2
    // in `misoValue`, so searching the wrong line shows up as a wrong index.
    return {dataWord(0, 0x12, {}, 0xA1), dataWord(1, 0x34, {}, 0xA2), dataWord(2, 0x56, {}, 0x12),
            dataWord(3, 0x12, {}, 0x34)};
}

/// The hits as a plain scan finds them, independent of the matcher: each
/// stretch of data words is tried at every start, a match skips past itself.
std::vector<WordHit> bruteForceHits(const std::vector<DecodedWord>& words, const std::vector<int>& pattern,
                                    DecodeProtocol protocol, bool miso, std::optional<std::pair<int, int>> address,
                                    bool onlyErrors)
{
    // address: (7-bit address, −1 both directions / 0 write / 1 read)
    std::vector<std::vector<int>> stretches;
    std::vector<std::pair<int, int>> transfers;  // address word, last word
    // UART and SPI have no transfers: all words form one stretch. On I²C each transfer gives a
    // stretch of its own, holding only the indices of its data words.
    if (protocol != DecodeProtocol::I2c) {
        stretches.emplace_back();
        for (int i = 0; i < int(words.size()); ++i)
            stretches.back().push_back(i);
    } else {
        std::optional<int> addressWord;
        std::vector<int> data;
        const auto close = [&](int last) {
            // Without a filter each stretch counts, even one with no address word. With a filter,
            // the transfer needs a complete address word of that value and, unless the direction
            // is negative, of that direction.
            const bool wanted
                = !address
                  || (addressWord && !words[size_t(*addressWord)].errors.testFlag(WordError::Incomplete)
                      && words[size_t(*addressWord)].value == address->first
                      && (address->second < 0 || int(words[size_t(*addressWord)].read) == address->second));
            // `last` is the word before the next start or stop, so a transfer spans from its
            // address to its final ACK or NACK. The first write of i2cSession() gives words 1 to
            // 6.
            if (wanted && addressWord)
                transfers.push_back({*addressWord, last});
            if (wanted)
                stretches.push_back(data);
            // Cleared for unwanted transfers too; otherwise their bytes would run into the next
            // stretch.
            data.clear();
            addressWord.reset();
        };
        // A start closes what came before it, which ends a transfer that had no stop. Words after
        // a stop gather into a stretch without an address until the next start closes it.
        for (int i = 0; i < int(words.size()); ++i) {
            const I2cEvent event = words[size_t(i)].event;
            if (event == I2cEvent::Start || event == I2cEvent::RepeatedStart || event == I2cEvent::Stop)
                close(i - 1);
            else if (event == I2cEvent::Address)
                addressWord = i;
            else if (event == I2cEvent::Data)
                data.push_back(i);
        }
        // The last transfer may still be open at the end of the list and would be lost without
        // this.
        close(int(words.size()) - 1);
    }

    std::vector<WordHit> hits;
    const auto add = [&](int first, int last) {
        // The range runs over all words between first and last, so data words 3 and 5 with an ACK
        // between them make a count of 3, and an error mark on any word inside counts for the hit.
        bool erroneous = false;
        for (int i = first; i <= last; ++i)
            erroneous |= words[size_t(i)].errors != WordErrors();
        if (!onlyErrors || erroneous)
            hits.push_back({first, last - first + 1, words[size_t(first)].first});
    };
    // Without a pattern the hits are the transfers themselves, which only I²C fills.
    if (pattern.empty()) {
        for (const auto& [first, last] : transfers)
            add(first, last);
        return hits;
    }
    for (const std::vector<int>& stretch : stretches) {
        size_t start = 0;
        // Written as a sum because both sizes are unsigned: a difference would wrap around for a
        // stretch shorter than the pattern.
        while (start + pattern.size() <= stretch.size()) {
            bool equal = true;
            for (size_t j = 0; j < pattern.size(); ++j) {
                const DecodedWord& word = words[size_t(stretch[start + j])];
                const int value = miso ? word.misoValue : word.value;
                // An incomplete word fails even against a wildcard, which is a negative pattern
                // value.
                equal
                    = equal && !word.errors.testFlag(WordError::Incomplete) && (pattern[j] < 0 || pattern[j] == value);
            }
            if (!equal) {
                ++start;
                continue;
            }
            add(stretch[start], stretch[start + pattern.size() - 1]);
            // The whole match is skipped even if add() dropped it for want of an error mark. The
            // filter therefore chooses among the hits and does not shift where they fall.
            start += pattern.size();
        }
    }
    return hits;
}

QString patternText(const std::vector<int>& pattern)
{
    QStringList parts;
    for (const int value : pattern)
        parts << (value < 0 ? QStringLiteral("??") : QString::number(value, 16));
    return parts.join(QLatin1Char(' '));
}

/// Pseudo-random words of a protocol with a small alphabet, so that patterns
/// recur; now and then an error mark.
std::vector<DecodedWord> randomWords(DecodeProtocol protocol, QRandomGenerator& random, int count)
{
    // Four values, 40 to 43, are few enough for patterns of up to four bytes to occur by chance.
    const auto value = [&] { return uint16_t(0x40 + random.bounded(4)); };
    const auto errors = [&]() -> WordErrors {
        // About one word in 40 is incomplete and one in 40 has a framing error; the rest carry no
        // mark.
        const int roll = random.bounded(40);
        return roll == 0   ? WordErrors(WordError::Incomplete)
               : roll == 1 ? WordErrors(WordError::Framing)
                           : WordErrors();
    };
    if (protocol != DecodeProtocol::I2c) {
        std::vector<DecodedWord> words;
        for (int i = 0; i < count; ++i)
            words.push_back(dataWord(i, value(), errors(), value()));
        return words;
    }
    I2cBus bus;
    // Whole transfers are added until `count` is reached, so the list can end up somewhat longer.
    while (int(bus.words().size()) < count) {
        const int address = random.bounded(2) ? 0x50 : 0x23;
        const bool read = random.bounded(2);
        // Zero to five bytes: a transfer without data is a case too, as is one shorter than the
        // pattern.
        std::vector<uint16_t> bytes(size_t(random.bounded(6)));
        for (uint16_t& byte : bytes)
            byte = value();
        bus.transfer(address, read, bytes, random.bounded(4) == 0, random.bounded(5) != 0);
        // After a stop this byte belongs to no transfer; after an open transfer it becomes its
        // last word. It is the only source of error marks in the random I²C words.
        if (random.bounded(10) == 0)
            bus.event(I2cEvent::Data, value(), read, WordError::Incomplete);
    }
    return bus.words();
}

}  // namespace

/// Queries over decoded words: what each kind finds, what is refused, and hits
/// checked against a plain scan.
class TestWordSearch : public QObject {
    Q_OBJECT
private slots:
    // Qt Test pairs a slot with the slot of the same name plus _data and runs it once per row, so
    // both names have to change together.
    void findsWhatTheQuerySays_data();
    void findsWhatTheQuerySays();
    void refusesWithAReason_data();
    void refusesWithAReason();
    void repetitionGuard_data();
    void repetitionGuard();
    void onlyErrorsFromTheCheckBox();
    void aSpentBudgetStopsTheExpression();
    void hitsEqualAPlainScan_data();
    void hitsEqualAPlainScan();
    void anExpressionOfLettersFindsWhatTheirTextFinds();
};

void TestWordSearch::findsWhatTheQuerySays_data()
{
    QTest::addColumn<DecodeProtocol>("protocol");
    QTest::addColumn<std::vector<DecodedWord>>("words");
    QTest::addColumn<QString>("query");
    QTest::addColumn<std::vector<WordHit>>("hits");

    // Places are pairs of first word and number of words, in the order the search reports them.
    // Their indices refer to uartReply(), so a change to that list shifts the rows.
    const auto uart = [](const char* name, const QString& query, const std::vector<std::pair<int, int>>& places) {
        QTest::newRow(name) << DecodeProtocol::Uart << uartReply() << query << hitsAt(uartReply(), places);
    };
    uart("hex bytes", "41 54", {{1, 2}});
    uart("hex with 0x", "0x41 0x54", {{1, 2}});
    uart("hex with $, as the table writes them", "$41 $54", {{1, 2}});
    uart("lower-case hex, every place", "0d 0a", {{3, 2}, {7, 2}});
    uart("a wildcard", "41 ?? 0D", {{1, 3}});
    uart("a single question mark", "4F ? 0D", {{5, 3}});
    // The first match takes words 3 to 6 and the search goes on at 7, where 0D 0A A5 3C matches
    // again in spite of the framing error on A5.
    uart("matches do not overlap", "0D 0A ?? ??", {{3, 4}, {7, 4}});
    uart("decimal", "dez:65 84", {{1, 2}});
    // The prefix changes the base of bare numbers only: 13 is 0D, while 0x0A stays hex.
    uart("decimal beside hex", "dez:13 0x0A", {{3, 2}, {7, 2}});
    uart("quoted text with escapes", "\"OK\\r\\n\"", {{5, 4}});
    uart("text and bytes", "\"AT\" 0D", {{1, 3}});
    uart("text with a hex escape", "\"\\x4FK\"", {{5, 2}});
    uart("a framing error still has its value", "A5 3C", {{9, 2}});
    uart("an incomplete word matches nothing", "47", {});
    // Word 10 is 3C, but the word after it is the incomplete one.
    uart("not even a wildcard", "3C ??", {});
    uart("every complete word", "??",
         {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}, {8, 1}, {9, 1}, {10, 1}});
    // Without a pattern the prefix finds each marked word by itself, including the incomplete word
    // 11 that no byte pattern matches.
    uart("only errors, alone", "fehler:", {{9, 1}, {11, 1}});
    // One marked word is enough for the hit: A5 has the framing error, 3C has none.
    uart("only errors among the hits", "fehler:?? 3C", {{9, 2}});
    uart("only errors, none in the hits", "fehler:0D 0A", {});
    uart("an expression", "/O.\\r/", {{5, 3}});
    uart("an expression, case ignored", "/ok/i", {{5, 2}});
    uart("an expression over line ends", "/\\r\\n/", {{3, 2}, {7, 2}});
    // T* also matches the empty string at places without a T; only the real T at word 2 is
    // reported.
    uart("empty matches count for nothing", "/T*/", {{2, 1}});
    // T at word 2 and O at word 5 have the line end between them, so the dot has to cross it; the
    // next row is the same expression without the flag.
    uart("a dot spans lines with s", "/T.*O/s", {{2, 4}});
    uart("a dot stops at a line end without s", "/T.*O/", {});
    uart("^ at line starts with m", "/^O/m", {{5, 1}});
    // The incomplete word still takes up one character in the text an expression sees, though its
    // value 47 stays hidden.
    uart("an incomplete word reads as U+FFFD", "/\\x{FFFD}/", {{11, 1}});
    // At word 2 the group takes the T before the line end; at word 7 it is absent and the line end
    // matches alone.
    uart("a nested optional repetition is fine", "/(T+)?\\r/", {{2, 2}, {7, 1}});

    const auto spi = [](const char* name, const QString& query, const std::vector<std::pair<int, int>>& places) {
        QTest::newRow(name) << DecodeProtocol::Spi << spiExchange() << query << hitsAt(spiExchange(), places);
    };
    spi("spi searches MOSI", "12 34", {{0, 2}});
    spi("spi searches MISO with miso:", "miso:12 34", {{2, 2}});
    spi("miso: with an expression", "miso:/\\xA1\\xA2/", {{0, 2}});

    const auto i2c = [](const char* name, const QString& query, const std::vector<std::pair<int, int>>& places) {
        QTest::newRow(name) << DecodeProtocol::I2c << i2cSession() << query << hitsAt(i2cSession(), places);
    };
    // Data words 3 and 5 match with the ACK at 4 between them, so the hit spans three words;
    // likewise 10 to 12 in the read.
    i2c("i2c data, ACKs between skipped", "01 02", {{3, 3}, {10, 3}});
    // The 02 ending one transfer is followed by the 01 of the next, so a search that ignored the
    // borders would find hits here.
    i2c("i2c matches stay within a transfer", "02 01", {});
    i2c("a pattern longer than any transfer", "01 02 03", {});
    i2c("the address byte is no data", "50", {});
    // A transfer counts from its address word to the last word before the next start or stop: 1 to
    // 6, 8 to 13 and 22 to 24, the last one cut short.
    i2c("each transfer to an address", "@50", {{1, 6}, {8, 6}, {22, 3}});
    i2c("write transfers", "@50:W", {{1, 6}, {22, 3}});
    i2c("read transfers, lower case", "@50:r", {{8, 6}});
    i2c("address with 0x", "@0x23", {{16, 4}});
    i2c("data of writes to an address", "@50:W 01 02", {{3, 3}});
    i2c("data of reads to an address", "@50:R 02", {{12, 1}});
    i2c("an address nobody used", "@51", {});
    i2c("text within transfers", "@23 \"\\x01\"", {{18, 1}});
    i2c("an expression within transfers", "/\\x01\\x02/", {{3, 3}, {10, 3}});
    i2c("only errors on i2c", "fehler:", {{24, 1}});
    i2c("transfers with an error", "fehler:@50", {{22, 3}});
}

void TestWordSearch::findsWhatTheQuerySays()
{
    QFETCH(DecodeProtocol, protocol);
    QFETCH(std::vector<DecodedWord>, words);
    QFETCH(QString, query);
    QFETCH(std::vector<WordHit>, hits);

    // The same text can be valid for one protocol and refused for another, so the protocol goes
    // into the parsing, not into the search.
    const Parsed<WordQuery> parsed = WordQuery::parse(query, protocol);
    QVERIFY2(parsed, qPrintable(parsed.error));
    const WordSearchResult result = parsed.value->find(words);
    QVERIFY(result.complete);
    // The texts are compared first because they make a failure readable; the comparison after it
    // also covers the start samples.
    QCOMPARE(hitsText(result.hits), hitsText(hits));
    QVERIFY(result.hits == hits);
}

void TestWordSearch::refusesWithAReason_data()
{
    QTest::addColumn<DecodeProtocol>("protocol");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("message");

    const DecodeProtocol uart = DecodeProtocol::Uart;
    // The messages are compared word for word, so a change in their wording has to be made here as
    // well.
    const QString empty = "Leere Suche: erwartet Bytes wie 47 09, Text wie \"OK\", /Ausdruck/, fehler: oder bei I²C "
                          "@Adresse.";
    const QString hexExpected = "erwartet Bytes in Hex (z. B. 47, 0x47 oder $47), ?? oder \"Text\".";
    QTest::newRow("nothing") << uart << "" << empty;
    QTest::newRow("blanks") << uart << "  \t " << empty;
    QTest::newRow("a prefix alone") << DecodeProtocol::Spi << "miso:" << empty;
    QTest::newRow("miso on uart") << uart << "miso:12"
                                  << "»miso:« gibt es nur bei SPI.";
    QTest::newRow("miso on i2c") << DecodeProtocol::I2c << "miso:12"
                                 << "»miso:« gibt es nur bei SPI.";
    QTest::newRow("address on uart") << uart << "@50"
                                     << "Einen Adressfilter (@…) gibt es nur bei I²C.";
    QTest::newRow("address on spi") << DecodeProtocol::Spi << "@50:R"
                                    << "Einen Adressfilter (@…) gibt es nur bei I²C.";
    const QString address = "erwartet eine 7-Bit-Adresse in Hex (0 … 7F), z. B. @50, @50:R oder @50:W.";
    // A0 is 160 and lies above 7F, the highest 7-bit address.
    QTest::newRow("eight-bit address") << DecodeProtocol::I2c << "@A0"
                                       << "Ungültige Adresse »@A0«: " + address;
    QTest::newRow("address not hex") << DecodeProtocol::I2c << "@5G 01"
                                     << "Ungültige Adresse »@5G«: " + address;
    QTest::newRow("neither R nor W") << DecodeProtocol::I2c << "@50:X"
                                     << "Ungültige Adresse »@50:X«: " + address;
    QTest::newRow("no address") << DecodeProtocol::I2c << "@"
                                << "Ungültige Adresse »@«: " + address;
    // The value would fit, but more than two digits are refused whatever they amount to.
    QTest::newRow("address of three digits") << DecodeProtocol::I2c << "@050"
                                             << "Ungültige Adresse »@050«: " + address;
    QTest::newRow("not hex") << uart << "47 GG"
                             << "Unbekanntes Element »GG«: " + hexExpected;
    QTest::newRow("letters without quotes") << uart << "AT"
                                            << "Unbekanntes Element »AT«: " + hexExpected;
    QTest::newRow("commas") << uart << "47,09"
                            << "Unbekanntes Element »47,09«: " + hexExpected;
    // Four bare digits are no byte at all, so this is an unknown element and not a value that is
    // too large, unlike 200 below.
    QTest::newRow("four hex digits") << uart << "1234"
                                     << "Unbekanntes Element »1234«: " + hexExpected;
    QTest::newRow("0x alone") << uart << "0x"
                              << "Unbekanntes Element »0x«: " + hexExpected;
    QTest::newRow("hex in decimal") << uart << "dez:4A"
                                    << "Unbekanntes Element »4A«: erwartet Dezimalzahlen (z. B. 71), 0x47, ?? oder "
                                       "\"Text\".";
    // Bare numbers are hex: 200 is 512, one above the limit of 511.
    QTest::newRow("above nine bits") << uart << "200"
                                     << "Der Wert »200« ist zu groß: höchstens $1FF (511).";
    QTest::newRow("above nine bits with 0x") << uart << "0x3FF"
                                             << "Der Wert »0x3FF« ist zu groß: höchstens $1FF (511).";
    QTest::newRow("above nine bits in decimal") << uart << "dez:512"
                                                << "Der Wert »512« ist zu groß: höchstens $1FF (511).";
    QTest::newRow("unclosed text") << uart << "\"OK"
                                   << "Text ohne schließendes Anführungszeichen in der Suche.";
    // The text ends right after the backslash, so the escape has nothing to read and the quote is
    // still open.
    QTest::newRow("unclosed after an escape") << uart << "\"OK\\"
                                              << "Text ohne schließendes Anführungszeichen in der Suche.";
    QTest::newRow("empty text") << uart << "\"\""
                                << "Leerer Text \"\" in der Suche.";
    QTest::newRow("unknown escape") << uart << "\"a\\q\""
                                    << "Unbekannte Escape-Folge »\\q« im Text: erlaubt sind \\r \\n \\t \\0 \\\\ \\\" "
                                       "\\xHH.";
    QTest::newRow("short hex escape") << uart << "\"\\x4\""
                                      << "Nach \\x im Text gehören zwei Hex-Ziffern, z. B. \\x0D.";
    QTest::newRow("not one byte") << uart << "\"5 €\""
                                  << "Das Zeichen »€« im Text ist kein einzelnes Byte (nur Latin-1).";
    QTest::newRow("unclosed expression") << uart << "/abc"
                                         << "Regulärer Ausdruck ohne schließendes / in der Suche.";
    QTest::newRow("empty expression") << uart << "//"
                                      << "Leerer regulärer Ausdruck in der Suche.";
    QTest::newRow("unknown flag") << uart << "/a/x"
                                  << "Unbekannte Option »x« nach dem regulären Ausdruck: erlaubt sind i, s und m.";
    // The position counts from 1 and points just past the two characters of the expression. The
    // English tail is the regular expression library's own message.
    QTest::newRow("broken expression") << uart << "/(a/"
                                       << "Ungültiger regulärer Ausdruck bei Zeichen 3: missing closing parenthesis.";
    QTest::newRow("decimal expression") << uart << "dez:/a/"
                                        << "»dez:« gilt für Zahlen, nicht für reguläre Ausdrücke.";
    // One character above the limit; the two slashes do not count.
    QTest::newRow("expression too long") << uart << "/" + QString(257, 'a') + "/"
                                         << "Der reguläre Ausdruck ist zu lang: höchstens 256 Zeichen.";
    // Blanks alone would be an empty search, as in the row above; the length message shows that
    // the length is checked first.
    QTest::newRow("query too long") << uart << QString(4097, ' ') << "Die Suche ist zu lang: höchstens 4096 Zeichen.";
}

void TestWordSearch::refusesWithAReason()
{
    QFETCH(DecodeProtocol, protocol);
    QFETCH(QString, query);
    QFETCH(QString, message);
    const Parsed<WordQuery> parsed = WordQuery::parse(query, protocol);
    QVERIFY(!parsed);
    QCOMPARE(parsed.error, message);
}

void TestWordSearch::repetitionGuard_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<bool>("accepted");

    // Nested repetitions can make a backtracking matcher try exponentially many splits: a run of n
    // letters a without a b can be divided among the rounds of (a+)+ in 2^(n-1) ways. Such
    // expressions are refused before they run.
    QTest::newRow("(a+)+") << "(a+)+b" << false;
    QTest::newRow("(a*)*") << "(a*)*" << false;
    QTest::newRow("a repetition deeper inside") << "((ab+)c)*" << false;
    QTest::newRow("a group without capture") << "(?:x*y)*" << false;
    QTest::newRow("a counted repetition of one") << "(\\w+\\s?){2,}$" << false;
    // A fixed outer count is refused too, as it still repeats the open-ended a+.
    QTest::newRow("a fixed count") << "(a+){3}" << false;
    QTest::newRow("lazy outside") << "(a+)+?" << false;
    QTest::newRow("a repeated group without repetition") << "(AT\\r\\n)+" << true;
    // The outer ? allows at most one round, so nothing is repeated twice.
    QTest::newRow("an optional repetition") << "(a+)?" << true;
    QTest::newRow("a bounded inner count") << "(a{2})+" << true;
    QTest::newRow("a repetition, then a group") << "a+(bc)+" << true;
    // Escaped parentheses are plain characters and open no group; the + after \) repeats a single
    // character.
    QTest::newRow("escaped parentheses") << "\\(a+\\)+" << true;
    QTest::newRow("quantifiers in a class") << "([+*])+" << true;
    // A closing bracket right at the start of a class is a member of it, so the class ends at the
    // second one and the + inside is a plain character.
    QTest::newRow("a closing bracket first in a class") << "([]+])+" << true;
    // {x} is no count and stands for itself, so the group holds no repetition.
    QTest::newRow("a brace that is a literal") << "(a{x})+" << true;
}

void TestWordSearch::repetitionGuard()
{
    QFETCH(QString, expression);
    QFETCH(bool, accepted);
    const Parsed<WordQuery> parsed
        = WordQuery::parse(QLatin1Char('/') + expression + QLatin1Char('/'), DecodeProtocol::Uart);
    QCOMPARE(bool(parsed), accepted);
    // The message is checked so that a refusal for another reason, such as a syntax error, does
    // not pass.
    if (!accepted)
        QVERIFY(parsed.error.contains(QStringLiteral("wiederholt eine Wiederholung")));
}

void TestWordSearch::onlyErrorsFromTheCheckBox()
{
    Parsed<WordQuery> lineEnds = WordQuery::parse(u"0D 0A", DecodeProtocol::Uart);
    QVERIFY(lineEnds && !lineEnds.value->onlyErrors());
    QCOMPARE(lineEnds.value->find(uartReply()).hits.size(), size_t(2));
    // The switch works on a query already parsed and has the same effect as the fehler: prefix.
    // Both line ends matched before, and neither has a marked word.
    lineEnds.value->setOnlyErrors(true);
    QVERIFY(lineEnds.value->find(uartReply()).hits.empty());

    Parsed<WordQuery> anyThenLess = WordQuery::parse(u"?? 3C", DecodeProtocol::Uart);
    anyThenLess.value->setOnlyErrors(true);
    QVERIFY(anyThenLess.value->find(uartReply()).hits == hitsAt(uartReply(), {{9, 2}}));
}

void TestWordSearch::aSpentBudgetStopsTheExpression()
{
    const Parsed<WordQuery> parsed = WordQuery::parse(u"/\\r\\n/", DecodeProtocol::Uart);
    QVERIFY(parsed);
    // A negative budget is spent before the search begins. The first line end is still delivered,
    // the second at word 7 is missing, and `complete` has to say so.
    const WordSearchResult spent = parsed.value->find(uartReply(), std::chrono::milliseconds(-1));
    QVERIFY(!spent.complete);
    QVERIFY(spent.hits == hitsAt(uartReply(), {{3, 2}}));

    // Byte patterns take no time worth a budget.
    const Parsed<WordQuery> bytes = WordQuery::parse(u"0D 0A", DecodeProtocol::Uart);
    const WordSearchResult whole = bytes.value->find(uartReply(), std::chrono::milliseconds(-1));
    QVERIFY(whole.complete);
    QCOMPARE(whole.hits.size(), size_t(2));
}

void TestWordSearch::hitsEqualAPlainScan_data()
{
    QTest::addColumn<DecodeProtocol>("protocol");
    QTest::addColumn<bool>("miso");
    QTest::addColumn<bool>("onlyErrors");
    QTest::newRow("uart") << DecodeProtocol::Uart << false << false;
    QTest::newRow("uart, only errors") << DecodeProtocol::Uart << false << true;
    // MISO appears only with SPI, because the parser refuses that prefix for the other protocols.
    QTest::newRow("spi mosi") << DecodeProtocol::Spi << false << false;
    QTest::newRow("spi miso") << DecodeProtocol::Spi << true << false;
    QTest::newRow("spi miso, only errors") << DecodeProtocol::Spi << true << true;
    QTest::newRow("i2c") << DecodeProtocol::I2c << false << false;
    QTest::newRow("i2c, only errors") << DecodeProtocol::I2c << false << true;
}

void TestWordSearch::hitsEqualAPlainScan()
{
    QFETCH(DecodeProtocol, protocol);
    QFETCH(bool, miso);
    QFETCH(bool, onlyErrors);

    // A fixed seed repeats the same words in each run. The flags add at most 4, less than the step
    // of 7 between protocols, so no two rows share a seed.
    QRandomGenerator random(uint(protocol) * 7 + miso * 3 + onlyErrors);
    for (int round = 0; round < 200; ++round) {
        const std::vector<DecodedWord> words = randomWords(protocol, random, 20 + random.bounded(200));
        std::vector<int> pattern(size_t(1 + random.bounded(4)));
        // One value in five is a wildcard; the others come from the same 40 to 43 that
        // randomWords() uses, so that matches do occur.
        for (int& value : pattern)
            value = random.bounded(5) == 0 ? -1 : 0x40 + random.bounded(4);

        std::optional<std::pair<int, int>> address;
        QString addressText;
        if (protocol == DecodeProtocol::I2c && random.bounded(2)) {
            // The second number is -1, 0 or 1: both directions, write or read, as bruteForceHits()
            // expects it.
            address = {random.bounded(2) ? 0x50 : 0x23, random.bounded(3) - 1};
            addressText = QStringLiteral("@%1%2 ")
                              .arg(address->first, 0, 16)
                              .arg(address->second < 0 ? ""
                                   : address->second   ? ":R"
                                                       : ":W");
            // Dropped only where an address is given: without one, the query would be an empty
            // search or mean the marked words alone.
            if (random.bounded(3) == 0)
                pattern.clear();  // the transfers alone
        }
        const QString query = (miso ? QStringLiteral("miso:") : QString())
                              + (onlyErrors ? QStringLiteral("fehler:") : QString()) + addressText
                              + patternText(pattern);
        const Parsed<WordQuery> parsed = WordQuery::parse(query, protocol);
        QVERIFY2(parsed, qPrintable(query + ": " + parsed.error));
        const std::vector<WordHit> expected = bruteForceHits(words, pattern, protocol, miso, address, onlyErrors);
        const std::vector<WordHit> found = parsed.value->find(words).hits;
        // The query and the round are printed because the words themselves are not; with the fixed
        // seed they lead back to the failing case.
        QVERIFY2(found == expected, qPrintable(QStringLiteral("%1 round %2: %3 instead of %4")
                                                   .arg(query)
                                                   .arg(round)
                                                   .arg(hitsText(found), hitsText(expected))));
    }
}

void TestWordSearch::anExpressionOfLettersFindsWhatTheirTextFinds()
{
    QRandomGenerator random(42);
    for (int round = 0; round < 200; ++round) {
        QByteArray text;
        for (int i = 0; i < 300; ++i)
            text += char('A' + random.bounded(3));
        // The start is at most 289 and the length at most 5, so the needle always lies whole
        // within the 300 letters.
        const QByteArray needle = text.mid(random.bounded(290), 1 + random.bounded(5));
        const std::vector<DecodedWord> words = uartWords(text);
        const auto hitsOf = [&](const QString& query) {
            const Parsed<WordQuery> parsed = WordQuery::parse(query, DecodeProtocol::Uart);
            // A refused query gives no hits, which the check for a non-empty `byText` turns into a
            // failure.
            return parsed ? parsed.value->find(words).hits : std::vector<WordHit>{};
        };
        const std::vector<WordHit> byText = hitsOf(QLatin1Char('"') + QString::fromLatin1(needle) + QLatin1Char('"'));
        QVERIFY(!byText.empty());
        // Letters have no special meaning in an expression, so both ways must find the same
        // places, without overlaps: AA in AAA counts once.
        QVERIFY(hitsOf(QLatin1Char('/') + QString::fromLatin1(needle) + QLatin1Char('/')) == byText);
        QVERIFY(hitsOf(QStringLiteral("/%1/i").arg(QString::fromLatin1(needle.toLower()))) == byText);
        // A dot stands for any one character, as ?? for any one value.
        const QString dotted = QString::fromLatin1(needle).replace(0, 1, QLatin1Char('.'));
        QStringList wildcard{QStringLiteral("??")};
        for (const char c : needle.mid(1))
            wildcard << QString::number(uint8_t(c), 16);
        QVERIFY(hitsOf(QLatin1Char('/') + dotted + QLatin1Char('/')) == hitsOf(wildcard.join(QLatin1Char(' '))));
    }
}

QTEST_APPLESS_MAIN(TestWordSearch)
#include "tst_wordsearch.moc"
