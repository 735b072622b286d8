#pragma once

#include <QString>

class CliArguments;
class QTextStream;

/// `measure FILE.qnd [--channels 0,3] [--from M --to M | --range A:B]
/// [--glitch-width N] [--json]`: the measurement table of the window
/// "Messungen" as CSV or JSON, over the whole capture unless a range is given.
/// Throws UsageError or CommandFailure.
int measureCommand(const CliArguments& arguments, QTextStream& out);
QString measureUsage();

/// `trend HISTORY.sqlite --channel N --metric NAME [--glitch-width N] [--json]`:
/// one row per capture of the history (number, arrival time, the metric's
/// value), the history opened for reading only. Throws UsageError or CommandFailure.
int trendCommand(const CliArguments& arguments, QTextStream& out);
QString trendUsage();
