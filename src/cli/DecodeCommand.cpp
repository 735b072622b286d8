// quennix-cli decode: the protocol list of a capture file, or the one SPI byte from a mark.
#include "cli/BusArguments.h"
#include "cli/CliArguments.h"
#include "cli/HelpText.h"
#include "cli/LoadedCapture.h"
#include "decode/BusDecoding.h"
#include "decode/DecodeJson.h"
#include "decode/DecodeTable.h"
#include "decode/SpiDecoder.h"

#include <QIODevice>
#include <QJsonDocument>
#include <QTextStream>

#include <algorithm>
#include <span>

namespace {

// The comparison is exact, so "t" or "m1" is refused like any other word.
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
    // This form has its own, shorter list of options: --cs, --mode and --lsb-first are not named
    // here, though the decoding of the whole capture offers them.
    arguments.allowOnly(captureFileOptions()
                        + QSet<QString>{QStringLiteral("--sck"), QStringLiteral("--mosi"), QStringLiteral("--miso"),
                                        QStringLiteral("--from"), importChannelsOption});
    SpiRequest request;
    request.start = startMarkOf(arguments.text(QStringLiteral("--from")));
    // The three lines use number() without a fallback, so each channel must be given. "--sck 2
    // --mosi 1 --from T" ends with the message that --miso is missing, where the whole-capture
    // form would fall back to its default wiring.
    request.masks.sck = spiChannelMask(arguments.number(QStringLiteral("--sck"), 0, 7));
    request.masks.mosi = spiChannelMask(arguments.number(QStringLiteral("--mosi"), 0, 7));
    request.masks.miso = spiChannelMask(arguments.number(QStringLiteral("--miso"), 0, 7));
    // Loaded only after the arguments have been read, so a wrong channel is reported without
    // touching the file.
    const LoadedCapture loaded = loadCaptureForCommand(file, arguments);
    // The dialog shows the masks first; the last box holds the byte or why there is none.
    out << decodeSpi(loaded.capture, {loaded.view.Marker1_Pos, loaded.view.Marker2_Pos}, request).constLast() << '\n';
    return 0;
}

}  // namespace

QString decodeUsage()
{
    // The last form is listed apart because --from changes both what is required and what is
    // printed. The default channels and rates named in the paragraph below are plain text; they do
    // not follow a change of the defaults in the code.
    return usageLines({QStringLiteral("decode spi DATEI.qnd [--sck N] [--mosi N] [--miso N] [--cs N] "
                                      "[--mode 0|1|2|3] [--lsb-first] [--memory M] [--clock MHZ] [--json]"),
                       QStringLiteral(
                           "decode uart DATEI.qnd [--rx N] [--baud B] [--bits 5-9] "
                           "[--parity none|even|odd] [--stop 1|2] [--inverted] [--memory M] [--clock MHZ] [--json]"),
                       QStringLiteral("decode i2c DATEI.qnd [--scl N] [--sda N] [--memory M] [--clock MHZ] [--json]"),
                       QStringLiteral("decode spi DATEI.qnd --sck N --mosi N --miso N --from T|M1|M2 "
                                      "[--memory M] [--clock MHZ]")})
           + helpParagraph(QStringLiteral(
               "Dekodiert die ganze Aufzeichnung wie die Protokoll-Liste im Fenster und gibt ihre Zeilen als CSV aus, "
               "die Kopfzeile zuerst. Kanäle sind 0 bis 7; was nicht angegeben ist, behält die Verdrahtung des "
               "virtuellen Moduls (SPI: SCK 2, MOSI 1, MISO 0, ohne CS, Modus 0; UART: RX 3, 9600 Baud, 8N1; I²C: "
               "SCL 4, SDA 5). Mit --from gibt \"decode spi\" das eine Byte aus, das der Dialog \"SPI\" ab dieser "
               "Marke liest."))
           + optionsHeading()
           + optionHelp(QStringLiteral("--sck/--mosi/--miso/--cs N"), QStringLiteral("SPI: die Kanäle der Leitungen"))
           + optionHelp(QStringLiteral("--mode 0|1|2|3"), QStringLiteral("SPI: der Modus (CPOL, CPHA)"))
           + optionHelp(QStringLiteral("--lsb-first"), QStringLiteral("SPI: das niedrigste Bit zuerst"))
           + optionHelp(QStringLiteral("--from T|M1|M2"),
                        QStringLiteral("SPI: nur das eine Byte ab dem Trigger, Marker 1 oder Marker 2"))
           + optionHelp(QStringLiteral("--rx N"), QStringLiteral("UART: der Kanal der Leitung"))
           + optionHelp(QStringLiteral("--baud B"), QStringLiteral("UART: die Baudrate"))
           + optionHelp(QStringLiteral("--bits 5-9"), QStringLiteral("UART: die Datenbits"))
           + optionHelp(QStringLiteral("--parity none|even|odd"), QStringLiteral("UART: die Parität"))
           + optionHelp(QStringLiteral("--stop 1|2"), QStringLiteral("UART: die Stoppbits"))
           + optionHelp(QStringLiteral("--inverted"), QStringLiteral("UART: die Leitung ist invertiert"))
           + optionHelp(QStringLiteral("--scl N"), QStringLiteral("I²C: der Kanal des Takts"))
           + optionHelp(QStringLiteral("--sda N"), QStringLiteral("I²C: der Kanal der Daten"))
           + captureFileOptionsHelp()
           + optionHelp(QStringLiteral("--json"),
                        QStringLiteral("die Wörter als JSON-Feld statt CSV, je Wort sample, time_s (vom Trigger), "
                                       "value, bei SPI miso, bei I²C event, und error (null oder die Liste aus "
                                       "framing, parity, incomplete)"));
}

