#pragma once

#include <QString>

#include <cstdint>
#include <optional>

class QIODevice;

/// Reads the items of the program's text files in file order.
///
/// - Blanks (spaces, tabs) before an item are skipped.
/// - An item that starts with a double quote is a text: it ends at its closing
///   quote, and what follows up to a comma or the line end is dropped. Without
///   a closing quote it ends at the end of the line.
/// - Any other item ends at a comma or at the end of the line.
/// - After a comma the next item starts on the same line.
/// - A line ends at CR LF, at a lone LF or at a lone CR; the last line needs
///   no line end.
///
/// Whatever the file holds (binary bytes, NUL bytes, lines of megabytes), the
/// reader keeps at most `maxItemLength` characters of an item and skips the
/// rest of it, so memory stays small and every call ends.
class TextItemReader {
public:
    /// Longest item kept: the most characters a text box of the program holds.
    static constexpr qsizetype maxItemLength = 32767;

    /// `device` must be open for reading and outlive the reader.
    explicit TextItemReader(QIODevice& device);

    /// The next item's text (quotes removed, Windows-1252 decoded), or nothing
    /// at the end of the file.
    std::optional<QString> next();

    /// Moves on to the start of line `line` (0 = the first line) unless the
    /// reader already stands there or beyond. Lets a reader that stopped early
    /// in a block of known length continue after that block.
    void skipToLine(int line);

private:
    /// Consumes the LF of a CR LF after `lineEnd` and counts the line.
    void finishLine(char lineEnd);
    /// False when the file ended before a line end.
    bool skipRestOfLine();

    QIODevice& m_device;
    int m_line = 0;             ///< line of the next byte, 0-based
    bool m_afterComma = false;  ///< the last item ended at a comma: another one follows on its line
};

/// The integer of a number item: an optional "-" and decimal digits, with
/// blanks around them allowed (also when the item was quoted). Nothing when
/// the text is no such number or the value lies outside -32768 … 32767.
std::optional<int16_t> toInt16(const QString& item);
