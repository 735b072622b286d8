#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

struct Capture;
struct ProfileData;

inline constexpr int64_t picosecondsPerSecond = 1'000'000'000'000;

/// One exported channel: its number (bit of the sample byte) and its name.
struct ExportChannel {
    int number = 0;  ///< 0 … 7
    QString name;

    /// The level of this channel in `sample`: its bit.
    bool levelIn(uint8_t sample) const { return (sample >> number & 1) != 0; }

    friend bool operator==(const ExportChannel&, const ExportChannel&) = default;
};

/// What leaves the program when a capture is exported: the capture as the view
/// shows it, the shown channels and what the export files say about it. Every
/// export format is written from this alone.
struct ExportCapture {
    /// Sample i of the capture, i = 0 … Sample_Anzahl − 1; bit n is channel n.
    std::vector<uint8_t> samples;
    /// The exported channels in ascending order of their numbers.
    std::vector<ExportChannel> channels;
    /// Time from one sample to the next in picoseconds (12,5 ns = 12500), exact.
    int64_t samplePeriodPs = 0;
    int triggerSample = 0;  ///< Trigger_Pos: index of the trigger sample
    QString pretrigger;     ///< share of the capture before the trigger, as "12,5%"
    QString module;         ///< the module that captured, as the information panel names it
    QString program;        ///< name and version of this program, "Quennix 1.2"

    /// One line for a file's comment: "Triggersample 1000, Pretrigger 12,5%, " and the module.
    QString comment() const;
};

/// The capture to export: samples 0 … Sample_Anzahl − 1 of `source` as the view
/// shows them (sample i is Sample_Daten(Daten_Offset + i); one the buffer does
/// not hold reads 0, as the view draws it low), the channels `profile` shows
/// under its names (a blank name becomes the channel's default name), the
/// capture's own sample period, and the profile's pretrigger.
///
/// Nothing when there is nothing to export: no samples, no sample period for
/// the sample time (no module identified), or no channel shown.
std::optional<ExportCapture> makeExportCapture(const Capture& source, const ProfileData& profile);

/// Samples per second of a sample period in picoseconds, rounded to whole hertz
/// (exact for every sample time of both modules).
int64_t sampleRateHz(int64_t samplePeriodPs);

/// `value` / `divisor` in decimal, exactly, with a point and without trailing
/// zeros: (12500, 1000) gives "12.5", (2000, 1000) gives "2". `divisor` is a
/// power of ten; `value` is not negative.
QByteArray exactDecimal(int64_t value, int64_t divisor);

/// Writes `exactDecimal(value, divisor)` to `out`, which has room for 40
/// characters, and returns the end of what it wrote.
char* writeExactDecimal(char* out, int64_t value, int64_t divisor);
