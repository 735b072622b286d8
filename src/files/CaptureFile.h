#pragma once

#include "files/ProfileFile.h"

#include <QString>

#include <cstddef>

class QIODevice;
struct Capture;
struct ModuleIdentity;
struct ViewState;

/// A capture file (*.qnd): the profile block (lines 1 to 27), the six view
/// numbers Trigger_Pos, Marker1_Pos, Marker2_Pos, Zoom, Daten_Offset and
/// Anzeige_Pos (lines 28 to 33), then one sample byte per line from buffer
/// index 0 on.
///
/// The file holds Puffer_Groesse sample lines (fewer when the buffer is
/// shorter). A 32000-sample capture does not fit in Puffer_Groesse bytes, so
/// the file holds the whole buffer of 32768 bytes instead,
/// and a 32768-byte buffer is read back.
namespace capture_file {

/// Lines before the first sample line.
constexpr int headerLines = profileItemCount + 6;
/// A 32000-sample capture: its samples do not fit in Puffer_Groesse bytes.
bool holdsTwoHalves(const Capture& capture);
/// The most sample lines a file holds and a load reads, for the identified module.
std::size_t sampleLineCount(const Capture& capture);

}  // namespace capture_file

/// Reads a capture file from `device` (open for reading) into `capture` (whose
/// sizes are the identified module's) and the view numbers into `view`, and
/// returns the profile read on top of `current`, for the caller to apply.
///
/// - The profile block is read as in `Load_Profildaten`. When it stops early,
///   reading goes on at line 28, so the view numbers are still found.
/// - A view number that is missing, no number or outside 16 bits leaves its
///   variable as it was; so does a Zoom below 1.
/// - Sample_Daten becomes a buffer of Puffer_Groesse + 1 zero bytes (32768
///   for 32000 samples), and at most `sampleLineCount` sample lines are read into
///   it; a line that is missing, no number or outside 0 … 255 leaves its byte 0.
///
/// The flags are left to the caller, which applies the profile with Flag_Daten
/// false and then sets Flag_Anzeige and Flag_Daten.
ProfileRead readCapture(QIODevice& device, const ProfileListSizes& sizes, const ProfileData& current, Capture& capture,
                        ViewState& view);

/// Saves a capture file; the file at `path` is replaced only when it was
/// written whole. False when it could not be written.
bool saveCaptureFile(const QString& path, const ProfileData& profile, const Capture& capture, const ViewState& view);

/// Loads a capture file as `readCapture` does. A file that cannot be opened
/// reads as an empty one: profile and view numbers unchanged, buffer all zero.
ProfileRead loadCaptureFile(const QString& path, const ProfileListSizes& sizes, const ProfileData& current,
                            Capture& capture, ViewState& view);

/// Gives a loaded capture the set-up its profile names: the trigger pattern
/// and mask of its trigger lists, its pretrigger and its sample time with the
/// period that sample time has under `module`'s time base.
void stampProfileSetup(Capture& capture, const ProfileData& profile, const ModuleIdentity& module);
