#pragma once

#include "core/Capture.h"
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
};

/// The options that say what a file does not: --memory and --clock.
QSet<QString> captureFileOptions();
/// Their lines in a usage text.
QString captureFileOptionsHelp();

/// Throws UsageError for bad options, CommandFailure when the file cannot be read.
LoadedCapture loadCaptureForCommand(const QString& path, const CliArguments& arguments);
