#include "cli/Commands.h"

#include "cli/CliArguments.h"
#include "cli/CommandTable.h"

QString usageText()
{
    QString text = QStringLiteral("Aufruf:\n");
    for (const CliCommand& command : cliCommands())
        text += command.usage();
    return text
           + QStringLiteral("DATEI: .qnd, oder .vcd, .sr, .csv eines anderen Programms (importiert).\n"
                            "DATEI-OPTIONEN: [--memory 4k|8k|16k|32k] [--clock 50|80] für .qnd;\n"
                            "  [--channels 0,clk,…] wählt bis zu acht Kanäle einer importierten Datei\n"
                            "  (Nummern ab 0 oder Namen; bei export heißt die Option --file-channels).\n"
                            "AUSGABE: .qnd, .vcd, .sr oder .csv, nach der Endung.\n"
                            "MUSTER: 8 Zeichen H, L oder X, Kanal 7 zuerst. Ohne --port gilt Quennix.ini im "
                            "Arbeitsordner.\n");
}

int runCommand(const QStringList& argumentList, QTextStream& out)
{
    const CliArguments arguments =
        CliArguments::parse(argumentList, {QStringLiteral("--lsb-first"), QStringLiteral("--inverted"), QStringLiteral("--json")});
    const QString command = arguments.command();
    if (const CliCommand* found = findCliCommand(command))
        return found->run(arguments, out);
    throw UsageError(command.isEmpty() ? QStringLiteral("Kein Befehl angegeben.")
                                       : QStringLiteral("Unbekannter Befehl \"%1\".").arg(command));
}
