#include "files/TextBlocks.h"

#include <QIODevice>

#include <cstring>

namespace {

constexpr qsizetype blockSize = 1 << 20;

}  // namespace

TextBlocks::TextBlocks(QIODevice& device)
    : device(device), startPosition(device.pos()), buffer(blockSize + maxPieceLength, Qt::Uninitialized)
{
}

bool TextBlocks::more()
{
    if (atEnd)
        return false;
    std::memmove(buffer.data(), buffer.constData() + begin, static_cast<size_t>(end - begin));
    end -= begin;
    begin = 0;
    const qint64 read = device.read(buffer.data() + end, buffer.size() - end);
    if (read <= 0) {
        failed = read < 0;
        atEnd = true;
        return false;
    }
    end += read;
    return true;
}

bool TextBlocks::rewind()
{
    begin = end = 0;
    atEnd = failed = false;
    return device.seek(startPosition);
}
