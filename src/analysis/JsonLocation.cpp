#include "analysis/JsonLocation.h"

#include <QSet>

#include <algorithm>
#include <cstring>

namespace {

/// Walks valid JSON text (QJsonDocument has accepted it), value by value.
class JsonScanner {
public:
    explicit JsonScanner(const QByteArray& json)
        : m_json(json)
    {
        if (m_json.startsWith("\xEF\xBB\xBF"))
            m_pos = 3;
        skipSpace();
    }

    qsizetype pos() const { return m_pos; }
    char peek() const { return m_pos < m_json.size() ? m_json[m_pos] : '\0'; }

    /// Steps over the character at the position and the blanks after it.
    void take()
    {
        ++m_pos;
        skipSpace();
    }

    /// Reads the string at the position, escapes resolved.
    QString string()
    {
        QString text;
        qsizetype run = ++m_pos;  // the bytes since the last escape
        const auto endRun = [&] { text += QString::fromUtf8(m_json.mid(run, m_pos - run)); };
        for (; m_pos < m_json.size() && m_json[m_pos] != '"'; ++m_pos) {
            if (m_json[m_pos] != '\\')
                continue;
            endRun();
            const char escaped = ++m_pos < m_json.size() ? m_json[m_pos] : '\0';
            if (escaped == 'u') {
                // A surrogate pair comes as two escapes; QString joins its halves.
                text += QChar(m_json.mid(m_pos + 1, 4).toUShort(nullptr, 16));
                m_pos += 4;
            } else {
                const char* const from = "bfnrt";
                const char* const to = "\b\f\n\r\t";
                const char* found = escaped ? std::strchr(from, escaped) : nullptr;
                text += QLatin1Char(found ? to[found - from] : escaped);
            }
            run = m_pos + 1;
        }
        endRun();
        take();
        return text;
    }

    /// Steps over the value at the position; `onKey` sees each key of each
    /// object inside it with its object's keys so far.
    template <typename OnKey> void skipValue(JsonPath& path, OnKey&& onKey)
    {
        const char c = peek();
        if (c == '{') {
            take();
            QSet<QString> keys;
            while (peek() == '"') {
                const qsizetype keyPos = m_pos;
                const QString key = string();
                take();  // the colon
                path.push_back(key);
                onKey(path, keyPos, keys.contains(key));
                keys.insert(key);
                skipValue(path, onKey);
                path.pop_back();
                if (peek() == ',')
                    take();
            }
            take();
        } else if (c == '[') {
            take();
            for (int index = 0; peek() != ']' && peek() != '\0'; ++index) {
                const qsizetype element = m_pos;
                path.push_back(index);
                skipValue(path, onKey);
                path.pop_back();
                if (peek() == ',')
                    take();
                else if (m_pos == element)
                    break;  // no value here: text QJsonDocument would not have accepted
            }
            take();
        } else if (c == '"') {
            string();
        } else {
            while (m_pos < m_json.size() && !std::strchr(",]} \t\r\n", m_json[m_pos]))
                ++m_pos;
            skipSpace();
        }
    }

    /// Moves to the element `index` of the array at the position; false when it has fewer.
    bool enterElement(int index)
    {
        if (peek() != '[')
            return false;
        take();
        JsonPath ignored;
        for (int i = 0; i < index; ++i) {
            if (peek() == ']')
                return false;
            skipValue(ignored, [](const JsonPath&, qsizetype, bool) {});
            if (peek() == ',')
                take();
        }
        return peek() != ']';
    }

    /// Moves to the key `name` of the object at the position (the first of
    /// that name); false when it has none.
    bool enterKey(const QString& name)
    {
        if (peek() != '{')
            return false;
        take();
        JsonPath ignored;
        while (peek() == '"') {
            const qsizetype keyPos = m_pos;
            const bool found = string() == name;
            take();
            if (found) {
                m_keyPos = keyPos;
                return true;
            }
            skipValue(ignored, [](const JsonPath&, qsizetype, bool) {});
            if (peek() == ',')
                take();
        }
        return false;
    }

    /// Where the key last entered begins.
    qsizetype keyPos() const { return m_keyPos; }

private:
    void skipSpace()
    {
        while (m_pos < m_json.size() && std::strchr(" \t\r\n", m_json[m_pos]) && m_json[m_pos] != '\0')
            ++m_pos;
    }

    const QByteArray& m_json;
    qsizetype m_pos = 0;
    qsizetype m_keyPos = 0;
};

}  // namespace

TextPosition textPosition(const QByteArray& utf8, qsizetype offset)
{
    TextPosition position;
    const qsizetype end = std::min(offset, utf8.size());
    for (qsizetype i = 0; i < end; ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        if (byte == '\n') {
            ++position.line;
            position.column = 1;
        } else if ((byte & 0xC0) != 0x80) {
            ++position.column;  // not a continuation byte: a character begins
        }
    }
    return position;
}

TextPosition jsonPosition(const QByteArray& json, const JsonPath& path)
{
    JsonScanner scanner(json);
    qsizetype found = scanner.pos();
    for (const JsonStep& step : path) {
        if (const QString* key = std::get_if<QString>(&step)) {
            if (!scanner.enterKey(*key))
                break;
            found = scanner.keyPos();
        } else {
            if (!scanner.enterElement(std::get<int>(step)))
                break;
            found = scanner.pos();
        }
    }
    return textPosition(json, found);
}

std::optional<DuplicateKey> firstDuplicateKey(const QByteArray& json)
{
    std::optional<DuplicateKey> duplicate;
    JsonScanner scanner(json);
    JsonPath path;
    scanner.skipValue(path, [&](const JsonPath& keyPath, qsizetype keyPos, bool seen) {
        if (seen && !duplicate)
            duplicate = DuplicateKey{keyPath, textPosition(json, keyPos)};
    });
    return duplicate;
}
