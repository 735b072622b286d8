#include "cli/Commands.h"

#include "cli/BusArguments.h"
#include "cli/CaptureArguments.h"
#include "cli/CheckCommand.h"
#include "cli/CliArguments.h"
#include "cli/LoadedCapture.h"
#include "cli/ModuleConversation.h"
#include "cli/MonitorCommand.h"
#include "cli/OutputFile.h"
#include "decode/SpiDecoder.h"

#include <QFileInfo>
#include <QTextStream>

#include <unistd.h>

namespace {

const QString portOption = QStringLiteral("--port");
const QString baudOption = QStringLiteral("--baud");
const QString timeoutOption = QStringLiteral("--timeout");
const QString channelsOption = QStringLiteral("--channels");
const QString outputOption = QStringLiteral("-o");

int timeoutOf(const CliArguments& arguments)
{
    return arguments.number(timeoutOption, 1, 86400, 5);
}

/// "aufnahme.qnd" and 2 give "aufnahme-2.qnd".
QString numberedPath(const QString& path, int number)
{
    const QFileInfo info(path);
    const QString suffix = info.suffix().isEmpty() ? QString() : QStringLiteral(".") + info.suffix();
    return path.left(path.size() - suffix.size()) + QStringLiteral("-%1").arg(number) + suffix;
}

int identify(const CliArguments& arguments, QTextStream& out)
{
    arguments.allowOnly({portOption, baudOption, timeoutOption});
    ModuleConversation module(choosePort(arguments), timeoutOf(arguments));
    module.identify();
    const ModuleIdentity identity = module.session().identity();
    out << "Takt: " << (identity.clock == ModuleClock::MHz50 ? "50MHz" : "80MHz") << '\n';
    out << "Speicher: " << identity.Sample_Anzahl / 1000 << "kB\n";
    out << "Samples: " << identity.Sample_Anzahl << '\n';
    out << "Hardware: " << identity.HW_Version << '\n';
    out << "Firmware: " << identity.SW_Version << '\n';
    return 0;
}

int capture(const CliArguments& arguments, QTextStream& out)
{
    arguments.allowOnly({portOption, baudOption, timeoutOption, QStringLiteral("--trigger"),
                         QStringLiteral("--sampletime"), QStringLiteral("--pretrigger"), outputOption,
                         QStringLiteral("--count"), channelsOption});
    const CaptureSetup setup = captureSetupOf(arguments);
    const QString output = arguments.text(outputOption);
    const CaptureFileFormat format = outputFormatOf(output);
    const int count = arguments.number(QStringLiteral("--count"), 1, 100000, 1);

    ModuleConversation module(choosePort(arguments), timeoutOf(arguments));
    module.showProgress(::isatty(STDERR_FILENO) == 1);
    module.identify();
    requireOfferedSampleTime(module.session().identity(), setup);
    const ProfileData profile = profileOf(setup, arguments);

    module.capture(setup, count, [&](int number, const Capture& captured) {
        const QString path = count == 1 ? output : numberedPath(output, number);
        saveCapturedFile(path, format, profile, captured);
        out << path << '\n';
        out.flush();
    });
    return 0;
}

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
                         QStringLiteral("--from"), QStringLiteral("--memory"), QStringLiteral("--clock")});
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

int decode(const CliArguments& arguments, QTextStream& out)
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

int exportFile(const CliArguments& arguments)
{
    const QStringList words = arguments.positional();
    if (words.size() != 1)
        throw UsageError(QStringLiteral("Aufruf: quennix-cli export DATEI.qnd -o AUSGABE"));
    arguments.allowOnly({outputOption, channelsOption, QStringLiteral("--memory"), QStringLiteral("--clock")});
    const QString output = arguments.text(outputOption);
    const CaptureFileFormat format = outputFormatOf(output);
    LoadedCapture loaded = loadCaptureForCommand(words[0], arguments);
    applyChannelChoice(loaded.profile, arguments);
    writeCaptureFile(output, format, loaded.profile, loaded.capture, loaded.view);
    return 0;
}

}  // namespace

QString usageText()
{
    return QStringLiteral(
        "Aufruf:\n"
        "  quennix-cli identify [--port N|PFAD] [--baud B] [--timeout S]\n"
        "  quennix-cli capture --trigger MUSTER --sampletime CODE --pretrigger CODE -o AUSGABE\n"
        "              [--channels 0,1,2] [--count N] [--port N|PFAD] [--baud B] [--timeout S]\n"
        "  quennix-cli export DATEI.qnd -o AUSGABE [--channels 0,1,2] [DATEI-OPTIONEN]\n"
        "  quennix-cli decode spi DATEI.qnd --sck N --mosi N --miso N --from T|M1|M2 [DATEI-OPTIONEN]\n"
        "  quennix-cli decode spi DATEI.qnd [--sck N] [--mosi N] [--miso N] [--cs N] [--mode 0|1|2|3]\n"
        "              [--lsb-first] [DATEI-OPTIONEN]\n"
        "  quennix-cli decode uart DATEI.qnd [--rx N] [--baud B] [--bits 5-9] [--parity none|even|odd]\n"
        "              [--stop 1|2] [--inverted] [DATEI-OPTIONEN]\n"
        "  quennix-cli decode i2c DATEI.qnd [--scl N] [--sda N] [DATEI-OPTIONEN]\n"
        "  quennix-cli check DATEI|HISTORIE#N --rules REGELN.json [--reference DATEI|HISTORIE#N] [--json]\n"
        "              [DATEI-OPTIONEN]\n"
        "  quennix-cli monitor --trigger MUSTER --sampletime CODE --pretrigger CODE [--rules REGELN.json]\n"
        "              [--history H.sqlite] [--log LOG.jsonl] [--decode SETUP] [--reference DATEI|HISTORIE#N]\n"
        "              [--duration 8h | --captures N] [--channels 0,1,2] [--port N|PFAD] [--baud B] [--timeout S]\n"
        "DATEI-OPTIONEN: [--memory 4k|8k|16k|32k] [--clock 50|80]\n"
        "AUSGABE: .qnd, .vcd, .sr oder .csv, nach der Endung.\n"
        "MUSTER: 8 Zeichen H, L oder X, Kanal 7 zuerst. Ohne --port gilt Quennix.ini im Arbeitsordner.\n");
}

int runCommand(const QStringList& argumentList, QTextStream& out)
{
    const CliArguments arguments =
        CliArguments::parse(argumentList, {QStringLiteral("--lsb-first"), QStringLiteral("--inverted"), QStringLiteral("--json")});
    const QString command = arguments.command();
    if (command == QLatin1String("identify") || command == QLatin1String("capture")) {
        if (!arguments.positional().isEmpty())
            throw UsageError(QStringLiteral("Unerwartet: %1").arg(arguments.positional().join(u' ')));
        return command == QLatin1String("identify") ? identify(arguments, out)
                                                    : capture(arguments, out);
    }
    if (command == QLatin1String("decode"))
        return decode(arguments, out);
    if (command == QLatin1String("export"))
        return exportFile(arguments);
    if (command == QLatin1String("check"))
        return checkCapture(arguments, out);
    if (command == QLatin1String("monitor"))
        return monitorCaptures(arguments, out);
    throw UsageError(command.isEmpty() ? QStringLiteral("Kein Befehl angegeben.")
                                       : QStringLiteral("Unbekannter Befehl \"%1\".").arg(command));
}
