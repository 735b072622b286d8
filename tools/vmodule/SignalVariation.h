#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

namespace vmodule {

/// A short pulse: `channel` shows the opposite of its own level for `width`
/// samples from `offset` samples after the trigger (negative: before it), so
/// that every one of those samples differs from the unvaried capture.
struct Glitch {
    int channel = 7;    ///< the counter's top bit: steady for thousands of samples, so the pulse stands alone
    long offset = 100;  ///< after the trigger, where the program's trigger search has ended
    long width = 1;
};

/// `channel` held at one level for the whole capture.
struct StuckChannel {
    int channel = 0;  ///< MISO, whose every byte has ones and zeros
    bool high = false;
};

/// One byte of the SPI stream changed on MOSI (channel 1): the `byte`th whole
/// byte after the trigger (0 the first byte whose slot begins at or after the
/// trigger sample, -1 the one before it) carries `value` instead of its own.
struct SpiByteChange {
    long byte = 0;
    std::optional<uint8_t> value;  ///< nothing: the complement of its own byte, so every bit changes
};

/// A variation and the captures it strikes: those whose number (1 the first
/// capture since the module started) is a multiple of `every`.
struct SignalVariation {
    uint64_t every = 1;
    std::variant<Glitch, StuckChannel, SpiByteChange> change;
};

/// --glitch-every N[:CHANNEL[:OFFSET[:WIDTH]]], or nothing when the text is wrong.
std::optional<SignalVariation> parseGlitch(std::string_view text);
/// --stuck-every K[:CHANNEL[:LEVEL]], LEVEL 0 or 1.
std::optional<SignalVariation> parseStuckChannel(std::string_view text);
/// --spi-change-every M[:BYTE[:VALUE]], VALUE decimal or 0x and two hex digits.
std::optional<SignalVariation> parseSpiByteChange(std::string_view text);

/// Lays the variations that strike capture `captureNumber` over its
/// `samples`, in the order given; where two cover the same sample of one
/// channel the later one decides its level. `firstSampleNumber` is the sample
/// number (SyntheticSignals.h) of samples[0], `triggerIndex` the index of the
/// trigger sample. What would lie outside the capture is left out.
void applyVariations(const std::vector<SignalVariation>& variations, uint64_t captureNumber, uint64_t firstSampleNumber,
                     int triggerIndex, std::vector<uint8_t>& samples);

}  // namespace vmodule
