#pragma once

#include "core/Capture.h"

#include <QString>

#include <array>
#include <optional>

/// A capture as a *.qnd file can hold it, or why it cannot. The file knows
/// only the module's sizes (4000, 8000, 16000 or 32000 samples in the
/// module's buffer), so a capture of another length is refused.
struct ModuleFileFit {
    /// The capture with a module's buffer: unchanged for a module's capture;
    /// an imported one of a module's length gets that module's buffer size,
    /// its samples zero-padded to the buffer.
    std::optional<Capture> capture;
    /// For an imported capture, the sample-time list index to write: the one
    /// whose period is the capture's, since the file keeps the period only as
    /// that index. Nothing for a module's capture, which writes the list's.
    std::optional<int> sampleTimeIndex;
    /// In German, naming the number that does not fit; empty when it fits.
    QString refusal;
};

/// Whether `capture` fits a *.qnd file, and as what, for a module whose
/// sample-time code i (the list index i) stands for `periodNs[i]` ns (0 where
/// no sample time has the code). A capture before any identification (no
/// samples) fits as it is.
ModuleFileFit moduleFileFit(const Capture& capture, const std::array<double, 16>& periodNs);
