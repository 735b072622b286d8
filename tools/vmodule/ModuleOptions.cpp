/*
 * Turns the command line into module options and supplies the usage and help texts. Two maps tie
 * option names to small functions that write straight into one local options object: one for
 * options that take a value, one for plain switches. A single pass over the arguments calls them
 * in order, so a later setting replaces an earlier one, while signal variations add up. The first
 * bad argument ends the pass with an error text and no options, so a half-filled object never gets
 * out.
 */
#include "ModuleOptions.h"

#include "OptionFields.h"

#include "core/Protocol.h"

#include <array>
#include <functional>
#include <map>
#include <type_traits>

namespace vmodule {

namespace {

/// The log holds a few lines at least.
constexpr long MinimumLogLimit = 64;

// Takes the sizes from the protocol's row, so that the module and the program share them; only the
// name and the identify text are given here. A row in two halves becomes two transfers of the
// row's transfer length.
constexpr MemoryVariant variant(std::string_view name, const Protocol::MemoryRow& row, std::string_view identifyText)
{
    return {name, row.sampleCount, row.transferLength, row.twoHalves ? 2 : 1, identifyText};
}

// The identify texts are all six characters wide, padded where needed, so that the firmware
// version after them stays in the same column for every memory size.
constexpr std::array<MemoryVariant, 4> memoryVariants{{
    variant("4k", Protocol::MemoryRows[0], "  4kB"),
    variant("8k", Protocol::MemoryRows[1], " 8kB "),
    variant("16k", Protocol::MemoryRows[2], " 16kB"),
    variant("32k", Protocol::MemoryRows[3], " 32kB"),
}};

/// The type a number option is stored as: the value type of an optional one.
template <typename T> struct Stored {
    using type = T;
};
// Without this case a number meant for an optional field would be cast to the optional type itself
// instead of the number type inside it.
template <typename T> struct Stored<std::optional<T>> {
    using type = T;
};
template <typename T> using StoredType = typename Stored<T>::type;

}  // namespace

// The result points into the constant table above, so it stays valid for the whole run and nobody
// has to free it. An unknown name gives null.
const MemoryVariant* findMemoryVariant(std::string_view name)
{
    for (const MemoryVariant& variant : memoryVariants) {
        if (variant.name == name)
            return &variant;
    }
    return nullptr;
}

ParsedOptions parseModuleOptions(const std::vector<std::string>& arguments)
{
    // Declared before the maps because their functions hold references to it and its fields. They
    // are used only within this call.
    ModuleOptions options;
    // Each option with a value: reads it into `options`; false when the value is wrong.
    using ValueReader = std::function<bool(const std::string&)>;
    // Makes a reader for one numeric field. The limits are copied into the reader, but the field
    // is held by reference, so it must outlive the reader.
    const auto number = [](auto& target, long minimum, long maximum) -> ValueReader {
        return [&target, minimum, maximum](const std::string& text) {
            const std::optional<long> value = parseNumber(text, minimum, maximum);
            // The field is written only when the number was accepted. The range given for each
            // option has to fit the field's type, as the cast does not check it.
            if (value)
                target = static_cast<StoredType<std::remove_reference_t<decltype(target)>>>(*value);
            return value.has_value();
        };
    };
    // Takes the parser as a plain function pointer, so the three variation options share one
    // reader. Each accepted value is appended, which keeps the variations in command line order.
    const auto variation = [&options](std::optional<SignalVariation> (*parse)(std::string_view)) -> ValueReader {
        return [&options, parse](const std::string& text) {
            const std::optional<SignalVariation> read = parse(text);
            if (read)
                options.variations.push_back(*read);
            return read.has_value();
        };
    };
    // The identify reply has room for exactly three characters, as in "1.2"; another length would
    // shift the columns after it.
    const auto version = [](std::string& target) -> ValueReader {
        return [&target](const std::string& text) {
            target = text;
            return text.size() == 3;
        };
    };
    // Several readers store first and judge afterwards. That does no harm, because a false result
    // makes the caller drop the whole options object.
    const std::map<std::string, ValueReader> valueOptions{
        {"--link",
         [&](const std::string& text) {
             options.linkPath = text;
             return !text.empty();
         }},
        {"--clock",
         [&](const std::string& text) {
             // Any text but "50" stores 80 here, and the next line refuses whatever is neither
             // "50" nor "80".
             options.clockMHz = text == "50" ? 50 : 80;
             return text == "50" || text == "80";
         }},
        {"--memory",
         [&](const std::string& text) {
             // An unknown size stores null, but the false result then ends the parsing, so
             // returned options do not carry a null set here.
             options.memory = findMemoryVariant(text);
             return options.memory != nullptr;
         }},
        {"--hw", version(options.hardwareVersion)},
        {"--sw", version(options.firmwareVersion)},
        {"--baud", number(options.baud, 1, 100'000'000)},
        {"--log",
         [&](const std::string& text) {
             options.logPath = text;
             return !text.empty();
         }},
        {"--log-limit", number(options.logLimit, MinimumLogLimit, 1L << 40)},
        {"--trigger-delay-ms", number(options.triggerDelayMs, 0, 24L * 3600 * 1000)},
        {"--fail-input-test", number(options.failingInput, 0, 7)},
        {"--short-reply", number(options.shortReply, 0, 1'000'000)},
        {"--vanish-after", number(options.vanishAfter, 0, 1'000'000)},
        {"--fault",
         [&](const std::string& text) {
             // Shares its field with --garbage, so only one fault is in force and the later of the
             // two options wins.
             options.fault = parseFault(text);
             return options.fault.has_value();
         }},
        {"--vanish-at",
         [&](const std::string& text) {
             options.vanishAt = parseVanishAt(text);
             return options.vanishAt.has_value();
         }},
        {"--glitch-every", variation(parseGlitch)},
        {"--stuck-every", variation(parseStuckChannel)},
        {"--spi-change-every", variation(parseSpiByteChange)},
    };
    const std::map<std::string, std::function<void()>> switches{
        {"--garbage",
         [&] {
             // Occurrence 0 strikes every identification rather than just the first.
             options.fault = Fault{FaultKind::Garbage, FaultPhase::Identify, 0};
         }},
        {"--no-reply", [&] { options.noReply = true; }},
        {"--i2c", [&] { options.i2cBus = true; }},
        {"--unpaced", [&] { options.unpaced = true; }},
    };

    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& name = arguments[i];
        // Ends the pass at once: arguments after it are not looked at, but a mistake before it has
        // already been reported.
        if (name == "--help")
            return {std::nullopt, {}, true};
        // Switches come first and take no value, so the index moves on by one only.
        if (const auto sw = switches.find(name); sw != switches.end()) {
            sw->second();
            continue;
        }
        const auto reader = valueOptions.find(name);
        // Also catches stray words that are no option, since every argument not taken as a value
        // must be a known name.
        if (reader == valueOptions.end())
            return {std::nullopt, "unknown option " + name};
        // Must come before the value is read, or the last option would reach past the end of the
        // list.
        if (i + 1 == arguments.size())
            return {std::nullopt, name + " needs a value"};
        // Takes the next argument whatever it looks like: after "--link", the text "--help" is the
        // link's name and not a request for help.
        const std::string& value = arguments[++i];
        if (!reader->second(value))
            return {std::nullopt, "invalid value for " + name + ": " + value};
    }
    // With no arguments at all this returns the defaults.
    return {options, {}};
}

