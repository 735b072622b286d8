#pragma once

#include "ExportCases.h"

#include "files/CaptureExport.h"
#include "files/ImportedCapture.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

/// The columns "clock" (int, MHz), "memory" (QByteArray, "4k" … "32k") and
/// "sampleTimeCode" (int) of a `_data()` function: both modules' captures of
/// every memory size at their fastest, slowest and two sample times between.
void addRoundTripRows();

/// The capture of a round-trip row, all eight channels shown, its pretrigger
/// varying with the sample time.
ModuleCapture roundTripCapture(int clockMHz, const QByteArray& memory, int sampleTimeCode);

/// `capture` exported as `format` into `folder` through the menu's call; the file's path.
QString exportedFile(const ModuleCapture& capture, CaptureFileFormat format, const QString& folder);

/// How an import of `capture`'s export differs from it: an error, another
/// sample count, period or trigger, other channel names than `names`, or
/// the first sample that differs. Empty when it is the same.
QString roundTripDifference(const ImportResult& result, const ModuleCapture& capture, const QStringList& names);

/// The levels of channel `channel` (0 … 7) of `capture`, a digit 0 or 1 per sample.
QByteArray levelsOf(const Capture& capture, int channel);

/// The levels of channels 0 … count − 1 of `capture`.
QList<QByteArray> channelLevels(const Capture& capture, int count);

/// The positions of `names` in `fileChannels` (for ImportOptions::channels);
/// −1 for a name the file does not have.
std::vector<int> channelsNamed(const QStringList& fileChannels, const QStringList& names);

/// `result`'s error, or "imported" when it has a capture (for QCOMPARE of messages).
QString outcome(const ImportResult& result);

/// A session of sigrok-cli's `device` ("demo", "demo:logic_channels=16") in
/// `folder` ("demo.sr"): the `channels` ("D0,D3"; empty for all, the analog
/// ones too), `samples` samples at `sampleRate` ("1m", "12500000"); its path.
/// Stops the test program when sigrok-cli fails.
QString demoSession(const QString& folder, const QString& device, const QString& channels, int samples,
                    const QString& sampleRate);

/// What `sigrok-cli -i FILE -O bits` prints of a file's logic channels.
struct SigrokBits {
    long long sampleRate = 0;
    QStringList names;         ///< the logic channels printed, in order
    QList<QByteArray> levels;  ///< per channel a digit 0 or 1 per sample
    QString error;             ///< sigrok-cli's complaint when it failed
};

SigrokBits sigrokBits(const QString& path);

/// Whether the simulators the VCD import is checked with are installed; the
/// names of those missing.
QStringList missingSimulators();
