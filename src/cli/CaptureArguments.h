#pragma once

#include "core/ModuleIdentity.h"
#include "files/CaptureExport.h"
#include "files/ProfileFile.h"
#include "session/CaptureSetup.h"

#include <QString>

class CliArguments;
struct Capture;

/// The frame's set-up of `--trigger MUSTER --pretrigger CODE` (MUSTER: 8
/// characters H, L or X, channel 7 first); the sample time is the
/// identified module's choice (SampleTimeChoice). Throws UsageError.
CaptureSetup captureSetupOf(const CliArguments& arguments);

/// The profile the window has after start-up with the set-up's entries and
/// the channels of `--channels`: what a capture file made by a command stores.
ProfileData profileOf(const CaptureSetup& setup, const CliArguments& arguments);

/// Writes a capture just made by `module` as the window saves it after the
/// capture (its view reset as a start resets it); throws CommandFailure.
void saveCapturedFile(const QString& path, CaptureFileFormat format, const ProfileData& profile,
                      const Capture& captured, const ModuleIdentity& module);
