#pragma once

#include "core/ModuleIdentity.h"

#include <QList>

#include <array>

struct CaptureState;

/// A clock's time base: the period of every sample-time code and the entries
/// of the sample-time list.
struct TimeTable {
    /// Period per code in ns; 0 for a code the clock does not offer.
    std::array<double, 16> Takt_Zeit{};
    QList<SampleTimeEntry> entries;
};

/// The time base of `clock`; empty for an unknown one.
TimeTable timeTable(ModuleClock clock);

/// The 50 MHz module's time base: writes entries 0 to 14 of Takt_Zeit (ns) and
/// Takt_Teiler (100 ns) and returns the 15 list entries. Entry 15 of both
/// tables keeps what it held, as no 50 MHz entry carries code 15.
QList<SampleTimeEntry> Set_Timing_50(CaptureState& state);

/// The 80 MHz module's time base: writes all 16 entries of Takt_Zeit (ns) and
/// Takt_Teiler (100 ns) and returns the 16 list entries.
QList<SampleTimeEntry> Set_Timing_80(CaptureState& state);