// Decodes the whole capture in a fixed order: options, file, view of the samples, words, output.
// The one exception is SPI with --from, which branches off early and prints a single byte. Nothing
// is written before decoding is complete.
int runDecode(const CliArguments& arguments, QTextStream& out)
{
    const QStringList words = arguments.positional();
    // The two words are the protocol and the file; "decode" itself is the command and not among
    // them.
    if (words.size() != 2)
        throw UsageError(QStringLiteral("Aufruf: quennix-cli decode spi|uart|i2c DATEI.qnd [Optionen]"));
    // Has to come before busOptionsOf(), as --from belongs to the single-byte form. With uart or
    // i2c the option does not lead here and stays with the ordinary path.
    if (words[0] == QLatin1String("spi") && arguments.has(QStringLiteral("--from")))
        return decodeSpiByteFromMark(words[1], arguments, out);
    const BusOptions options = busOptionsOf(words[0], arguments);
    const LoadedCapture loaded = loadCaptureForCommand(words[1], arguments);
    // Declared here and not inside the call, because alignedSamples() may put samples into it that
    // the view then refers to. Both the vector and the loaded capture must live until the output
    // is written, since the view is used again for JSON and CSV.
    std::vector<uint8_t> copy;
    const DecodeCapture view = decodeView(loaded.capture, loaded.capture.alignedSamples(copy));
    // The protocol is taken from the parsed options, so the words and their columns cannot come
    // from different protocols.
    const DecodeProtocol protocol = protocolOf(options);
    const std::vector<DecodedWord> decoded = decodeBus(view, options);
    if (arguments.has(QStringLiteral("--json"))) {
        // toJson() gives UTF-8 bytes, which are turned into text for the stream. Without an
        // argument it writes the indented form over several lines.
        out << QString::fromUtf8(QJsonDocument(decodedWordsJson(protocol, decoded, view)).toJson());
        return 0;
    }
    // The protocol list's CSV, already UTF-8: straight to the stream's device
    // when it has one, past a conversion of millions of words to text and back.
    const QByteArray csv = decodeCsv(protocol, decoded, view);
    // Empties the stream's own buffer first; otherwise text written earlier could land behind the
    // CSV that goes past it to the device.
    out.flush();
    // A stream that writes into a QString has no device, so there the bytes are converted to text
    // after all.
    if (QIODevice* device = out.device())
        device->write(csv);
    else
        out << QString::fromUtf8(csv);
    return 0;
}
