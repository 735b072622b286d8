#pragma once

#include <QStringList>

class QTextStream;
struct CliCommand;

/// Runs the command of `arguments` (the command line without the program's
/// name), writes its result to `out` and returns the exit status: `--help`
/// or `-h` prints the command's help instead, `--version` alone the
/// program's version. Throws UsageError (with the usage text of the command
/// it concerns) or CommandFailure.
int runCommand(const QStringList& arguments, QTextStream& out);

/// The overview: how the program is called and its commands, each with its summary.
QString usageText();

/// The usage text of `command` with the line of --help.
QString commandHelp(const CliCommand& command);
