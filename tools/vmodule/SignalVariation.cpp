/*
 * Turns option texts into signal variations and later lays them over captured samples. Each parser
 * splits its text, takes the first field as the period and reads the rest over the defaults of a
 * fresh change, so a shorter text is valid while a wrong field rejects the whole text. When a
 * capture is made, the period selects which variations strike it, and a visitor edits the sample
 * buffer in place. Variations therefore build on one another, and their order matters.
 */
#include "SignalVariation.h"

#include "OptionFields.h"
#include "SyntheticSignals.h"

#include <algorithm>
#include <climits>
#include <type_traits>

namespace vmodule {

namespace {

/// Samples in the longest capture: offsets and widths beyond it vary nothing.
constexpr long LongestCapture = 32000;
/// Whole SPI bytes in the longest capture.
constexpr long MostSpiBytes = static_cast<long>(LongestCapture / SpiSlotSamples) + 1;
constexpr uint8_t MosiBit = 1u << 1;

/// The first field, the captures' period, and the others, or nothing.
std::optional<std::vector<std::string_view>> periodAndFields(std::string_view text, size_t most, uint64_t& every)
{
    const std::optional<std::vector<std::string_view>> fields = splitFields(text, most);
    if (!fields)
        return std::nullopt;
    // The minimum of 1 matters beyond parsing: applyVariations divides by this period when it
    // takes the remainder.
    const std::optional<long> period = parseNumber(fields->front(), 1, LONG_MAX);
    if (!period)
        return std::nullopt;
    every = static_cast<uint64_t>(*period);
    return std::vector<std::string_view>(fields->begin() + 1, fields->end());
}

/// Reads field `index` into `target` when it is there; false when it is wrong.
bool readField(const std::vector<std::string_view>& fields, size_t index, long minimum, long maximum, auto& target)
{
    // An absent field counts as success and leaves the caller's default in `target`.
    if (index >= fields.size())
        return true;
    const std::optional<long> value = parseNumber(fields[index], minimum, maximum);
    if (value)
        target = static_cast<std::remove_reference_t<decltype(target)>>(*value);
    return value.has_value();
}

/// A byte value: decimal, or "0x" and one or two hexadecimal digits.
std::optional<uint8_t> parseByte(std::string_view text)
{
    // The length limit keeps the result within a byte: "0xA5" gives 10 * 16 + 5 = 165. A bare "0x"
    // goes on to the decimal reading below.
    if (text.starts_with("0x") && text.size() > 2 && text.size() <= 4) {
        unsigned value = 0;
        for (const char digit : text.substr(2)) {
            const std::string_view digits = "0123456789abcdef";
            // Setting bit 0x20 turns A-F into a-f and leaves 0-9 unchanged, so one digit table
            // serves both cases.
            const size_t found = digits.find(static_cast<char>(digit | 0x20));
            if (found == std::string_view::npos)
                return std::nullopt;
            value = value * 16 + static_cast<unsigned>(found);
        }
        return static_cast<uint8_t>(value);
    }
    const std::optional<long> value = parseNumber(text, 0, 255);
    return value ? std::optional<uint8_t>(static_cast<uint8_t>(*value)) : std::nullopt;
}

void setChannel(uint8_t& sample, uint8_t bit, bool high)
{
    sample = static_cast<uint8_t>(high ? sample | bit : sample & ~bit);
}

/// Applies one change; `first` is the sample number of samples[0], `trigger` the trigger's index.
struct ChangeApplier {
    std::vector<uint8_t>& samples;
    int64_t first;
    int64_t trigger;

    // Flips the level that earlier variations left, so a pulse laid over a channel stuck low is
    // high. Only the start is clamped to 0; the end still counts from `begin`, so a pulse cut off
    // at the front isn't lengthened. With trigger 10, offset -12 and width 5, `begin` is -2 and
    // samples 0 to 2 flip.
    void operator()(const Glitch& glitch) const
    {
        const int64_t begin = trigger + glitch.offset;
        for (int64_t i = std::max<int64_t>(begin, 0); i < begin + glitch.width && i < size(); ++i)
            samples[static_cast<size_t>(i)] ^= static_cast<uint8_t>(1u << glitch.channel);
    }

