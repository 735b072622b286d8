/*
 * Overlays an import's channel names on a by-value copy of a profile, hiding each channel whose
 * name is empty.
 */
#include "files/ImportedProfile.h"

ProfileData importedProfile(const ImportedCapture& imported, ProfileData base)
{
    for (int n = 0; n < 8; ++n) {
        const QString& name = imported.channelNames[static_cast<size_t>(n)];
        base.kanalShown[n] = name.isEmpty() ? 0 : 1;
        base.Kanalnamen[n] = name.isEmpty() ? defaultKanalName(n) : name;
    }
    return base;
}
