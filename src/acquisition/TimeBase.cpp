/*
 * Holds the sample times of both module clocks and installs them in the capture state. timeTable
 * turns the constant rows of a clock into list entries and an array of periods, both keyed by
 * code. applyTiming copies these periods into the state, derives Takt_Teiler from them and hands
 * the entries back for the selection list.
 */
#include "acquisition/TimeBase.h"

#include "core/CaptureState.h"

#include <span>

namespace {

/// A sample time of one module variant; its code is its position in the table.
struct SampleTimeRow {
    const char16_t* text;
    double periodNs;
};

// Row order matters: inserting or moving a row changes the codes of the rows after it, and the
// code is what the list stores and Start puts into the frame.
constexpr SampleTimeRow timing50[] = {
    {u"   20ns", 20},    {u"   50ns", 50},     {u"  100ns", 100},    {u"  200ns", 200},    {u"  500ns", 500},
    {u"    1µs", 1000},  {u"    2µs", 2000},   {u"    5µs", 5000},   {u"   10µs", 10000},  {u"   20µs", 20000},
    {u"   50µs", 50000}, {u"  100µs", 100000}, {u"  200µs", 200000}, {u"  500µs", 500000}, {u"    1ms", 1000000},
};

// These 16 rows fill TimeTable::Takt_Zeit exactly; one more would make timeTable write past its
// end.
constexpr SampleTimeRow timing80[] = {
    {u" 12,5ns", 12.5},   {u"   25ns", 25},     {u"   50ns", 50},     {u"  125ns", 125},
    {u"  250ns", 250},    {u"  500ns", 500},    {u"  1,25µs", 1250},  {u"  2,5µs", 2500},
    {u"    5µs", 5000},   {u"  12,5µs", 12500}, {u"   25µs", 25000},  {u"   50µs", 50000},
    {u"  125µs", 125000}, {u"  250µs", 250000}, {u"  500µs", 500000}, {u"  1,25ms", 1250000},
};

std::span<const SampleTimeRow> rowsOf(ModuleClock clock)
{
    switch (clock) {
    case ModuleClock::MHz50:
        return timing50;
    case ModuleClock::MHz80:
        return timing80;
    case ModuleClock::Unknown:
        break;
    }
    // An empty span lets the loop in timeTable run zero times, leaving no entries and all periods
    // 0.
    return {};
}

QList<SampleTimeEntry> applyTiming(CaptureState& state, ModuleClock clock)
{
    const TimeTable table = timeTable(clock);
    // Walks the entries, not all 16 slots, since the table's 0 for an unoffered code would
    // otherwise overwrite the state's value.
    for (const SampleTimeEntry& entry : table.entries) {
        state.Takt_Zeit[entry.code] = table.Takt_Zeit[entry.code];
        // Dividing the exact table values gives the nearest double to the
        // period in 100 ns, the same number as writing it out (0.2, 0.125 ...).
        state.Takt_Teiler[entry.code] = table.Takt_Zeit[entry.code] / 100.0;
    }
    return table.entries;
}

}  // namespace

TimeTable timeTable(ModuleClock clock)
{
    TimeTable table;
    const std::span<const SampleTimeRow> rows = rowsOf(clock);
    for (size_t code = 0; code < rows.size(); ++code) {
        table.entries.append({QString::fromUtf16(rows[code].text), static_cast<uint8_t>(code)});
        table.Takt_Zeit[code] = rows[code].periodNs;
    }
    return table;
}

QList<SampleTimeEntry> Set_Timing_50(CaptureState& state)
{
    return applyTiming(state, ModuleClock::MHz50);
}

QList<SampleTimeEntry> Set_Timing_80(CaptureState& state)
{
    return applyTiming(state, ModuleClock::MHz80);
}
