#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TextWords;

/// The longest sample period a VCD import takes: 1000 s.
inline constexpr int64_t maxVcdPeriodFs = 1'000'000'000'000'000'000;

/// One identifier code of the file: a variable (or several declared with the
/// same code) and the bits of it that became channels.
struct VcdSignal {
    int width = 1;
    bool hasLevels = true;  ///< false for real and string variables
    struct ChosenBit {
        int bit;      ///< 0 for the rightmost character of a value
        int channel;  ///< 0 … 7
    };
    std::vector<ChosenBit> chosen;
};

/// Identifier codes to signals: one or two characters in tables (the codes
/// writers hand out first), longer ones in a map.
class VcdIds {
public:
    static constexpr int first = '!';
    static constexpr int span = '~' - '!' + 1;

    VcdIds()
        : shortIds(span, -1)
    {
    }

    /// The signal of `id`, or −1.
    int find(std::string_view id) const
    {
        if (id.empty())
            return -1;
        if (id.size() <= 2) {
            const auto slot = static_cast<size_t>(shortSlot(id));
            return slot < shortIds.size() ? shortIds[slot] : -1;
        }
        const auto found = longIds.find(id);
        return found == longIds.end() ? -1 : found->second;
    }

    void insert(std::string_view id, int signal)
    {
        if (id.size() > 2) {
            longIds.emplace(std::string(id), signal);
            return;
        }
        // The table of two-character codes only for a file that uses them.
        if (id.size() == 2)
            shortIds.resize(span + span * span, -1);
        shortIds[static_cast<size_t>(shortSlot(id))] = signal;
    }

    /// Whether `id` is made of printable characters only, as codes are.
    static bool valid(std::string_view id)
    {
        for (const char c : id) {
            if (c < first || c > '~')
                return false;
        }
        return !id.empty();
    }

private:
    static int shortSlot(std::string_view id)
    {
        const int a = static_cast<unsigned char>(id[0]) - first;
        if (a < 0 || a >= span)
            return -1;
        if (id.size() == 1)
            return a;
        const int b = static_cast<unsigned char>(id[1]) - first;
        return b < 0 || b >= span ? -1 : span + a * span + b;
    }

    std::vector<int> shortIds;
    std::map<std::string, int, std::less<>> longIds;
};

/// What the declarations of a file say.
struct VcdHeader {
    int64_t unitFs = 1'000'000;  ///< the timescale; 1 ns when the file names none
    bool timescaleGiven = false;
    std::vector<VcdSignal> signalList;  ///< by the index VcdIds gives
    VcdIds ids;
    QStringList channelNames;  ///< every bit of every variable with levels, in the file's order
    /// The signal and bit of each channel.
    struct ChannelBit {
        int signal;
        int bit;
    };
    std::vector<ChannelBit> channelBits;
    QStringList leftOut;                   ///< real and string variables
    std::optional<int64_t> triggerSample;  ///< "Triggersample N" of a comment
    std::optional<int64_t> namedPeriodFs;  ///< the sample period a comment names
};

/// Reads the declarations of a value change dump up to $enddefinitions: the
/// timescale, the variables (every bit a channel, named with its scopes
/// joined by "." below the one scope all share), and what comments say of
/// the trigger and the sample period. False, with the line in `error`, for a
/// file that is none or whose declarations are broken.
bool readVcdHeader(TextWords& words, VcdHeader& header, QString& error);

/// Passes over the words up to the next "$end", keeping the first
/// `maxWords` in `into`; false when the file ends first.
bool vcdSectionWords(TextWords& words, std::vector<std::string>& into, size_t maxWords);

/// `text` as a decimal number without sign, as timestamps and widths are written.
bool parseVcdNumber(std::string_view text, int64_t& value);
