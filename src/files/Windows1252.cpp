/*
 * Converts between UTF-16 text and Windows-1252 bytes. Both directions share one table for the
 * bytes 0x80 to 0x9F: decode indexes it and encode searches it, so a changed entry affects both
 * alike. Outside that range byte and character have the same value.
 */
#include "files/Windows1252.h"

#include <array>

namespace windows1252 {

namespace {

/// The characters of the bytes 0x80 to 0x9F; all other bytes are Latin-1.
constexpr std::array<char16_t, 32> highControlRange = {
    u'\u20AC', u'\u0081', u'\u201A', u'\u0192', u'\u201E', u'\u2026', u'\u2020', u'\u2021',
    u'\u02C6', u'\u2030', u'\u0160', u'\u2039', u'\u0152', u'\u008D', u'\u017D', u'\u008F',
    u'\u0090', u'\u2018', u'\u2019', u'\u201C', u'\u201D', u'\u2022', u'\u2013', u'\u2014',
    u'\u02DC', u'\u2122', u'\u0161', u'\u203A', u'\u0153', u'\u009D', u'\u017E', u'\u0178',
};

constexpr char16_t firstHighByte = 0x80;
constexpr char16_t lastHighByte = 0x9F;

char encodeCharacter(char16_t c)
{
    if (c < firstHighByte || (c > lastHighByte && c <= 0xFF))
        return static_cast<char>(c);
    // The position in the table gives the byte: U+20AC at index 0 becomes 0x80, U+0178 at index 31
    // becomes 0x9F.
    for (size_t i = 0; i < highControlRange.size(); ++i) {
        if (highControlRange[i] == c)
            return static_cast<char>(firstHighByte + i);
    }
    return '?';
}

}  // namespace

QByteArray encode(QStringView text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A surrogate pair is one character, so it gives one "?".
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        bytes.append(encodeCharacter(c.unicode()));
    }
    return bytes;
}

QString decode(QByteArrayView bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (const char byte : bytes) {
        // char may be signed, and a byte such as 0xE4 would then be negative and turn into the
        // wrong character.
        const auto value = static_cast<unsigned char>(byte);
        const bool inHighRange = value >= firstHighByte && value <= lastHighByte;
        text.append(QChar(inHighRange ? highControlRange[value - firstHighByte] : char16_t(value)));
    }
    return text;
}

}  // namespace windows1252
