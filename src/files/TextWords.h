#pragma once

#include "files/TextBlocks.h"

#include <array>
#include <cstdint>
#include <string_view>

class QIODevice;

/// The words of a text file (separated by blanks, tabs and line ends), read
/// in blocks (TextBlocks) and taken straight from them: a word is valid until
/// the next call.
class TextWords {
public:
    /// The longest word read; a longer one ends the reading with `tooLong()`.
    static constexpr qsizetype maxWordLength = TextBlocks::maxPieceLength;

    /// Reads `device` (open for reading) from its current position.
    explicit TextWords(QIODevice& device)
        : blocks(device)
    {
    }

    /// The next word; false at the end of the file, on a read error or at a
    /// word longer than maxWordLength.
    bool next(std::string_view& word)
    {
        for (;;) {
            const char* bytes = blocks.bytes();
            qsizetype at = blocks.begin;
            while (at < blocks.end && isSeparator(bytes[at])) {
                if (bytes[at] == '\n')
                    ++lines;
                ++at;
            }
            blocks.begin = at;
            if (at == blocks.end) {
                if (!blocks.more())
                    return false;
                continue;
            }
            qsizetype wordEnd = at + 1;
            while (wordEnd < blocks.end && !isSeparator(bytes[wordEnd]))
                ++wordEnd;
            if (wordEnd == blocks.end && !blocks.atEnd) {
                // The word may go on in the next block.
                if (wordEnd - at > maxWordLength) {
                    wordTooLong = true;
                    wordLine = lines;
                    return false;
                }
                blocks.more();
                continue;
            }
            wordLine = lines;
            if (wordEnd - at > maxWordLength) {
                wordTooLong = true;
                return false;
            }
            word = std::string_view(bytes + at, static_cast<size_t>(wordEnd - at));
            blocks.begin = wordEnd;
            return true;
        }
    }

    /// The line of the word `next` returned last (or where the reading stopped), from 1.
    int64_t lineNumber() const { return wordLine; }

    /// Whether the reading stopped at a word longer than maxWordLength.
    bool tooLong() const { return wordTooLong; }

    /// Whether the reading stopped because the device could not be read.
    bool readFailed() const { return blocks.failed; }

    /// A place in the file to come back to: after the last word read.
    struct Mark {
        qint64 position = 0;
        int64_t line = 1;
    };
    Mark mark() const { return {blocks.position(), lines}; }

    /// Goes back to `mark` (the device must be seekable).
    bool rewindTo(const Mark& mark)
    {
        lines = wordLine = mark.line;
        wordTooLong = false;
        return blocks.rewindTo(mark.position);
    }

private:
    static constexpr std::array<bool, 256> separators()
    {
        std::array<bool, 256> table{};
        for (const char c : {' ', '\n', '\t', '\r', '\v', '\f'})
            table[static_cast<unsigned char>(c)] = true;
        return table;
    }
    /// A table rather than six comparisons: the words of a large dump are
    /// short, and this test runs for every byte.
    static bool isSeparator(char c)
    {
        static constexpr std::array<bool, 256> table = separators();
        return table[static_cast<unsigned char>(c)];
    }

    TextBlocks blocks;
    int64_t lines = 1;     ///< the line the reading stands in
    int64_t wordLine = 1;  ///< the line of the last word
    bool wordTooLong = false;
};
