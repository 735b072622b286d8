#pragma once

#include <QString>

class CliArguments;
class QTextStream;

/// `monitor --trigger … --sampletime … --pretrigger … [--rules R.json]
/// [--history H.sqlite] [--log LOG.jsonl] [--decode SETUP] [--reference
/// FILE|H.sqlite#N] [--duration 8h | --captures N] [--channels …]
/// [--port/--baud/--timeout]`: auto mode without a window, for hours. Each
/// capture goes into the history, is judged by the rules, their actions are
/// done and the log gets its lines. A module that goes away is waited for and
/// the run goes on; SIGINT/SIGTERM end it as Stop does. Returns 1 when a
/// rule that fails the check hit, else 0; 2 when the run could not begin.
int monitorCaptures(const CliArguments& arguments, QTextStream& out);
QString monitorUsage();