    void operator()(const StuckChannel& stuck) const
    {
        for (uint8_t& sample : samples)
            setChannel(sample, static_cast<uint8_t>(1u << stuck.channel), stuck.high);
    }

    void operator()(const SpiByteChange& change) const
    {
        const auto slotSamples = static_cast<int64_t>(SpiSlotSamples);
        // Rounds up to the first slot starting at or after the trigger. With `first` 1000 and
        // trigger 50, (1050 + 95) / 96 = 11; slot 11 starts at sample number 1056, which is index
        // 56 here.
        const int64_t firstWholeSlot = (first + trigger + slotSamples - 1) / slotSamples;
        const int64_t slot = firstWholeSlot + change.byte;
        if (slot < 0)
            return;  // before the signals began
        // Must pick the byte by the same slot remainder as the signal generator, or the complement
        // wouldn't invert what MOSI carries.
        const uint8_t own = SpiMosiBytes[static_cast<size_t>(slot) % SpiMosiBytes.size()];
        const uint8_t value = change.value.value_or(static_cast<uint8_t>(~own));
        const int64_t slotStart = slot * slotSamples - first;
        for (int64_t inSlot = 0; inSlot < slotSamples; ++inSlot) {
            const int64_t i = slotStart + inSlot;
            const std::optional<int> bit = spiDataBit(static_cast<uint64_t>(inSlot));
            // A slot may straddle either end of the capture, so each sample is checked. Where
            // spiDataBit gives nothing, MOSI stays as it was, which keeps the idle gap intact.
            if (i >= 0 && i < size() && bit)
                setChannel(samples[static_cast<size_t>(i)], MosiBit, (value >> *bit) & 1);
        }
    }

    // Signed, so that comparisons with a possibly negative index work.
    int64_t size() const { return static_cast<int64_t>(samples.size()); }
};

}  // namespace

std::optional<SignalVariation> parseGlitch(std::string_view text)
{
    SignalVariation variation;
    Glitch glitch;
    // The limit of 4 includes the period, which is gone from `fields`; index 0 below is thus the
    // channel.
    const auto fields = periodAndFields(text, 4, variation.every);
    if (!fields || !readField(*fields, 0, 0, 7, glitch.channel)
        || !readField(*fields, 1, -LongestCapture, LongestCapture, glitch.offset)
        || !readField(*fields, 2, 1, LongestCapture, glitch.width))
        return std::nullopt;
    variation.change = glitch;
    return variation;
}

std::optional<SignalVariation> parseStuckChannel(std::string_view text)
{
    SignalVariation variation;
    StuckChannel stuck;
    const auto fields = periodAndFields(text, 3, variation.every);
    if (!fields || !readField(*fields, 0, 0, 7, stuck.channel) || !readField(*fields, 1, 0, 1, stuck.high))
        return std::nullopt;
    variation.change = stuck;
    return variation;
}

std::optional<SignalVariation> parseSpiByteChange(std::string_view text)
{
    SignalVariation variation;
    SpiByteChange change;
    const auto fields = periodAndFields(text, 3, variation.every);
    if (!fields || !readField(*fields, 0, -MostSpiBytes, MostSpiBytes, change.byte))
        return std::nullopt;
    // An absent value stays empty, which later selects the complement; a malformed one fails the
    // parse.
    if (fields->size() > 1) {
        change.value = parseByte((*fields)[1]);
        if (!change.value)
            return std::nullopt;
    }
    variation.change = change;
    return variation;
}

void applyVariations(const std::vector<SignalVariation>& variations, uint64_t captureNumber, uint64_t firstSampleNumber,
                     int triggerIndex, std::vector<uint8_t>& samples)
{
    const ChangeApplier apply{samples, static_cast<int64_t>(firstSampleNumber), triggerIndex};
    for (const SignalVariation& variation : variations) {
        // Captures count from 1, so a period of 3 strikes captures 3, 6, 9 and so on.
        if (captureNumber % variation.every == 0)
            std::visit(apply, variation.change);
    }
}

}  // namespace vmodule
