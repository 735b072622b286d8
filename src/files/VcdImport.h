#pragma once

#include "files/ImportedCapture.h"

class QIODevice;

/// Imports a value change dump as simulators (Icarus Verilog, Verilator),
/// sigrok, GTKWave and logic analysers' software write it.
///
/// Every 1-bit variable is a channel and every bit of a vector one more
/// ("data[3]"), named with their scopes joined by "." (without the one scope
/// all of them share); real and string variables are left out. The samples lie
/// on the grid of the change times of the chosen channels, from the first
/// timestamp on: the greatest common divisor of their distances, or the sample
/// period a comment names ("Samplezeit: 12500 ps" from our export, "at 1 MHz"
/// from sigrok) when the changes lie on it. The last timestamp is the last
/// sample, or, when no change follows it, the end of the last sample (as our
/// export, sigrok and simulators at $finish write it). x and z read as 0. The trigger is the "Triggersample N" of a
/// comment.
///
/// `device` is open for reading and seekable: it is read twice, once for the
/// grid and once for the samples, so that a large file never lies in memory.
ImportResult importVcd(QIODevice& device, const ImportOptions& options = {});

/// The channels of a value change dump, from its declarations alone.
ImportChannels vcdChannels(QIODevice& device);
