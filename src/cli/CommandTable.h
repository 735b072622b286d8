#pragma once

#include <QList>
#include <QString>

class CliArguments;
class QTextStream;

/// One command of quennix-cli: what `quennix-cli NAME …` runs. Each command
/// lives in a file of its own (IdentifyCommand.cpp) and has one line in
/// CommandTable.inc.
struct CliCommand {
    QString name;        ///< as typed: "identify"
    QString summary;     ///< one line for the overview of all commands
    QString (*usage)();  ///< the command's usage text
    /// Runs the command, writes its result to `out` and returns the exit
    /// status; throws UsageError or CommandFailure.
    int (*run)(const CliArguments& arguments, QTextStream& out);
};

/// Every command, in alphabetical order.
const QList<CliCommand>& cliCommands();

/// The command called `name`; nullptr when there is none.
const CliCommand* findCliCommand(const QString& name);
