#pragma once

#include <QStringList>

class QTextStream;

/// Runs the command of `arguments` (the command line without the program's
/// name), writes its result to `out` and returns the exit status. Throws
/// UsageError or CommandFailure.
int runCommand(const QStringList& arguments, QTextStream& out);

/// The usage text.
QString usageText();
