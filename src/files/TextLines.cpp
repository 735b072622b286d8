#include "files/TextLines.h"

#include <QIODevice>

#include <cstring>

namespace {

/// Blocks of a megabyte keep the device's calls few and the memory small.
constexpr qsizetype blockSize = 1 << 20;

}  // namespace

TextLines::TextLines(QIODevice& device)
    : device(device), startPosition(device.pos()), buffer(blockSize + TextLines::maxLineLength, Qt::Uninitialized)
{
}

bool TextLines::fill()
{
    // The unfinished line moves to the front, the block after it.
    std::memmove(buffer.data(), buffer.constData() + begin, static_cast<size_t>(end - begin));
    end -= begin;
    begin = 0;
    const qint64 read = device.read(buffer.data() + end, buffer.size() - end);
    if (read < 0)
        failed = true;
    if (read <= 0) {
        atEnd = true;
        return false;
    }
    end += read;
    return true;
}

bool TextLines::next(std::string_view& line)
{
    if (lineTooLong || failed)
        return false;
    qsizetype searched = begin;
    for (;;) {
        const void* found = std::memchr(buffer.constData() + searched, '\n', static_cast<size_t>(end - searched));
        qsizetype lineEnd = found ? static_cast<const char*>(found) - buffer.constData() : end;
        if (found == nullptr && !atEnd) {
            if (end - begin > maxLineLength) {
                lineTooLong = true;
                ++number;
                return false;
            }
            searched = end - begin;
            fill();
            continue;
        }
        if (found == nullptr && lineEnd == begin)
            return false;  // nothing after the last line end
        const qsizetype next = found ? lineEnd + 1 : lineEnd;
        if (lineEnd > begin && buffer[lineEnd - 1] == '\r')
            --lineEnd;
        line = std::string_view(buffer.constData() + begin, static_cast<size_t>(lineEnd - begin));
        begin = next;
        ++number;
        if (line.size() > static_cast<size_t>(maxLineLength)) {
            lineTooLong = true;
            return false;
        }
        return !failed;
    }
}

bool TextLines::rewind()
{
    begin = end = 0;
    atEnd = lineTooLong = failed = false;
    number = 0;
    return device.seek(startPosition);
}
