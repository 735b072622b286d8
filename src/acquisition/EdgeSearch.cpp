#include "acquisition/EdgeSearch.h"

#include "core/Rounding.h"

#include <algorithm>

namespace {

/// The byte at buffer index Daten_Offset + s, where Daten_Offset is the
/// provisional one of the search.
std::optional<uint8_t> searchedByte(const Capture& capture, long long provisionalOffset, long long s)
{
    const long long index = provisionalOffset + s;
    if (index < 0 || index >= static_cast<long long>(capture.Sample_Daten.size()))
        return std::nullopt;
    return capture.Sample_Daten[static_cast<size_t>(index)];
}

/// The first index from s whose sample meets the trigger condition, or the
/// index after the last one read (normally E) when none does. The first
/// sample is read even when s is already at or past E.
long long searchTrigger(const Capture& capture, long long provisionalOffset, long long s, long long E)
{
    const uint8_t pattern = capture.triggerPattern;
    const uint8_t mask = capture.triggerMask;
    bool met = false;
    do {
        // A sample the module did not deliver cannot be the trigger event.
        const auto value = searchedByte(capture, provisionalOffset, s);
        met = value && (*value | mask) == pattern;
        if (!met)
            ++s;
    } while (s < E && !met);
    return s;
}

/// The index of the first sample after a change of any channel, or Start_Pos
/// when the range holds no change.
long long searchChange(const Capture& capture, long long provisionalOffset, long long s, long long E,
                       long long Start_Pos)
{
    while (true) {
        // A missing byte ends the search: nothing after the buffer's end can be
        // compared, and a change into missing data is not an edge of the signal.
        const auto here = searchedByte(capture, provisionalOffset, s);
        const auto next = searchedByte(capture, provisionalOffset, s + 1);
        if (!here || !next)
            return Start_Pos;
        if (*here != *next || s >= E)
            break;
        ++s;
    }
    return s >= E ? Start_Pos : s + 1;
}

}  // namespace

int16_t Find_Edge(Capture& capture, int16_t Start_Pos, uint8_t Offset, uint8_t Typ)
{
    const long long provisionalOffset = roundHalfEven(capture.Sample_Anzahl / 400.0);
    const long long s = std::max(0LL, static_cast<long long>(Start_Pos) - Offset);
    const long long E = static_cast<long long>(Start_Pos) + 2LL * Offset;
    const bool everyChannelFree = capture.triggerMask == 255;

    long long found = 0;
    if (Typ == 0 && !everyChannelFree)
        found = searchTrigger(capture, provisionalOffset, s, E);
    else if (Typ == 1 || everyChannelFree)
        found = searchChange(capture, provisionalOffset, s, E, Start_Pos);

    // Where Start placed the trigger mark for this pretrigger code.
    const long long nominal = roundHalfEven((8 - capture.pretriggerCode) * (capture.Sample_Anzahl / 8.0));
    const long long aligned = provisionalOffset + found - nominal;
    long long result = nominal;
    if (aligned >= 0) {
        capture.Daten_Offset = clampToInt16(aligned);
    } else {
        // The found sample lies too early for the nominal position: show the
        // buffer from its start and put the trigger mark on the sample.
        result = provisionalOffset + found;
        capture.Daten_Offset = 0;
    }
    // Daten_Offset may now place the capture's end beyond the received bytes
    // (by up to 2 × Offset samples); sampleAt reads such samples as missing.
    capture.Flag_Daten = true;
    return clampToInt16(result);
}
