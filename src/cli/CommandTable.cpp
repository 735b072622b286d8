#include "cli/CommandTable.h"

#include <algorithm>

// The functions the table names, declared from the table itself so that a new
// command adds one line there and nothing here.
#define QUENNIX_CLI_COMMAND(name, usage, run, summary)                                                                 \
    QString usage();                                                                                                   \
    int run(const CliArguments&, QTextStream&);
#include "cli/CommandTable.inc"
#undef QUENNIX_CLI_COMMAND

const QList<CliCommand>& cliCommands()
{
#define QUENNIX_CLI_COMMAND(name, usage, run, summary)                                                                 \
    CliCommand{QStringLiteral(name), QStringLiteral(summary), usage, run},
    static const QList<CliCommand> commands{
#include "cli/CommandTable.inc"
    };
#undef QUENNIX_CLI_COMMAND
    return commands;
}

const CliCommand* findCliCommand(const QString& name)
{
    const QList<CliCommand>& commands = cliCommands();
    const auto found = std::find_if(commands.begin(), commands.end(),
                                    [&name](const CliCommand& command) { return command.name == name; });
    return found == commands.end() ? nullptr : &*found;
}
