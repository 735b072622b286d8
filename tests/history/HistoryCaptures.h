#pragma once

#include "core/Capture.h"
#include "core/ModuleIdentity.h"

#include <QList>
#include <QString>

#include <cstdint>

/// The sample period of a code in ns: 20 ns … 1 ms at 50 MHz (codes 0-14),
/// 12,5 ns … 1,25 ms at 80 MHz (codes 0-15).
double samplePeriodNs(ModuleClock clock, uint8_t code);
/// How many sample-time codes the clock has.
int sampleTimeCodes(ModuleClock clock);

/// A capture as a module of `samples` samples (4000, 8000, 16000 or 32000)
/// and `clock` sends it: its buffer with the 20-byte header and the padding
/// of the transfer, the virtual module's signals around a trigger that `seed`
/// moves, a pretrigger and trigger set-up from `seed`, the module's texts and
/// an arrival time with milliseconds at an offset from UTC. `i2cBus` puts the
/// virtual module's I²C bus on channels 4 and 5 (its option --i2c).
Capture moduleCapture(int samples, ModuleClock clock, uint8_t sampleTimeCode, uint64_t seed, bool i2cBus = false);

/// The capture the test writer appends as its capture number `number`: a
/// 4000-sample capture whose samples and set-up follow from the number, so
/// that a reader can tell each one from the others.
Capture numberedCapture(qint64 number);

/// The samples of a capture at the module's memory sizes.
inline const QList<int> ModuleSampleCounts{4000, 8000, 16000, 32000};
