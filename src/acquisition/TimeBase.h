#pragma once

#include <QList>
#include <QString>

#include <cstdint>

struct CaptureState;

/// One entry of the sample-time list: its text (leading blanks kept, so the
/// entries line up on the right) and its item data, the sample-time code that
/// the capture frame carries.
struct SampleTimeEntry {
    QString text;
    uint8_t code = 0;

    friend bool operator==(const SampleTimeEntry&, const SampleTimeEntry&) = default;
};

/// The 50 MHz module's time base: writes entries 0 to 14 of Takt_Zeit (ns) and
/// Takt_Teiler (100 ns) and returns the 15 list entries. Entry 15 of both
/// tables keeps what it held, as no 50 MHz entry carries code 15.
QList<SampleTimeEntry> Set_Timing_50(CaptureState& state);

/// The 80 MHz module's time base: writes all 16 entries of Takt_Zeit (ns) and
/// Takt_Teiler (100 ns) and returns the 16 list entries.
QList<SampleTimeEntry> Set_Timing_80(CaptureState& state);
