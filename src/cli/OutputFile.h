#pragma once

#include <array>

#include "files/CaptureExport.h"

#include <QString>

class CliArguments;
struct Capture;
struct ViewState;
struct ProfileData;

/// The format of an output file named by `-o`, chosen by its extension
/// (.qnd, .vcd, .sr or .csv). Throws UsageError for another.
CaptureFileFormat outputFormatOf(const QString& path);

/// Throws CommandFailure when nothing could be written to `path`: its folder
/// does not exist or takes no new file (the checked save writes one beside
/// the old file and renames it), the name is a folder, or a file there is
/// write-protected. Asked before the module is, so that a capture is not
/// made for nothing.
void checkOutputWritable(const QString& path);

/// `--channels 3,0,1`: shows exactly these channels in `profile` (exported in
/// ascending order whatever the order given); without the option the profile
/// stays as it is. Throws UsageError for a bad list.
void applyChannelChoice(ProfileData& profile, const CliArguments& arguments);

/// The lines of -o and --channels in a usage text.
QString outputOptionsHelp();

/// Writes the capture as `format` to `path` through the checked save; throws
/// CommandFailure when nothing could be written. A *.qnd file names the sample
/// time by its code, which stands for `periodNs[code]` under the clock the
/// file will be read with.
void writeCaptureFile(const QString& path, CaptureFileFormat format, const ProfileData& profile, const Capture& capture,
                      const ViewState& view, const std::array<double, 16>& periodNs);
