#pragma once

#include <QByteArray>

#include <cstdint>

class QIODevice;

/// A text file read in blocks of a megabyte, so that a file of hundreds of
/// megabytes never lies in memory whole: the readers of lines and of words
/// take their pieces from `bytes()` between `begin` and `end` and ask for
/// more when a piece runs past the end.
class TextBlocks {
public:
    /// The longest piece (line, word) that more() keeps room for.
    static constexpr qsizetype maxPieceLength = 1 << 20;

    /// Reads `device` (open for reading) from its current position.
    explicit TextBlocks(QIODevice& device);

    const char* bytes() const { return buffer.constData(); }

    /// Moves the bytes from `begin` to the front (a piece not yet finished)
    /// and reads the next block after them; false when nothing more came (the
    /// end of the file, or a read error: `failed`).
    bool more();

    /// Where the first byte not yet taken lies, counted from where the device
    /// stood when these blocks were made.
    qint64 position() const { return discarded + begin; }

    /// Starts again at `position` (as position() gave it; the device must be seekable).
    bool rewindTo(qint64 position);

    qsizetype begin = 0;  ///< the first byte not yet taken
    qsizetype end = 0;    ///< the end of the bytes read
    bool atEnd = false;   ///< the device has nothing more
    bool failed = false;  ///< the device could not be read

private:
    QIODevice& device;
    qint64 startPosition = 0;
    qint64 discarded = 0;  ///< bytes read before the buffer's first
    QByteArray buffer;
};
