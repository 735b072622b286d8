#pragma once

#include "files/ImportedCapture.h"

class QIODevice;

/// Imports digital channels from comma-separated values, in two layouts:
///
/// - our CSV export: ";" comment lines (with "Samplezeit: N ps" and
///   "Triggersample: N"), the header `Sample,Zeit_s,<names>`, one line per
///   sample with its index; read back exactly, sample by sample.
/// - a time series as logic analysers' software exports it:
///   `Time [s],<names>`, one line per change, the time in seconds (negative
///   before the trigger, plain or with exponent). The samples lie on the grid
///   of the times at which the chosen channels change, from the first line to
///   the last (which is the last sample); times with more digits than
///   picoseconds are rounded to them and may lie 1 ps beside the grid. Time 0
///   within the file is the trigger.
///
/// Levels are 0 and 1; X (no data) reads as 0. `device` is open for reading
/// and seekable: it is read twice.
ImportResult importCsv(QIODevice& device, const ImportOptions& options = {});

/// The channels of a CSV file, from its header.
ImportChannels csvChannels(QIODevice& device);
