#pragma once

#include <QDateTime>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

/// One capture as a value: the samples as they arrived, where the view's
/// sample 0 lies in them, how the capture was set up and which module made it.
/// The session makes it; the view, the decoders, the exports, the files and
/// everything after them read it and never change it.
///
/// Module captures keep the module's 16-bit sizes (they are stored through
/// `clampToInt16`); the fields are wider so that captures from other
/// instruments, which may be far longer, fit the same value.
struct Capture {
    /// The bytes of the transfer (or the cleared buffer); sample s of the
    /// capture is element Daten_Offset + s.
    std::vector<uint8_t> Sample_Daten;
    int32_t Daten_Offset = 0;  ///< index in Sample_Daten of sample 0
    int32_t Sample_Anzahl
        = 0;  ///< samples the view shows: 4000, 8000, 16000, 32000 for the module; 0 before identification
    int32_t Puffer_Groesse = 0;  ///< the module's serial input buffer size; highest index of a cleared buffer
    int32_t Trigger_Pos = 0;     ///< sample index of the trigger (always placed)
    bool Flag_Daten = false;     ///< the samples are aligned on their trigger

    // --- how the capture was made: the frame's set-up ---------------------------------
    uint8_t triggerPattern = 0;  ///< frame byte 1: the level each channel triggers on
    uint8_t triggerMask = 0;     ///< frame byte 2: channels whose bit is set are don't care
    uint8_t sampleTimeCode = 0;  ///< frame byte 3: index of the time tables
    uint8_t pretriggerCode = 8;  ///< frame byte 4: 8 for 0 % down to 1 for 87,5 %
    /// The sample period that the sample-time code stands for, in ns; 0 when unknown.
    double Takt_Zeit = 0;

    // --- the module that made it ----------------------------------------------------
    QString HW_Version;
    QString SW_Version;
    QString Speicher_Text;

    /// The wall-clock time the capture arrived (invalid for a cleared buffer).
    QDateTime arrivedAt;

    /// The byte of sample index `i`, or nothing when Daten_Offset + i lies outside
    /// Sample_Daten. Every reader of samples goes through here: a sample the
    /// module did not deliver reads as missing (drawn low, its readouts empty).
    std::optional<uint8_t> sampleAt(long long i) const
    {
        const long long index = static_cast<long long>(Daten_Offset) + i;
        if (index < 0 || index >= static_cast<long long>(Sample_Daten.size()))
            return std::nullopt;
        return Sample_Daten[static_cast<size_t>(index)];
    }

    /// Sample index `i` as the view shows it: a missing sample reads 0 (low).
    uint8_t shownSample(long long i) const { return sampleAt(i).value_or(0); }

    /// The samples 0 … Sample_Anzahl − 1 as the view shows them, one byte each
    /// (a sample the buffer lacks reads 0).
    std::vector<uint8_t> alignedSamples() const
    {
        std::vector<uint8_t> samples(static_cast<size_t>(std::max<int32_t>(Sample_Anzahl, 0)));
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = shownSample(static_cast<long long>(i));
        return samples;
    }

    /// The same samples without a copy when the buffer holds them all (as an
    /// import's does); otherwise copied into `copy`, which must outlive the span.
    std::span<const uint8_t> alignedSamples(std::vector<uint8_t>& copy) const
    {
        const size_t count = static_cast<size_t>(std::max<int32_t>(Sample_Anzahl, 0));
        if (Daten_Offset >= 0 && Daten_Offset + count <= Sample_Daten.size())
            return std::span(Sample_Daten).subspan(static_cast<size_t>(Daten_Offset), count);
        copy = alignedSamples();
        return copy;
    }

    /// The sample period in picoseconds, exact for every sample time of both
    /// modules (12,5 ns = 12500); 0 when unknown.
    int64_t samplePeriodPs() const { return std::llround(Takt_Zeit * 1000.0); }

    /// A sample meets the trigger condition when the sample OR the mask equals the pattern.
    bool meetsTrigger(uint8_t sample) const { return (sample | triggerMask) == triggerPattern; }

    friend bool operator==(const Capture&, const Capture&) = default;
};
