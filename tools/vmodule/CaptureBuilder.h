#pragma once

#include "ModuleOptions.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace vmodule {

/// Zero bytes the module sends before the samples of every capture.
inline constexpr int TransferHeaderBytes = 20;

/// A sample meets the trigger condition when (sample | mask) == pattern: the
/// mask's bits are don't care.
constexpr bool meetsTrigger(uint8_t sample, uint8_t pattern, uint8_t mask)
{
    return static_cast<uint8_t>(sample | mask) == pattern;
}

/// Index of the trigger sample within a capture of `samples`: the share
/// (8 - code) / 8 lies before it. The program sends codes 1 to 8; other codes
/// are held at the nearer end of that range.
int triggerIndex(int samples, uint8_t pretriggerCode);

/// Sample number (since the capture began) of the trigger, for a capture with
/// the trigger at `triggerIndex`: the first sample from `triggerIndex` on that
/// meets the condition while the sample before it does not. When every sample
/// meets the condition, that is the sample at `triggerIndex` itself. Nothing
/// when the condition is never met (the search ends after two rounds of the
/// synthetic signals, which show every sample value in each round). `i2cBus`
/// chooses the signals with the I²C bus (SyntheticSignals.h).
std::optional<uint64_t> findTrigger(uint8_t pattern, uint8_t mask, int triggerIndex, bool i2cBus = false);

/// The `samples` synthetic samples of a capture whose trigger, sample number
/// `trigger`, lies at index `triggerIndex`.
std::vector<uint8_t> captureSamples(uint64_t trigger, int triggerIndex, int samples, bool i2cBus = false);

/// The module's test pattern: an up-counter, sample i holding (i + 1) mod 256,
/// so that the first sample differs from the zero header before it.
std::vector<uint8_t> testPatternSamples(int samples);

/// How a capture goes over the line: the 20-byte header, the samples, and
/// `filler` (by default the last sample) repeated up to the transfer size, cut
/// into the memory variant's transfers (two halves of 16384 bytes for 32k, so
/// that the joined halves hold the header and all 32000 samples).
std::vector<std::vector<uint8_t>> captureTransfers(const std::vector<uint8_t>& samples, const MemoryVariant& memory,
                                                   std::optional<uint8_t> filler = std::nullopt);

}  // namespace vmodule
