#pragma once

#include "acquisition/TimeBase.h"
#include "core/Capture.h"

#include <QList>
#include <QTest>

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

/// Signals whose edges fall on and around the boundaries that a pass over
/// the samples eight, 64 or 4096 at a time meets.
enum class BoundarySignal {
    Random,      ///< an independent byte per sample
    LongRuns,    ///< every channel steady for 55 … 75 samples, then another level
    Toggling,    ///< every channel changes at every sample
    SparseFlips  ///< all channels steady but a few single-sample flips at 7, 8, 63, 64, 4095, 4096, …
};

inline std::vector<uint8_t> boundarySamples(BoundarySignal signal, int count)
{
    std::vector<uint8_t> bytes(static_cast<size_t>(count), 0);
    uint32_t state = 12345;
    const auto random = [&state] { return state = state * 1664525u + 1013904223u; };
    uint8_t level = 0x5A;
    int runLeft = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        switch (signal) {
        case BoundarySignal::Random:
            bytes[i] = static_cast<uint8_t>(random() >> 24);
            break;
        case BoundarySignal::LongRuns:
            if (runLeft-- == 0) {
                level ^= static_cast<uint8_t>(random() >> 24);
                runLeft = 55 + static_cast<int>(random() >> 16) % 21;
            }
            bytes[i] = level;
            break;
        case BoundarySignal::Toggling:
            bytes[i] = i % 2 ? 0xFF : 0x00;
            break;
        case BoundarySignal::SparseFlips: {
            const size_t m = i % 4096;
            const bool flip = m == 7 || m == 8 || m == 63 || m == 64 || m == 4095 || m == 65 + i / 4096;
            bytes[i] = static_cast<uint8_t>(flip ? 0xA5 ^ (1 << (i / 4096 % 8)) : 0xA5);
            break;
        }
        }
    }
    return bytes;
}

Q_DECLARE_METATYPE(BoundarySignal)

/// Capture lengths around the word and block boundaries, and ranges that
/// begin and end in the middle of a word, for a `_data()` table with the
/// columns "signal", "samples", "from" and "to".
inline void addBoundaryRows()
{
    QTest::addColumn<BoundarySignal>("signal");
    QTest::addColumn<int>("samples");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    const QList<std::pair<BoundarySignal, const char*>> signalNames{{BoundarySignal::Random, "random"},
                                                                    {BoundarySignal::LongRuns, "long runs"},
                                                                    {BoundarySignal::Toggling, "toggling"},
                                                                    {BoundarySignal::SparseFlips, "sparse flips"}};
    for (const auto& [signal, name] : signalNames) {
        for (const int samples : {1, 2, 7, 8, 9, 63, 64, 65, 66, 129, 4095, 4096, 4097, 4098, 8193, 12001}) {
            QTest::addRow("%s, %d samples, whole", name, samples) << signal << samples << 0 << samples - 1;
            if (samples > 4) {
                QTest::addRow("%s, %d samples, 3 to %d", name, samples, samples - 3)
                    << signal << samples << 3 << samples - 3;
            }
            if (samples > 130) {
                QTest::addRow("%s, %d samples, 63 to %d", name, samples, samples - 63)
                    << signal << samples << 63 << samples - 63;
                QTest::addRow("%s, %d samples, 64 to 128", name, samples) << signal << samples << 64 << 128;
            }
        }
    }
}

/// The capture and the range of the current row of an addBoundaryRows() table.
struct BoundaryCase {
    Capture capture;
    int from = 0;
    int to = 0;
};

inline BoundaryCase fetchBoundaryCase(double samplePeriodNs)
{
    QFETCH(BoundarySignal, signal);
    QFETCH(int, samples);
    QFETCH(int, from);
    QFETCH(int, to);
    return {captureOf(boundarySamples(signal, samples), samplePeriodNs), from, to};
}