// Written by hand, apart from the maps in parseModuleOptions: an option added there has to be
// added here and in helpText too.
std::string usageText()
{
    return "usage: quennix-vmodule [--link NAME] [--clock 50|80] [--memory 4k|8k|16k|32k]\n"
           "                       [--hw X.Y] [--sw X.Y] [--baud N] [--log FILE]\n"
           "                       [--trigger-delay-ms N] [--fail-input-test BIT] [--i2c]\n"
           "                       [--garbage] [--short-reply N] [--vanish-after N] [--no-reply]\n"
           "                       [--fault vanish|garbage|short|long|late|cross:identify|input1|input2|\n"
           "                                pattern|capture|second-half[:N]]\n"
           "                       [--glitch-every N[:CHANNEL[:OFFSET[:WIDTH]]]]\n"
           "                       [--stuck-every N[:CHANNEL[:LEVEL]]] [--spi-change-every N[:BYTE[:VALUE]]]\n"
           "                       [--vanish-at N[:MS]] [--unpaced] [--log-limit BYTES] [--help]\n";
}

std::string helpText()
{
    // The raw text starts with a line break, which leaves an empty line after the usage. Its
    // spaces and line breaks are printed as they stand, so indenting it with the code would change
    // the output.
    return usageText() + R"(
Plays the AVR-Quennix-Modul on a pseudo-terminal: answers the reset and the
identification, captures (synthetic signals), the test pattern and the input
tests. Prints "ready DEVICE" once it answers on DEVICE (again after --vanish-at).

  --link NAME          symbolic link to the terminal, e.g. COM1
  --clock 50|80        the clock the identification names (80)
  --memory SIZE        4k, 8k, 16k or 32k samples (8k); 32k in two halves
  --hw X.Y, --sw X.Y   hardware and firmware versions (1.2, 2.0)
  --baud N             pace of the bytes sent, ten bits a byte (500000)
  --unpaced            send as fast as the terminal takes the bytes
  --log FILE           append every byte received: milliseconds, value
  --log-limit BYTES    once FILE would grow beyond BYTES, move it to FILE.1
                       (replacing the one before) and begin it anew
  --trigger-delay-ms N wait before a capture triggers
  --i2c                an I2C bus on channels 4 (SCL) and 5 (SDA)

Signals varied between captures, captures counted from 1 since the start
(those that trigger; not the test pattern). The trigger is found on the
unvaried signals; everything else stays as in an unvaried capture:
  --glitch-every N[:CHANNEL[:OFFSET[:WIDTH]]]
                       every Nth capture CHANNEL (7) shows the opposite of
                       its level for WIDTH samples (1) from OFFSET samples
                       after the trigger (100; negative: before it)
  --stuck-every N[:CHANNEL[:LEVEL]]
                       every Nth capture CHANNEL (0) stays at LEVEL (0 or 1;
                       0) through the whole capture
  --spi-change-every N[:BYTE[:VALUE]]
                       every Nth capture MOSI (channel 1) carries VALUE
                       (decimal or 0xHH; the complement of its own byte) in
                       the BYTEth whole SPI byte after the trigger (0: the
                       first that begins at or after it; -1 the one before)
The options may be given more than once; a later one decides a level that an
earlier one set.

Faults:
  --garbage            every identification is line noise
  --short-reply N      only N bytes of each capture transfer
  --vanish-after N     gone from the line after N bytes of a capture
  --no-reply           captures are never answered
  --fail-input-test B  input B (0-7) reads wrong in the input tests
  --fault KIND:PHASE[:N]
                       the Nth reply of PHASE (every one for 0; 1) misbehaves
  --vanish-at N[:MS]   half of the Nth capture's first transfer goes out, then
                       the terminal is gone and the link leads nowhere, as a
                       pulled USB adapter's; after MS milliseconds a new
                       terminal takes the link and the module answers again,
                       idle. Without MS it is gone for good.
  --help               this text
)";
}

}  // namespace vmodule
