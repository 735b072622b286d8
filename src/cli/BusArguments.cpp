/*
 * Translates the command line of the decode command into the options of one bus. Each branch first
 * limits the arguments to those its protocol knows, then fills a default-constructed options
 * struct, whose own values serve as fallbacks for most options left out. Errors in the parity or
 * protocol name leave as a UsageError, so the caller gets either a complete set of options or an
 * exception.
 */
#include "cli/BusArguments.h"

#include "cli/CliArguments.h"
#include "cli/LoadedCapture.h"

#include <QSet>

namespace {

/// Options every decode command takes: the memory and clock of the file, the
/// channels of an imported one, and JSON.
QSet<QString> commonOptions()
{
    return captureFileOptions() + QSet<QString>{importChannelsOption, QStringLiteral("--json")};
}

// Channels are limited to 0 to 7; callers pass the struct's current value as `fallback`, so the
// default wiring is defined in one place only.
int channel(const CliArguments& arguments, const char* option, int fallback)
{
    return arguments.number(QString::fromLatin1(option), 0, 7, fallback);
}

// The comparison is exact, so "Even" is refused as well; a wrong word throws instead of falling
// back to no parity.
UartParity parityOf(const QString& text)
{
    if (text == QLatin1String("none"))
        return UartParity::None;
    if (text == QLatin1String("even"))
        return UartParity::Even;
    if (text == QLatin1String("odd"))
        return UartParity::Odd;
    throw UsageError(QStringLiteral("--parity erwartet none, even oder odd, nicht \"%1\".").arg(text));
}

}  // namespace

BusOptions busOptionsOf(const QString& protocol, const CliArguments& arguments)
{
    if (protocol == QLatin1String("spi")) {
        // Comes before any value is read, so that an option of another bus, such as --baud here,
        // is checked for first.
        arguments.allowOnly(commonOptions()
                            + QSet<QString>{"--sck", "--mosi", "--miso", "--cs", "--mode", "--lsb-first"});
        SpiBusOptions spi;
        spi.sck = channel(arguments, "--sck", spi.sck);
        spi.mosi = channel(arguments, "--mosi", spi.mosi);
        spi.miso = channel(arguments, "--miso", spi.miso);
        spi.cs = channel(arguments, "--cs", spi.cs);
        spi.mode = arguments.number(QStringLiteral("--mode"), 0, 3, spi.mode);
        // A bare switch: its presence alone decides, and the struct's own default is not
        // consulted.
        spi.lsbFirst = arguments.has(QStringLiteral("--lsb-first"));
        return spi;
    }
    if (protocol == QLatin1String("uart")) {
        arguments.allowOnly(commonOptions()
                            + QSet<QString>{"--rx", "--baud", "--bits", "--parity", "--stop", "--inverted"});
        UartOptions uart;
        uart.rx = channel(arguments, "--rx", uart.rx);
        uart.baud = arguments.number(QStringLiteral("--baud"), 1, 100'000'000, uart.baud);
        uart.dataBits = arguments.number(QStringLiteral("--bits"), 5, 9, uart.dataBits);
        // Unlike the other values, the fallback is the text "none" here and not the struct's
        // default, so uart.parity is always set from parityOf().
        uart.parity = parityOf(arguments.text(QStringLiteral("--parity"), QStringLiteral("none")));
        uart.stopBits = arguments.number(QStringLiteral("--stop"), 1, 2, uart.stopBits);
        uart.inverted = arguments.has(QStringLiteral("--inverted"));
        return uart;
    }
    if (protocol == QLatin1String("i2c")) {
        arguments.allowOnly(commonOptions() + QSet<QString>{"--scl", "--sda"});
        I2cOptions i2c;
        i2c.scl = channel(arguments, "--scl", i2c.scl);
        i2c.sda = channel(arguments, "--sda", i2c.sda);
        return i2c;
    }
    // Reached only when none of the three names matched exactly; lower case is required.
    throw UsageError(QStringLiteral("decode erwartet spi, uart oder i2c, nicht \"%1\".").arg(protocol));
}
