#pragma once

#include "files/TextBlocks.h"

#include <cstdint>
#include <string_view>

class QIODevice;

/// The lines of a text file read in blocks (TextBlocks): each line is valid
/// until the next call. Line ends are LF or CR LF; the last line may lack one.
class TextLines {
public:
    /// The longest line read; a longer one ends the reading with `tooLong()`.
    static constexpr qsizetype maxLineLength = TextBlocks::maxPieceLength;

    /// Reads `device` (open for reading) from its current position.
    explicit TextLines(QIODevice& device)
        : blocks(device)
    {
    }

    /// The next line without its line end; false at the end of the file, on a
    /// read error or at a line longer than maxLineLength.
    bool next(std::string_view& line);

    /// The number of the line `next` returned last, counted from 1.
    int64_t lineNumber() const { return number; }

    /// Whether the reading stopped at a line longer than maxLineLength.
    bool tooLong() const { return lineTooLong; }

    /// Whether the reading stopped because the device could not be read.
    bool readFailed() const { return blocks.failed; }

    /// A place in the file to come back to: after the last line read.
    struct Mark {
        qint64 position = 0;
        int64_t line = 0;  ///< the number of that last line
    };
    Mark mark() const { return {blocks.position(), number}; }

    /// Goes back to `mark` (the device must be seekable).
    bool rewindTo(const Mark& mark);

private:
    TextBlocks blocks;
    bool lineTooLong = false;
    int64_t number = 0;
};
