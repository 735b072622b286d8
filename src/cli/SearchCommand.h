#pragma once

#include <QString>

class CliArguments;
class QTextStream;

/// `quennix-cli search FILE.qnd|HISTORY.sqlite --decode SETUP --pattern QUERY
/// [--json]`: decodes the capture file, or every capture of the history, with
/// the set-up text SETUP (DecodeSetup.h), searches the words with QUERY
/// (WordQuery) and prints the hits as CSV `capture,sample,time_s,words` or as
/// a JSON array of {capture, sample, time_s, words}. Returns 0 with hits, 1
/// without, 2 after an error (told on standard error). Throws UsageError.
int searchCommand(const CliArguments& arguments, QTextStream& out);
QString searchUsage();
