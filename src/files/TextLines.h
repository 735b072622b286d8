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
    explicit TextLines(QIODevice& device) : blocks(device) {}

    /// The next line without its line end; false at the end of the file, on a
    /// read error or at a line longer than maxLineLength.
    bool next(std::string_view& line);

    /// The number of the line `next` returned last, counted from 1.
    int64_t lineNumber() const { return number; }

    /// Whether the reading stopped at a line longer than maxLineLength.
    bool tooLong() const { return lineTooLong; }

    /// Whether the reading stopped because the device could not be read.
    bool readFailed() const { return blocks.failed; }

    /// Starts again at the first line (the device must be seekable).
    bool rewind();

private:
    TextBlocks blocks;
    bool lineTooLong = false;
    int64_t number = 0;
};
