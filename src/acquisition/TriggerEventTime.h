#pragma once

#include <QString>

#include <cstdint>

class QLocale;

/// The readout "Zeit seit letztem Trigger": its value text and its unit.
struct TriggerEventTime {
    QString value;  ///< B_Trigger_Time
    QString unit;   ///< B_Trigger_Masseinheit: "ms" or "s"

    friend bool operator==(const TriggerEventTime&, const TriggerEventTime&) = default;
};

/// Converts the ticks counted from sending a capture frame to the arrival of its
/// data (one tick stands for 10 ms) into the time shown: ticks * 10 - 250 ms,
/// at least 0. Up to and including 1000 ms it is shown as whole milliseconds,
/// above that in seconds with the locale's decimal separator and without
/// trailing zeros (180 ticks: "1,55" "s" in a German locale).
TriggerEventTime triggerEventTime(int32_t ticks, const QLocale& locale);
