#include "history/CaptureDiff.h"

#include "core/Capture.h"

#include <algorithm>
#include <array>
#include <bit>

CaptureDiff::CaptureDiff(const Capture& shown, const Capture& reference, uint8_t channels)
    : m_triggerPos(shown.Trigger_Pos)
    , m_samplePeriodPs(shown.samplePeriodPs())
{
    if (shown.samplePeriodPs() != reference.samplePeriodPs()) {
        m_note = QStringLiteral("Andere Abtastzeit: nicht verglichen");
        return;
    }
    if (shown.Sample_Anzahl != reference.Sample_Anzahl) {
        m_note = QStringLiteral("Andere Länge: nicht verglichen");
        return;
    }
    const long long count = std::max<int32_t>(shown.Sample_Anzahl, 0);
    const long long shift = static_cast<long long>(shown.Trigger_Pos) - reference.Trigger_Pos;
    const long long begin = std::clamp(shift, 0LL, count);
    const long long end = std::clamp(count + shift, 0LL, count);

    // The samples of both, XORed and masked, then walked once: where the
    // byte changes from one sample to the next, a range opens or closes on
    // each channel whose bit changes.
    std::array<std::vector<DiffRange>, 8> perChannel;
    std::array<int32_t, 8> opened{};
    uint8_t previous = 0;
    for (long long i = begin; i < end; ++i) {
        const uint8_t differing = (shown.shownSample(i) ^ reference.shownSample(i - shift)) & channels;
        if (differing == previous)
            continue;
        const uint8_t changed = differing ^ previous;
        for (int channel = 0; channel < 8; ++channel) {
            if ((changed >> channel & 1) == 0)
                continue;
            if (differing >> channel & 1)
                opened[channel] = static_cast<int32_t>(i);
            else
                perChannel[channel].push_back({channel, opened[channel], static_cast<int32_t>(i - 1)});
        }
        previous = differing;
    }
    for (int channel = 0; channel < 8; ++channel) {
        if (previous >> channel & 1)
            perChannel[channel].push_back({channel, opened[channel], static_cast<int32_t>(end - 1)});
        m_ranges.insert(m_ranges.end(), perChannel[channel].begin(), perChannel[channel].end());
    }

    m_starts.reserve(m_ranges.size());
    for (const DiffRange& range : m_ranges)
        m_starts.push_back(range.first);
    std::sort(m_starts.begin(), m_starts.end());
    m_starts.erase(std::unique(m_starts.begin(), m_starts.end()), m_starts.end());
}

int CaptureDiff::channelCount() const
{
    uint8_t channels = 0;
    for (const DiffRange& range : m_ranges)
        channels |= static_cast<uint8_t>(1u << range.channel);
    return std::popcount(channels);
}

std::optional<int32_t> CaptureDiff::nextDifference(int32_t sample) const
{
    const auto after = std::upper_bound(m_starts.begin(), m_starts.end(), sample);
    if (after == m_starts.end())
        return std::nullopt;
    return *after;
}

std::optional<int32_t> CaptureDiff::previousDifference(int32_t sample) const
{
    const auto notBefore = std::lower_bound(m_starts.begin(), m_starts.end(), sample);
    if (notBefore == m_starts.begin())
        return std::nullopt;
    return *(notBefore - 1);
}
