#pragma once

#include "core/CaptureState.h"
#include "core/ModuleIdentity.h"
#include "files/ProfileFile.h"

#include <cstdint>

/// The session's state after it has identified a module, what it tells of the
/// module (its clock's time base) and the entry counts of the window's lists,
/// as the fuzz targets start from.
struct IdentifiedModule {
    CaptureState state;
    ModuleIdentity identity;
    ProfileListSizes sizes;
    /// The state's capture without its buffer, for a load that makes a buffer of its own.
    Capture unfilledCapture;
};

/// `choice` picks one of nine programs: one before any identification, or one
/// that identified the 50 or the 80 MHz module with 4k, 8k, 16k or 32k of memory
/// (through the identification reply the virtual module sends).
const IdentifiedModule& identifiedModule(uint8_t choice);
