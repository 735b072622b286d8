#pragma once

#include "CaptureBuilder.h"
#include "CommandFrame.h"
#include "ModuleOptions.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace vmodule {

/// The samples of one capture the module makes, beside those it would have
/// made without the variations (--glitch-every, --stuck-every,
/// --spi-change-every). The trigger is found on the unvaried signals, so
/// both have it at the same index.
struct MadeCapture {
    std::vector<uint8_t> unvaried;
    std::vector<uint8_t> samples;  ///< what the module sends
};

/// Capture number `captureNumber` (1 the first capture the module has
/// triggered since it started) as the capture frame `frame` asks for it;
/// nothing when its trigger condition is never met. The frame's sample time
/// changes nothing: the signals go by sample clocks.
std::optional<MadeCapture> makeCapture(const ModuleOptions& options, uint64_t captureNumber, const CommandFrame& frame);

/// A run of samples of one channel: indexes `first` to `end` - 1.
struct SampleRange {
    int channel = 0;
    int first = 0;
    int end = 0;  ///< one past the last sample

    friend bool operator==(const SampleRange&, const SampleRange&) = default;
};

/// Where capture number `captureNumber` differs from the unvaried capture of
/// the same frame: every maximal run of samples in which one channel's level
/// differs, ordered by channel, then by first sample; empty when nothing
/// differs (or the condition is never met).
///
/// The indexes are those of the program's view: sample i is transfer byte
/// `datenOffset` + i (the capture's Daten_Offset) and runs from 0 to the
/// memory's sample count - 1. With the default, TransferHeaderBytes, the
/// trigger sample lies at the trigger's nominal index (the pretrigger's share
/// of the samples), where the program puts it when its search finds the
/// module's trigger sample. The bytes after the samples repeat the last
/// unvaried sample, so a view shifted beyond them sees no difference there.
std::vector<SampleRange> variedRanges(const ModuleOptions& options, uint64_t captureNumber, const CommandFrame& frame,
                                      int datenOffset = TransferHeaderBytes);

}  // namespace vmodule
