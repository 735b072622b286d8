#pragma once

#include "files/ImportedCapture.h"
#include "files/ProfileFile.h"

/// `base` with the channels of an imported capture: a channel that a file
/// channel went to is shown under that channel's name, the others are hidden
/// under their default names. The rest of `base` (profile name, lists,
/// triggers) stays.
ProfileData importedProfile(const ImportedCapture& imported, ProfileData base);
