#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

struct Capture;

/// Samples of one channel, first to last inclusive, where two captures differ.
struct DiffRange {
    int channel = 0;    ///< 0 … 7
    int32_t first = 0;  ///< sample index in the shown capture
    int32_t last = 0;   ///< sample index in the shown capture, inclusive

    friend bool operator==(const DiffRange&, const DiffRange&) = default;
};

/// How a shown capture differs from a reference capture, aligned on their
/// triggers: sample i of the shown capture stands against sample
/// i − shown.Trigger_Pos + reference.Trigger_Pos of the reference, for the i in
/// 0 … Sample_Anzahl − 1 where both samples exist (a sample the buffer lacks
/// reads low, as the view shows it). Captures of another sample period or
/// another length are not compared; the note says why.
class CaptureDiff {
public:
    /// Compares the channels whose bits are set in `channels`.
    CaptureDiff(const Capture& shown, const Capture& reference, uint8_t channels = 0xFF);

    /// False when the captures could not be compared (see note()).
    bool compared() const { return m_note.isEmpty(); }
    /// Why the captures were not compared ("Andere Abtastzeit: nicht
    /// verglichen"); empty when they were.
    QString note() const { return m_note; }

    /// Every range, by channel and then by first sample.
    const std::vector<DiffRange>& ranges() const { return m_ranges; }
    qsizetype rangeCount() const { return static_cast<qsizetype>(m_ranges.size()); }
    /// The number of channels with at least one difference.
    int channelCount() const;

    /// The first sample after `sample` where a difference begins, on any channel.
    std::optional<int32_t> nextDifference(int32_t sample) const;
    /// The last sample before `sample` where a difference begins, on any channel.
    std::optional<int32_t> previousDifference(int32_t sample) const;

    /// The shown capture's trigger sample, from which times are counted.
    int32_t triggerPos() const { return m_triggerPos; }
    /// The sample period of both captures in picoseconds.
    int64_t samplePeriodPs() const { return m_samplePeriodPs; }

private:
    std::vector<DiffRange> m_ranges;
    std::vector<int32_t> m_starts;  ///< first samples of all ranges, ascending, each once
    QString m_note;
    int32_t m_triggerPos = 0;
    int64_t m_samplePeriodPs = 0;
};
