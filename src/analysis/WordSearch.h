#pragma once

#include "core/Parsed.h"
#include "decode/DecodeTable.h"
#include "decode/DecodedWord.h"

#include <QRegularExpression>
#include <QString>
#include <QStringView>

#include <chrono>
#include <optional>
#include <span>
#include <vector>

/// One place in a list of decoded words where a query matched.
struct WordHit {
    int index = 0;        ///< index in the list of the first word of the match
    int count = 0;        ///< words from the first to the last of the match, I²C events between them included
    int firstSample = 0;  ///< DecodedWord::first of the first word

    friend bool operator==(const WordHit&, const WordHit&) = default;
};

/// The hits of one search, in the order of the words.
struct WordSearchResult {
    std::vector<WordHit> hits;
    /// False when a regular expression used up the time it was given and the
    /// search stopped early: words after the last hit were not all searched.
    bool complete = true;
};

/// A search over the words of one decoder, read from a query text.
///
/// The text is a few optional prefixes, then for I²C an optional address
/// filter, then an optional pattern:
///
/// - Bytes: hex values separated by blanks (`47 09`, `0x47 0x09`, `$47`),
///   `??` (or `?`) for any one value, and "quoted text" standing for its
///   characters (`"AT" 0D 0A`). Escapes in text: `\r \n \t \0 \\ \" \xHH`;
///   a character must be one byte (Latin-1). With the prefix `dez:`, plain
///   numbers are decimal (`dez:71 9`); `0x`/`$` stay hex. Values go up to
///   $1FF (nine UART data bits).
/// - A regular expression over the characters of the words, between slashes,
///   optionally followed by the flags i (case), s (. matches line ends), m
///   (^ and $ at line ends): `/AT\+C.*/i`. Each word is one character, its
///   value in Latin-1; a value above $FF and an incomplete word read as
///   U+FFFD. Empty matches count for nothing.
/// - I²C address filter `@50`, `@50:R`, `@50:W` (7-bit address in hex, read
///   or write transfers only). Alone it finds each transfer to the address
///   (from its address word to the last word before the next start or
///   stop); followed by a pattern, the pattern is searched only within the
///   data of those transfers.
///
/// Prefixes: `miso:` searches the MISO bytes of SPI (MOSI otherwise);
/// `fehler:` keeps only hits among whose words one has an error mark, and
/// alone finds each word with an error mark ("nur Fehler").
///
/// What is matched: UART and SPI, every word, one sequence; I²C, the data
/// bytes of each transfer (start, repeated start or stop begin a new one;
/// ACK, NACK and the address word are skipped), so a match never spans two
/// transfers. An incomplete word matches nothing, not even `??`. Matches do
/// not overlap: after a match the search goes on behind it.
class WordQuery {
public:
    /// How long find() may spend on a regular expression by default.
    static constexpr std::chrono::milliseconds defaultBudget{250};

    /// Reads `text` as a query over words of `protocol`; a wrong text gives a
    /// German message saying what is wrong.
    static Parsed<WordQuery> parse(QStringView text, DecodeProtocol protocol);

    /// Every match in `words` (decoded with this query's protocol). A regular
    /// expression stops when `budget` is spent (the result then says it is
    /// not complete); patterns that repeat a repetition, such as (a+)+, are
    /// refused when parsed, as they can take exponential time.
    WordSearchResult find(std::span<const DecodedWord> words, std::chrono::milliseconds budget = defaultBudget) const;

    /// The text the query was read from.
    const QString& text() const { return m_text; }
    DecodeProtocol protocol() const { return m_protocol; }

    /// The query looks at the MISO bytes of SPI (prefix `miso:`).
    bool searchesMiso() const { return m_miso; }
    bool onlyErrors() const { return m_onlyErrors; }
    /// Sets "nur Fehler" as the prefix `fehler:` does (for a check box beside the text).
    void setOnlyErrors(bool onlyErrors) { m_onlyErrors = onlyErrors; }

private:
    /// The I²C transfers a query is limited to.
    struct AddressFilter {
        int address = 0;
        std::optional<bool> read;  ///< nothing: both directions
    };

    class Matcher;

    WordQuery() = default;

    QString m_text;
    DecodeProtocol m_protocol = DecodeProtocol::Uart;
    bool m_miso = false;
    bool m_onlyErrors = false;
    std::optional<AddressFilter> m_address;
    std::vector<int> m_values;  ///< the byte pattern; −1 for any value; empty without one
    std::optional<QRegularExpression> m_regex;
};
