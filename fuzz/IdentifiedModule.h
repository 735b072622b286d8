#pragma once

#include "core/CaptureState.h"
#include "files/ProfileFile.h"

#include <cstdint>

/// The state of a program that has identified a module, and the entry counts
/// of its lists, as the fuzz targets start from.
struct IdentifiedModule {
    CaptureState state;
    ProfileListSizes sizes;
};

/// `choice` picks one of nine programs: one before any identification, or one
/// that identified the 50 or the 80 MHz module with 4k, 8k, 16k or 32k of memory
/// (through the identification reply the virtual module sends).
IdentifiedModule identifiedModule(uint8_t choice);
