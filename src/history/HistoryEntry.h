#pragma once

#include <QDateTime>
#include <QString>

#include <cmath>
#include <cstdint>

/// The number of a capture in its history: 1, 2, 3 … in the order the
/// captures arrived; a removed capture's number is never given again.
using CaptureNumber = qint64;

/// One line of the history's list: what a list of thousands of captures shows
/// and sorts by, without the samples.
struct HistoryEntry {
    CaptureNumber number = 0;
    QDateTime arrivedAt;  ///< invalid when the capture had no time
    uint8_t triggerPattern = 0;
    uint8_t triggerMask = 0;  ///< set bits are don't care
    uint8_t sampleTimeCode = 0;
    uint8_t pretriggerCode = 8;
    double Takt_Zeit = 0;  ///< sample period in ns, 0 when unknown
    int32_t Sample_Anzahl = 0;
    int32_t Trigger_Pos = 0;  ///< sample index of the trigger
    bool pinned = false;      ///< kept when the size limit removes old captures
    bool flagged = false;     ///< marked by a rule or by the user; kept like a pinned one
    QString label;            ///< the user's short text
    QString reason;           ///< why it was flagged
    bool reference = false;   ///< the capture others are compared with

    /// The sample period in picoseconds, exact for every sample time of both clocks.
    int64_t samplePeriodPs() const { return std::llround(Takt_Zeit * 1000.0); }

    friend bool operator==(const HistoryEntry&, const HistoryEntry&) = default;
};
