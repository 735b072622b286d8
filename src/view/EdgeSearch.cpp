#include "view/EdgeSearch.h"

#include "core/Rounding.h"

#include <algorithm>

namespace {

/// The byte at buffer index Daten_Offset + s, where Daten_Offset is the
/// provisional one of the search.
std::optional<uint8_t> searchedByte(const CaptureState& state, long long provisionalOffset, long long s)
{
    const long long index = provisionalOffset + s;
    if (index < 0 || index >= static_cast<long long>(state.Sample_Daten.size()))
        return std::nullopt;
    return state.Sample_Daten[static_cast<size_t>(index)];
}

/// The first index from s whose sample meets the trigger condition, or the
/// index after the last one read (normally E) when none does. The first
/// sample is read even when s is already at or past E.
long long searchTrigger(const CaptureState& state, long long provisionalOffset, long long s, long long E)
{
    const uint8_t pattern = state.Befehl[1];
    const uint8_t mask = state.Befehl[2];
    bool met = false;
    do {
        // A sample the module did not deliver cannot be the trigger event.
        const auto value = searchedByte(state, provisionalOffset, s);
        met = value && (*value | mask) == pattern;
        if (!met)
            ++s;
    } while (s < E && !met);
    return s;
}

/// The index of the first sample after a change of any channel, or Start_Pos
/// when the range holds no change.
long long searchChange(const CaptureState& state, long long provisionalOffset, long long s, long long E,
                       long long Start_Pos)
{
    while (true) {
        // A missing byte ends the search: nothing after the buffer's end can be
        // compared, and a change into missing data is not an edge of the signal.
        const auto here = searchedByte(state, provisionalOffset, s);
        const auto next = searchedByte(state, provisionalOffset, s + 1);
        if (!here || !next)
            return Start_Pos;
        if (*here != *next || s >= E)
            break;
        ++s;
    }
    return s >= E ? Start_Pos : s + 1;
}

}  // namespace

int16_t Find_Edge(CaptureState& state, int16_t Start_Pos, uint8_t Offset, uint8_t Typ)
{
    const long long provisionalOffset = roundHalfEven(state.Sample_Anzahl / 400.0);
    const long long s = std::max(0LL, static_cast<long long>(Start_Pos) - Offset);
    const long long E = static_cast<long long>(Start_Pos) + 2LL * Offset;
    const bool everyChannelFree = state.Befehl[2] == 255;

    long long found = 0;
    if (Typ == 0 && !everyChannelFree)
        found = searchTrigger(state, provisionalOffset, s, E);
    else if (Typ == 1 || everyChannelFree)
        found = searchChange(state, provisionalOffset, s, E, Start_Pos);

    // Where Start placed the trigger mark for this pretrigger code.
    const long long nominal = roundHalfEven((8 - state.Befehl[4]) * (state.Sample_Anzahl / 8.0));
    const long long aligned = provisionalOffset + found - nominal;
    long long result = nominal;
    if (aligned >= 0) {
        state.Daten_Offset = clampToInt16(aligned);
    } else {
        // The found sample lies too early for the nominal position: show the
        // buffer from its start and put the trigger mark on the sample.
        result = provisionalOffset + found;
        state.Daten_Offset = 0;
    }
    // Daten_Offset may now place the capture's end beyond the received bytes
    // (by up to 2 × Offset samples); sampleAt reads such samples as missing.
    state.Flag_Daten = true;
    return clampToInt16(result);
}
