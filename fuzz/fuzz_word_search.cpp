// Search queries over decoded words, as the search field, the command line
// and rule files bring them in.
//
// Input: byte 0 picks the protocol (bits 0-1: SPI, UART, I²C) and "nur Fehler"
// (bit 2); then the query, UTF-8, up to the first line feed; every three bytes
// after it make a word (value, MISO value, bit 8 of the value and the error
// marks and I²C event in the third). The hits must lie inside the words, in
// order, apart from each other, and with "nur Fehler" hold a word with an error.
#include "FuzzCheck.h"
#include "analysis/WordSearch.h"

#include <chrono>
#include <cstring>

namespace {

std::vector<DecodedWord> wordsOf(const uint8_t* data, size_t size, DecodeProtocol protocol)
{
    std::vector<DecodedWord> words;
    for (size_t i = 0; i + 3 <= size; i += 3) {
        DecodedWord word;
        word.first = int(words.size()) * 10;
        word.last = word.first + 9;
        const uint8_t extra = data[i + 2];
        word.value = uint16_t(data[i] | (extra & 1) << 8);
        word.misoValue = data[i + 1];
        word.errors = WordErrors::fromInt((extra >> 1) & 7);
        word.bits = word.errors.testFlag(WordError::Incomplete) ? 3 : 8;
        if (protocol == DecodeProtocol::I2c)
            word.event = I2cEvent(1 + (extra >> 4) % 7);
        word.read = extra & 0x80;
        words.push_back(word);
    }
    return words;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const DecodeProtocol protocols[] = {DecodeProtocol::Spi, DecodeProtocol::Uart, DecodeProtocol::I2c};
    const DecodeProtocol protocol = protocols[(data[0] & 3) % 3];
    const auto* text = reinterpret_cast<const char*>(data + 1);
    const auto* end = static_cast<const char*>(std::memchr(text, '\n', size - 1));
    const size_t queryLength = end ? size_t(end - text) : size - 1;

    Parsed<WordQuery> parsed = WordQuery::parse(QString::fromUtf8(text, qsizetype(queryLength)), protocol);
    if (!parsed) {
        fuzzCheck(!parsed.error.isEmpty(), "a refused query says why");
        return 0;
    }
    if (data[0] & 4)
        parsed.value->setOnlyErrors(true);
    const size_t wordsAt = 1 + queryLength + 1;
    const std::vector<DecodedWord> words
        = wordsAt < size ? wordsOf(data + wordsAt, size - wordsAt, protocol) : std::vector<DecodedWord>{};

    const WordSearchResult result = parsed.value->find(words, std::chrono::milliseconds(100));
    int next = 0;
    for (const WordHit& hit : result.hits) {
        fuzzCheck(hit.count >= 1 && hit.index >= next && hit.index + hit.count <= int(words.size()),
                  "hits lie inside the words, in order, apart from each other");
        fuzzCheck(hit.firstSample == words[size_t(hit.index)].first, "a hit begins at its first word's sample");
        bool erroneous = false;
        for (int i = hit.index; i < hit.index + hit.count; ++i)
            erroneous |= words[size_t(i)].errors != WordErrors();
        fuzzCheck(erroneous || !parsed.value->onlyErrors(), "with only errors, a hit holds a word with an error");
        next = hit.index + hit.count;
    }
    return 0;
}
