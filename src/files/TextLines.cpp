/*
 * Cuts lines out of the block buffer without copying them. When no line end is in the buffer,
 * more() brings further bytes and the search resumes behind those already searched.
 */
#include "files/TextLines.h"

#include <cstring>

bool TextLines::next(std::string_view& line)
{
    if (lineTooLong || blocks.failed)
        return false;
    qsizetype searched = blocks.begin;
    for (;;) {
        const char* bytes = blocks.bytes();
        const void* found = std::memchr(bytes + searched, '\n', static_cast<size_t>(blocks.end - searched));
        if (found == nullptr && !blocks.atEnd) {
            // Kept as a length because more() sets begin to 0: with bytes 100 to 150 searched, the
            // search resumes at 50.
            const qsizetype searchedLength = blocks.end - blocks.begin;
            if (searchedLength > maxLineLength) {
                lineTooLong = true;
                ++number;
                return false;
            }
            blocks.more();  // the line moves to the front, the search goes on after what was searched
            searched = searchedLength;
            continue;
        }
        qsizetype lineEnd = found ? static_cast<const char*>(found) - bytes : blocks.end;
        if (found == nullptr && lineEnd == blocks.begin)
            return false;  // nothing after the last line end
        const qsizetype following = found ? lineEnd + 1 : lineEnd;
        // For "ab" with CR LF, lineEnd goes from 3 to 2, while the next line still starts at 4.
        if (lineEnd > blocks.begin && bytes[lineEnd - 1] == '\r')
            --lineEnd;
        line = std::string_view(bytes + blocks.begin, static_cast<size_t>(lineEnd - blocks.begin));
        blocks.begin = following;
        ++number;
        if (line.size() > static_cast<size_t>(maxLineLength)) {
            lineTooLong = true;
            return false;
        }
        // A piece cut off by a read error is not passed on as a last line.
        return !blocks.failed;
    }
}

bool TextLines::rewindTo(const Mark& mark)
{
    lineTooLong = false;
    number = mark.line;
    return blocks.rewindTo(mark.position);
}
