// quennix-cli decode: the protocol list of a capture file, or the one SPI byte from a mark.
#include "cli/BusArguments.h"
#include "cli/CliArguments.h"
#include "cli/LoadedCapture.h"
#include "decode/SpiDecoder.h"

#include <QTextStream>

namespace {

SpiStartMark startMarkOf(const QString& text)
{
    if (text == QLatin1String("T"))
        return SpiStartMark::Trigger;
    if (text == QLatin1String("M1"))
        return SpiStartMark::Marker1;
    if (text == QLatin1String("M2"))
        return SpiStartMark::Marker2;
    throw UsageError(QStringLiteral("--from erwartet T, M1 oder M2, nicht \"%1\".").arg(text));
}

/// `decode spi … --from T|M1|M2`: the one byte the SPI dialog reads from a mark.
int decodeSpiByteFromMark(const QString& file, const CliArguments& arguments, QTextStream& out)
{
    arguments.allowOnly({QStringLiteral("--sck"), QStringLiteral("--mosi"), QStringLiteral("--miso"),
                         QStringLiteral("--from"), QStringLiteral("--memory"), QStringLiteral("--clock"),
                         importChannelsOption});
    SpiRequest request;
    request.start = startMarkOf(arguments.text(QStringLiteral("--from")));
    request.masks.sck = spiChannelMask(arguments.number(QStringLiteral("--sck"), 0, 7));
    request.masks.mosi = spiChannelMask(arguments.number(QStringLiteral("--mosi"), 0, 7));
    request.masks.miso = spiChannelMask(arguments.number(QStringLiteral("--miso"), 0, 7));
    const LoadedCapture loaded = loadCaptureForCommand(file, arguments);
    // The dialog shows the masks first; the last box holds the byte or why there is none.
    out << decodeSpi(loaded.capture, {loaded.view.Marker1_Pos, loaded.view.Marker2_Pos}, request).constLast() << '\n';
    return 0;
}

}  // namespace

QString decodeUsage()
{
    return QStringLiteral(
        "  quennix-cli decode spi DATEI.qnd --sck N --mosi N --miso N --from T|M1|M2 [DATEI-OPTIONEN]\n"
        "  quennix-cli decode spi DATEI.qnd [--sck N] [--mosi N] [--miso N] [--cs N] [--mode 0|1|2|3]\n"
        "              [--lsb-first] [DATEI-OPTIONEN]\n"
        "  quennix-cli decode uart DATEI.qnd [--rx N] [--baud B] [--bits 5-9] [--parity none|even|odd]\n"
        "              [--stop 1|2] [--inverted] [DATEI-OPTIONEN]\n"
        "  quennix-cli decode i2c DATEI.qnd [--scl N] [--sda N] [DATEI-OPTIONEN]\n");
}

int runDecode(const CliArguments& arguments, QTextStream& out)
{
    const QStringList words = arguments.positional();
    if (words.size() != 2)
        throw UsageError(QStringLiteral("Aufruf: quennix-cli decode spi|uart|i2c DATEI.qnd [Optionen]"));
    if (words[0] == QLatin1String("spi") && arguments.has(QStringLiteral("--from")))
        return decodeSpiByteFromMark(words[1], arguments, out);
    const BusOptions options = busOptionsOf(words[0], arguments);
    const LoadedCapture loaded = loadCaptureForCommand(words[1], arguments);
    DecodeTableModel table;
    decodeIntoTable(table, loaded.capture, options, QLocale());
    out << table.csv();
    return 0;
}
