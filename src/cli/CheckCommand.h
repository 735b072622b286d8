#pragma once

#include <QString>

class CliArguments;
class QTextStream;

/// `check FILE|H.sqlite#N --rules R.json [--reference FILE|H.sqlite#N]
/// [--json] [--memory/--clock]`: judges a stored capture by the rules. Prints
/// the reason of every hit (with --json every result as one JSON object) and
/// returns 0 when no rule that fails the check hit, 1 when one did, 2 when
/// the rules, the capture or the reference cannot be read.
int checkCapture(const CliArguments& arguments, QTextStream& out);
QString checkUsage();
