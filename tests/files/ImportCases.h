#pragma once

#include "ExportCases.h"

#include "files/CaptureExport.h"
#include "files/ImportedCapture.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

/// A capture for the round trips through our exports.
struct RoundTripRow {
    QByteArray name;  ///< "32k, 80 MHz, 12,5 ns"
    int clockMHz;
    QByteArray memory;  ///< "4k" … "32k"
    int sampleTimeCode;
};

/// Both modules' captures of every memory size at their fastest, slowest and
/// two sample times between.
QList<RoundTripRow> roundTripRows();

/// The capture of a round-trip row, all eight channels shown, its pretrigger
/// varying with the sample time.
ModuleCapture roundTripCapture(int clockMHz, const QByteArray& memory, int sampleTimeCode);

/// `capture` exported as `format` into `folder` through the menu's call; the file's path.
QString exportedFile(const ModuleCapture& capture, CaptureFileFormat format, const QString& folder);

/// How the import of the `format` export (in `folder`) of a round-trip row's
/// capture differs from it: an error, another sample count, period or
/// trigger, other channel names (the VCD's without blanks), another memory
/// text than `source`, a note, or the first sample that differs. Empty when
/// it is the same.
QString roundTripDifference(CaptureFileFormat format, const ModuleCapture& capture, const QString& folder,
                            const QString& source);

/// How the import of the `format` export of an export case (whose shown
/// channels become channels 0, 1 …) differs from the levels, names, period
/// (of `sampleRate`) and trigger of the capture. Empty when it is the same.
QString shownChannelsDifference(CaptureFileFormat format, const ModuleCapture& capture, qint64 sampleRate,
                                const QString& folder);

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
