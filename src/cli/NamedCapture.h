#pragma once

#include "core/Capture.h"
#include "history/HistoryEntry.h"

#include <QString>

#include <optional>

class CliArguments;

/// A capture named on the command line: a capture file (read as
/// loadCaptureForCommand reads it, with --memory/--clock) or "H.sqlite#N",
/// capture N of a history.
struct NamedCapture {
    Capture capture;
    /// The history's reference capture, when the capture came from a history
    /// that has one (and it is not the capture itself).
    std::optional<Capture> historyReference;
};

/// Throws UsageError for bad options, CommandFailure when the capture cannot be read.
NamedCapture loadNamedCapture(const QString& name, const CliArguments& arguments);
