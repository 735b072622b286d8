#pragma once

#include "core/Capture.h"
#include "files/ProfileFile.h"
#include "view/TraceSegments.h"
#include "view/ViewState.h"

#include <cstddef>
#include <cstdint>
#include <optional>

/// A capture file as "Datei" -> "Laden" takes it: the capture with the set-up
/// its profile names, the view numbers and the profile, the view flags set as
/// after the load.
struct LoadedFile {
    Capture capture;
    ViewState view;
    ProfileRead read;

    /// The channels the file's profile shows.
    ChannelSelection shownChannels() const;
};

/// Loads the capture file of an input laid out as the capture targets lay it
/// out: byte 0 picks the identified module (IdentifiedModule.h), the next
/// `choiceBytes` bytes are the target's own choices, the rest is the file.
/// Nothing for an input too short to hold the choices. Stops the run when the
/// profile has more than 27 items, the zoom is below 1 or the buffer is not the
/// cleared buffer's size.
std::optional<LoadedFile> loadInputFile(const uint8_t* data, size_t size, size_t choiceBytes = 0);
