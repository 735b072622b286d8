#pragma once

#include "Fault.h"
#include "SignalVariation.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vmodule {

/// One size of the module's sample memory.
struct MemoryVariant {
    std::string_view name;          ///< the value of --memory: "4k", "8k", "16k", "32k"
    int samples;                    ///< samples in one capture
    int transferBytes;              ///< bytes in one transfer (one half for 32k)
    int transfers;                  ///< transfers per capture: 2 for 32k, else 1
    std::string_view identifyText;  ///< its five characters in the identify reply
};

/// The variant named `name`, or nothing.
const MemoryVariant* findMemoryVariant(std::string_view name);

/// What the command line chose.
struct ModuleOptions {
    std::string linkPath;  ///< --link: symbolic link to the terminal; empty for none
    int clockMHz = 80;     ///< --clock: 50 or 80
    const MemoryVariant* memory = findMemoryVariant("8k");
    std::string hardwareVersion = "1.2";  ///< --hw: three characters
    std::string firmwareVersion = "2.0";  ///< --sw: three characters
    long baud = 500000;                   ///< --baud: pace of the bytes sent, 10 bits per byte
    std::string logPath;                  ///< --log: file every received byte is appended to; empty for none
    std::optional<size_t> logLimit;       ///< --log-limit: bytes the log may hold before it moves to FILE.1
    bool unpaced = false;                 ///< --unpaced: bytes go as fast as the terminal takes them, whatever --baud
    long triggerDelayMs = 0;              ///< --trigger-delay-ms: wait before a capture triggers
    bool i2cBus = false;                  ///< --i2c: an I²C bus on channels 4 (SCL) and 5 (SDA)

    /// --glitch-every, --stuck-every, --spi-change-every, in the order given:
    /// how the signals of some captures differ from the others (SignalVariation.h).
    std::vector<SignalVariation> variations;

    // Faults to inject.
    std::optional<int> failingInput;    ///< --fail-input-test: this input (0..7) reads wrong
    std::optional<Fault> fault;         ///< --fault KIND:PHASE[:N]; --garbage: every identify reply is noise
    std::optional<size_t> shortReply;   ///< --short-reply: bytes sent of each capture transfer
    std::optional<size_t> vanishAfter;  ///< --vanish-after: capture bytes sent before the module is gone
    bool noReply = false;               ///< --no-reply: captures are never answered
    std::optional<VanishAt> vanishAt;   ///< --vanish-at N[:MS]: gone at the Nth capture, back after MS
};

/// The options, or the reason they could not be read.
struct ParsedOptions {
    std::optional<ModuleOptions> options;
    std::string error;
    bool helpWanted = false;  ///< --help: show `helpText()` and do nothing else
};

/// Reads the command-line arguments (without the program name).
ParsedOptions parseModuleOptions(const std::vector<std::string>& arguments);

/// The usage text shown after a wrong command line.
std::string usageText();

/// The usage text and what each option does, for --help.
std::string helpText();

}  // namespace vmodule
