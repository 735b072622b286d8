/*
 * Takes the command line from its words to the exit status of one command. The line is parsed with
 * the flags of all commands together, the command is looked up in the table, and requests for help
 * are answered before the command runs. A UsageError passing through is given the usage text of
 * the command it concerns and thrown on, so that the caller can show both. The help texts are put
 * together from the same table.
 */
#include "cli/Commands.h"

#include "cli/CliArguments.h"
#include "cli/CommandTable.h"
#include "cli/HelpText.h"

#include <QTextStream>

#include <algorithm>

namespace {

/// The options of all commands that take no value, one a line in alphabetical order.
const QSet<QString> flagOptions{
    QStringLiteral("--all"),       QStringLiteral("--help"),    QStringLiteral("--inverted"), QStringLiteral("--json"),
    QStringLiteral("--lsb-first"), QStringLiteral("--version"), QStringLiteral("-h"),
};

bool asksForHelp(const CliArguments& arguments)
{
    return arguments.has(QStringLiteral("--help")) || arguments.has(QStringLiteral("-h"));
}

/// The command line read; a line that cannot be read names the usage of the
/// command it starts with.
CliArguments parsedArguments(const QStringList& argumentList)
{
    try {
        return CliArguments::parse(argumentList, flagOptions);
    } catch (UsageError& error) {
        // Parsing has failed, so there is no command() to ask and the first word stands in for it.
        // value(0) gives an empty string for an empty list instead of failing. If the line starts
        // with an option, the usage stays empty.
        if (const CliCommand* command = findCliCommand(argumentList.value(0)))
            error.usage = commandHelp(*command);
        // Throws on the same object, which was caught by reference, so the usage set above travels
        // with it.
        throw;
    }
}

}  // namespace

QString usageText()
{
    QString text = usageLines({QStringLiteral("BEFEHL [OPTIONEN]"), QStringLiteral("BEFEHL --help"),
                               QStringLiteral("--version")})
                   + helpParagraph(QStringLiteral(
                       "Spricht ohne Fenster mit dem AVR-Quennix-Modul (oder dem virtuellen Modul), auf derselben "
                       "Sitzung wie das Fenster, und liest seine Aufzeichnungsdateien, auch die anderer Werkzeuge "
                       "(.vcd, .sr, .csv, importiert; --channels 0,clk,… wählt bis zu acht ihrer Kanäle, bei "
                       "export heißt die Option --file-channels)."))
                   + QStringLiteral("Befehle:\n");
    const QList<CliCommand>& commands = cliCommands();
    // The longest name sets the column: with a longest name of 8 characters each name is filled up
    // to 10, so the summaries line up. The result of max_element is dereferenced at once, which
    // requires a table with at least one command.
    const qsizetype width
        = std::max_element(commands.begin(), commands.end(), [](const CliCommand& a, const CliCommand& b) {
              return a.name.size() < b.name.size();
          })->name.size();
    for (const CliCommand& command : commands)
        text += QStringLiteral("  ") + command.name.leftJustified(width + 2) + command.summary + u'\n';
    return text + u'\n' + optionsHeading()
           + optionHelp(QStringLiteral("-h, --help"),
                        QStringLiteral("zeigt diese Übersicht; nach einem Befehl seine Hilfe"))
           + optionHelp(QStringLiteral("--version"), QStringLiteral("zeigt die Version")) + u'\n'
           + helpParagraph(
               QStringLiteral("Rückgabewert: 0, wenn der Befehl gelang; 1, wenn er fehlschlug (das Modul, eine "
                              "Datei); 2 für einen Aufruf, der nicht zu gebrauchen ist. Meldungen gehen "
                              "auf die Standardfehlerausgabe."));
}

QString commandHelp(const CliCommand& command)
{
    return command.usage() + optionHelp(QStringLiteral("-h, --help"), QStringLiteral("zeigt diese Hilfe"));
}

int runCommand(const QStringList& argumentList, QTextStream& out)
{
    const CliArguments arguments = parsedArguments(argumentList);
    const QString name = arguments.command();
    if (name.isEmpty()) {
        // Help is looked at before the version, so "--help --version" prints the overview.
        if (asksForHelp(arguments)) {
            out << usageText();
            return 0;
        }
        if (arguments.has(QStringLiteral("--version"))) {
            // Refuses further options beside --version. This branch is reached only without a
            // command; after one, --version is left to that command's own check.
            arguments.allowOnly({QStringLiteral("--version")});
            out << "quennix-cli " << QUENNIX_VERSION << '\n';
            return 0;
        }
        throw UsageError(QStringLiteral("Kein Befehl angegeben."));
    }
    const CliCommand* command = findCliCommand(name);
    if (!command)
        throw UsageError(QStringLiteral("Unbekannter Befehl \"%1\".").arg(name));
    // Answered before run(), so that help works although required options or words are absent.
    if (asksForHelp(arguments)) {
        out << commandHelp(*command);
        return 0;
    }
    try {
        return command->run(arguments, out);
    } catch (UsageError& error) {
        // A usage text that is already set is kept; commands need only throw the message.
        if (error.usage.isEmpty())
            error.usage = commandHelp(*command);
        throw;
    }
}
