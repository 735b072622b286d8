#pragma once

#include "acquisition/TimeBase.h"
#include "core/Capture.h"

#include <QList>

#include <cstdint>
#include <vector>

/// The levels of one channel, sample by sample.
using Levels = std::vector<bool>;

/// A square wave of `samples` samples: `high` samples high, then period − high
/// low, starting `phase` samples into a period.
inline Levels squareWave(int samples, int period, int high, int phase = 0)
{
    Levels levels(static_cast<size_t>(samples));
    for (int i = 0; i < samples; ++i)
        levels[static_cast<size_t>(i)] = (i + phase) % period < high;
    return levels;
}

/// Runs of alternating level, the first one at `firstLevel`, each `runs[k]` samples long.
inline Levels runsOf(const std::vector<int>& runs, bool firstLevel)
{
    Levels levels;
    bool level = firstLevel;
    for (const int run : runs) {
        levels.insert(levels.end(), static_cast<size_t>(run), level);
        level = !level;
    }
    return levels;
}

/// Writes `levels` into bit `channel` of the samples, growing them as needed.
inline void paint(std::vector<uint8_t>& samples, int channel, const Levels& levels)
{
    if (samples.size() < levels.size())
        samples.resize(levels.size(), 0);
    for (size_t i = 0; i < levels.size(); ++i)
        samples[i] = static_cast<uint8_t>(levels[i] ? samples[i] | 1 << channel : samples[i] & ~(1 << channel));
}

/// A capture of `samples`, sample 0 at the start of the buffer, with the sample period in ns.
inline Capture captureOf(std::vector<uint8_t> samples, double samplePeriodNs)
{
    Capture capture;
    capture.Sample_Anzahl = static_cast<int32_t>(samples.size());
    capture.Sample_Daten = std::move(samples);
    capture.Takt_Zeit = samplePeriodNs;
    return capture;
}

/// A capture whose one channel carries `levels`.
inline Capture captureOf(int channel, const Levels& levels, double samplePeriodNs)
{
    std::vector<uint8_t> samples;
    paint(samples, channel, levels);
    return captureOf(samples, samplePeriodNs);
}

/// Every sample period of both modules in ns: the 50 MHz one's 15, then the 80 MHz one's 16.
inline QList<double> allSamplePeriodsNs()
{
    QList<double> periods;
    for (const ModuleClock clock : {ModuleClock::MHz50, ModuleClock::MHz80}) {
        const TimeTable table = timeTable(clock);
        for (const SampleTimeEntry& entry : table.entries)
            periods << table.Takt_Zeit[entry.code];
    }
    return periods;
}

inline const QList<int> ModuleSampleCounts{4000, 8000, 16000, 32000};
