#pragma once

class CliArguments;
class QTextStream;

/// `measure FILE.qnd [--channels 0,3] [--from M --to M | --range A:B]
/// [--glitch-width N] [--json]`: the measurement table of the window
/// "Messungen" as CSV or JSON, over the whole capture unless a range is given.
/// Throws UsageError or CommandFailure.
int measureCommand(const CliArguments& arguments, QTextStream& out);
