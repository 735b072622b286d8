// quennix-cli help: the overview, or the usage of one command or of all.
#include "cli/CliArguments.h"
#include "cli/CommandTable.h"
#include "cli/Commands.h"
#include "cli/HelpText.h"

#include <QTextStream>

// The flag --all is also listed in flagOptions in Commands.cpp; without that entry the parser
// would demand a value for it.
QString helpUsage()
{
    return usageLines({QStringLiteral("help [BEFEHL]"), QStringLiteral("help --all")})
           + helpParagraph(QStringLiteral("Zeigt die Übersicht der Befehle oder die Hilfe zu einem Befehl, wie "
                                          "\"quennix-cli BEFEHL --help\"."))
           + optionsHeading()
           + optionHelp(QStringLiteral("--all"), QStringLiteral("die Übersicht und danach die Hilfe jedes Befehls"));
}

int runHelp(const CliArguments& arguments, QTextStream& out)
{
    arguments.allowOnly({QStringLiteral("--all")});
    const QStringList words = arguments.positional();
    if (arguments.has(QStringLiteral("--all"))) {
        // Naming a command together with --all is refused, since the list already contains it.
        arguments.refusePositional();
        out << usageText();
        // The blank line goes before each command's help, which separates the first one from the
        // overview too.
        for (const CliCommand& command : cliCommands())
            out << u'\n' << commandHelp(command);
        return 0;
    }
    if (words.isEmpty()) {
        out << usageText();
        return 0;
    }
    // Only the surplus is named: "help check decode" complains about "decode". The test stands
    // before the lookup, so surplus words are reported even when the first is unknown.
    if (words.size() > 1)
        throw UsageError(QStringLiteral("Unerwartet: %1").arg(words.mid(1).join(u' ')));
    const CliCommand* command = findCliCommand(words.first());
    if (!command)
        throw UsageError(QStringLiteral("Unbekannter Befehl \"%1\".").arg(words.first()));
    out << commandHelp(*command);
    return 0;
}
