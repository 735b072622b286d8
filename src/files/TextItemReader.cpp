#include "files/TextItemReader.h"

#include "files/Windows1252.h"

#include <QByteArray>
#include <QIODevice>

#include <algorithm>

namespace {

bool isLineEnd(char byte)
{
    return byte == '\r' || byte == '\n';
}

bool isBlank(char byte)
{
    return byte == ' ' || byte == '\t';
}

}  // namespace

TextItemReader::TextItemReader(QIODevice& device)
    : m_device(device)
{
}

void TextItemReader::finishLine(char lineEnd)
{
    char following = 0;
    if (lineEnd == '\r' && m_device.peek(&following, 1) == 1 && following == '\n')
        m_device.getChar(&following);
    ++m_line;
}

bool TextItemReader::skipRestOfLine()
{
    char byte = 0;
    while (m_device.getChar(&byte)) {
        if (isLineEnd(byte)) {
            finishLine(byte);
            return true;
        }
    }
    return false;
}

std::optional<QString> TextItemReader::next()
{
    char byte = 0;
    bool haveByte = m_device.getChar(&byte);
    // A comma at the very end of the file still announces an (empty) item.
    if (!haveByte && !m_afterComma)
        return std::nullopt;
    m_afterComma = false;

    while (haveByte && isBlank(byte))
        haveByte = m_device.getChar(&byte);

    QByteArray item;
    const auto keep = [&item](char b) {
        if (item.size() < maxItemLength)
            item.append(b);
    };

    if (haveByte && byte == '"') {
        while ((haveByte = m_device.getChar(&byte)) && byte != '"' && !isLineEnd(byte))
            keep(byte);
        if (haveByte && byte == '"') {
            // Whatever stands between the closing quote and a comma or the
            // line end belongs to no item.
            while ((haveByte = m_device.getChar(&byte)) && byte != ',' && !isLineEnd(byte)) { }
        }
    } else {
        while (haveByte && byte != ',' && !isLineEnd(byte)) {
            keep(byte);
            haveByte = m_device.getChar(&byte);
        }
    }
    if (haveByte && byte == ',')
        m_afterComma = true;
    else if (haveByte)
        finishLine(byte);
    return windows1252::decode(item);
}

void TextItemReader::skipToLine(int line)
{
    if (m_line >= line)
        return;
    // An item announced by a comma belongs to a line that is skipped here.
    m_afterComma = false;
    while (m_line < line) {
        if (!skipRestOfLine())
            return;
    }
}

std::optional<int16_t> toInt16(const QString& item)
{
    const QString number = item.trimmed();
    const bool negative = number.startsWith(QLatin1Char('-'));
    const qsizetype firstDigit = negative ? 1 : 0;
    if (number.size() == firstDigit)
        return std::nullopt;

    // Beyond 32768 the value cannot get back into range: stop counting there.
    constexpr int beyondRange = 32769;
    int magnitude = 0;
    for (qsizetype i = firstDigit; i < number.size(); ++i) {
        const QChar c = number[i];
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        magnitude = std::min(beyondRange, magnitude * 10 + (c.unicode() - '0'));
    }
    const int value = negative ? -magnitude : magnitude;
    if (value < INT16_MIN || value > INT16_MAX)
        return std::nullopt;
    return static_cast<int16_t>(value);
}
