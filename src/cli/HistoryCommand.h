#pragma once

#include <QString>

#include <memory>

class CliArguments;
class HistoryStore;
class QTextStream;
struct Capture;

/// `history FILE.sqlite list [--json]` and `history FILE.sqlite export N -o
/// OUT`: the list of a history's captures (HistoryFormat), and one capture of
/// it written as a capture file or an export. Throws UsageError or CommandFailure.
int historyCommand(const CliArguments& arguments, QTextStream& out);
QString historyUsage();

/// `compare A B [--json] [--memory …] [--clock …]`: how capture B differs from
/// capture A (the reference), each a capture file or "FILE.sqlite#N", as
/// CSV or JSON of the differing ranges. Returns 0 when they are equal, 1 when
/// they differ and 2 (the reason on standard error) when an input cannot be
/// read or the two cannot be compared; throws UsageError for a bad command line.
int compareCommand(const CliArguments& arguments, QTextStream& out);
QString compareUsage();

/// The history `capture --history FILE` appends to, opened for writing (made
/// when missing); nothing without the option. Throws CommandFailure.
std::unique_ptr<HistoryStore> historyForCapture(const CliArguments& arguments);
/// Appends a capture to the history of `capture --history`, if there is one.
/// Throws CommandFailure when it cannot be stored.
void appendToHistory(HistoryStore* history, const Capture& capture);
