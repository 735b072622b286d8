/*
 * Builds test captures whose content follows entirely from the arguments: the same size, clock,
 * code and seed lead to the same settings, samples and arrival time. The memory row for the sample
 * count supplies buffer size, reply text and transfer length, the clock's time table supplies the
 * period, and the seed varies the rest. HistoryPeer relies on this repeatability, rebuilding a
 * capture from its number to compare it with the stored one.
 */
#include "HistoryCaptures.h"

#include "acquisition/TimeBase.h"
#include "core/Protocol.h"

#include "CaptureBuilder.h"
#include "SyntheticSignals.h"

#include <QTimeZone>

#include <algorithm>

namespace {

/// Bytes before the samples in every transfer.
constexpr int32_t HeaderBytes = vmodule::TransferHeaderBytes;

const Protocol::MemoryRow& memoryRow(int samples)
{
    for (const Protocol::MemoryRow& row : Protocol::MemoryRows) {
        if (row.sampleCount == samples)
            return row;
    }
    // A count found in no row gets this fallback instead of an error.
    return Protocol::UnknownMemoryRow;
}

}  // namespace

double samplePeriodNs(ModuleClock clock, uint8_t code)
{
    return timeTable(clock).Takt_Zeit[code];
}

int sampleTimeCodes(ModuleClock clock)
{
    return static_cast<int>(timeTable(clock).entries.size());
}

Capture moduleCapture(int samples, ModuleClock clock, uint8_t sampleTimeCode, uint64_t seed, bool i2cBus)
{
    const Protocol::MemoryRow& row = memoryRow(samples);
    Capture capture;
    capture.Sample_Anzahl = samples;
    capture.Puffer_Groesse = row.bufferSize;
    capture.Daten_Offset = HeaderBytes;
    capture.pretriggerCode = static_cast<uint8_t>(1 + seed % 8);
    capture.triggerPattern = static_cast<uint8_t>(seed * 37);
    capture.triggerMask = static_cast<uint8_t>(~(1u << (seed % 8)));
    // Masked bits are forced to 1, so only bit seed % 8 still carries the pattern: seed 2 gives
    // 0x4A, mask 0xFB and a final pattern of 0xFB.
    capture.triggerPattern |= capture.triggerMask;
    capture.sampleTimeCode = sampleTimeCode;
    capture.Takt_Zeit = samplePeriodNs(clock, sampleTimeCode);
    capture.Trigger_Pos = vmodule::triggerIndex(samples, capture.pretriggerCode);
    capture.Flag_Daten = true;
    capture.HW_Version = QStringLiteral("1.2");
    capture.SW_Version = QStringLiteral("2.0");
    capture.Speicher_Text = QString::fromLatin1(row.replyText).trimmed();

    // Far enough into the signals that the samples before the trigger exist.
    const uint64_t trigger = 40000 + seed * 7919;
    const std::vector<uint8_t> signal = vmodule::captureSamples(trigger, capture.Trigger_Pos, samples, i2cBus);
    const size_t transfer = static_cast<size_t>(row.transferLength) * (row.twoHalves ? 2 : 1);
    // The larger size wins, so header and samples fit even if the row's transfer length is
    // shorter.
    capture.Sample_Daten.assign(std::max(transfer, signal.size() + HeaderBytes), 0);
    std::copy(signal.begin(), signal.end(), capture.Sample_Daten.begin() + HeaderBytes);
    // Padding repeats the last sample, which needs a non-empty signal.
    std::fill(capture.Sample_Daten.begin() + HeaderBytes + static_cast<long>(signal.size()), capture.Sample_Daten.end(),
              signal.back());

    // A lab clock an hour east of UTC (or west, for odd seeds), to the millisecond.
    const int offset = (seed % 2 == 0 ? 1 : -5) * 3600;
    capture.arrivedAt = QDateTime(QDate(2027, 1, 2), QTime(23, 41, 7, 123), QTimeZone(offset))
                            .addMSecs(static_cast<qint64>(seed) * 250);
    return capture;
}

Capture numberedCapture(qint64 number)
{
    // The remainder keeps codes within 0-14, which both clocks have; number 17 gives 50 MHz and
    // code 2.
    return moduleCapture(4000, number % 2 == 0 ? ModuleClock::MHz80 : ModuleClock::MHz50,
                         static_cast<uint8_t>(number % 15), static_cast<uint64_t>(number));
}
