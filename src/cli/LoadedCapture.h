#pragma once

#include "core/Capture.h"
#include "core/ModuleIdentity.h"
#include "files/ProfileFile.h"
#include "view/ViewState.h"

#include <QSet>
#include <QString>

class CliArguments;

/// A capture file read as the window's "Laden" reads it, for a command that
/// needs no module. A file does not say which module made it: the memory size
/// follows from its number of sample lines (`--memory 4k|8k|16k|32k`
/// overrides), the clock is `--clock 50|80` (80 when not given).
struct LoadedCapture {
    Capture capture;  ///< with the set-up and sample period its profile names
    ViewState view;   ///< the view numbers the file holds
    ProfileData profile;
    ModuleClock clock = ModuleClock::MHz80;  ///< the clock of `--clock`, under which a *.qnd file is read
};

/// The options that say what a file does not: --memory and --clock.
QSet<QString> captureFileOptions();
/// Their lines in a usage text.
QString captureFileOptionsHelp();

/// The option that chooses the file channels of an imported file, for the
/// commands that have no other use for `--channels`.
inline const QString importChannelsOption = QStringLiteral("--channels");

/// Reads the capture file at `path`. A file of another tool (.vcd, .sr, .csv)
/// is imported as the window's "Importieren" does: its own length and sample
/// period, the channels with a name shown under it; `channelsOption` ("0,3,clk":
/// indexes from 0 or names of the file's channels) chooses up to eight of
/// them (default the first eight); its notes go to standard error. Throws
/// UsageError for bad options, CommandFailure when the file cannot be read.
LoadedCapture loadCaptureForCommand(const QString& path, const CliArguments& arguments,
                                    const QString& channelsOption = importChannelsOption);
