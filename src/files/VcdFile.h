#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <vector>

struct ExportCapture;

/// The time unit of a VCD file: the longest of 1, 10 or 100 s, ms, us, ns or
/// ps of which one sample period is a whole number.
struct VcdTimescale {
    QByteArray text;             ///< as $timescale writes it: "100 ps"
    int64_t ticksPerSample = 0;  ///< sample period in these units: 12,5 ns gives 125
};

VcdTimescale vcdTimescale(int64_t samplePeriodPs);

/// The names of the channels in a VCD file: each blank (any white space)
/// becomes "_", and a name that is already taken gets "_2", "_3" … appended.
std::vector<QByteArray> vcdNames(const ExportCapture& capture);

/// A canonical value change dump (VCD) of the capture, for GTKWave, sigrok and
/// other waveform viewers: a header with the export time `written`, the
/// program, a comment with trigger sample, pretrigger and module, one with
/// the sample period ("Samplezeit: 12500 ps", which our import reads), the
/// timescale and one 1-bit wire per channel in one module scope; then #0 with
/// every initial value in $dumpvars, then one line per change under the time
/// of its sample, and a last time at the end of the last sample. UTF-8, LF
/// line ends.
QByteArray vcdFile(const ExportCapture& capture, const QDateTime& written);
