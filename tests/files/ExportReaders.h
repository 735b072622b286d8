#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

/// How a program run by a test ended.
struct ToolRun {
    bool started = false;
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

/// Runs `program` (found in PATH) with `arguments` and waits for it to end.
ToolRun runTool(const QString& program, const QStringList& arguments);

/// What sigrok-cli read from a file.
struct SigrokRead {
    ToolRun show;  ///< the run with --show
    ToolRun bits;  ///< the run with -O bits
    long long sampleRate = 0;
    long long sampleCount = 0;
    QStringList channels;      ///< the logic channels' names, in order
    QList<QByteArray> levels;  ///< per channel one digit 0 or 1 per sample
};

/// Reads `path` with sigrok-cli's input `inputFormat` ("vcd:downsample=125",
/// "csv:…", or empty for a sigrok session): its sample rate, sample count and
/// channels (--show), and the levels of every channel (-O bits).
SigrokRead readWithSigrok(const QString& path, const QString& inputFormat);

/// How what sigrok-cli read differs from a capture at `sampleRate` of the
/// channels `names` with `levels` (one text of 0 and 1 per channel): a failed
/// run, another rate, sample count or channel, or the first sample whose level
/// differs ("channel 2, sample 517: 1 instead of 0"). Empty when it is the same.
QString sigrokDifference(const SigrokRead& read, long long sampleRate, const QStringList& names,
                         const QList<QByteArray>& levels);

/// The names of the programs the export tests check with, which
/// scripts/install-deps.sh installs; the tests fail without them.
QStringList missingReaders();
