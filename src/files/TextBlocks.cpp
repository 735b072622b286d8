#include "files/TextBlocks.h"

#include <QIODevice>

#include <algorithm>
#include <cstring>

namespace {

constexpr qsizetype blockSize = 1 << 20;
constexpr qsizetype largestBuffer = blockSize + TextBlocks::maxPieceLength;

/// Room for a small file whole (and one byte to find its end), for a large
/// one a block and the longest piece.
qsizetype firstBufferSize(const QIODevice& device)
{
    const qint64 left = device.isSequential() ? largestBuffer : device.size() - device.pos();
    return static_cast<qsizetype>(std::clamp<qint64>(left + 1, 1, largestBuffer));
}

}  // namespace

TextBlocks::TextBlocks(QIODevice& device)
    : device(device)
    , startPosition(device.pos())
    , buffer(firstBufferSize(device), Qt::Uninitialized)
{
}

bool TextBlocks::more()
{
    if (atEnd)
        return false;
    std::memmove(buffer.data(), buffer.constData() + begin, static_cast<size_t>(end - begin));
    discarded += begin;
    end -= begin;
    begin = 0;
    // A file that grew since it was opened: more room, up to the largest buffer.
    if (end == buffer.size() && buffer.size() < largestBuffer)
        buffer.resize(std::min(largestBuffer, 2 * buffer.size()));
    const qint64 read = device.read(buffer.data() + end, buffer.size() - end);
    if (read <= 0) {
        failed = read < 0;
        atEnd = true;
        return false;
    }
    end += read;
    return true;
}

bool TextBlocks::rewindTo(qint64 position)
{
    begin = end = 0;
    discarded = position;
    atEnd = failed = false;
    return device.seek(startPosition + position);
}
