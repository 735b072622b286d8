#include "view/EdgeSummary.h"

#include <algorithm>

namespace {

/// Captures of up to this many samples are drawn from their samples alone:
/// one pass over a million bytes takes about a millisecond.
constexpr int32_t longestWithoutSummary = 1 << 20;

}  // namespace

EdgeSummary::EdgeSummary(const Capture& capture)
    : data(capture.Sample_Daten.data())
    , size(capture.Sample_Daten.size())
    , offset(capture.Daten_Offset)
    , sampleCount(capture.Sample_Anzahl)
    , arrivedAt(capture.arrivedAt)
{
    const long long count = std::max<int32_t>(capture.Sample_Anzahl, 0);
    // The first level from the samples, each further one from the level below.
    std::vector<uint8_t> level(static_cast<size_t>(count >> firstLevel) + 1, 0);
    for (size_t block = 0; block < level.size(); ++block) {
        const long long from = static_cast<long long>(block) << firstLevel;
        level[block] = readChanges(capture, std::max(from, 1LL), std::min(from + (1LL << firstLevel), count));
    }
    levels.push_back(std::move(level));
    while (levels.back().size() > 1) {
        const std::vector<uint8_t>& below = levels.back();
        std::vector<uint8_t> above((below.size() + 1) / 2, 0);
        for (size_t block = 0; block < below.size(); ++block)
            above[block / 2] |= below[block];
        levels.push_back(std::move(above));
    }
}

bool EdgeSummary::summarises(const Capture& capture) const
{
    return capture.Sample_Daten.data() == data && capture.Sample_Daten.size() == size && capture.Daten_Offset == offset
           && capture.Sample_Anzahl == sampleCount && capture.arrivedAt == arrivedAt;
}

uint8_t EdgeSummary::readChanges(const Capture& capture, long long from, long long to)
{
    uint8_t changed = 0;
    if (from >= to)
        return changed;
    const long long first = capture.Daten_Offset + from - 1;
    const long long last = capture.Daten_Offset + to - 1;
    if (first >= 0 && last < static_cast<long long>(capture.Sample_Daten.size())) {
        // Inside the buffer (always, but for ranges beyond the capture): read it directly.
        const uint8_t* bytes = capture.Sample_Daten.data() + first;
        for (long long i = 1; i <= last - first; ++i)
            changed |= bytes[i] ^ bytes[i - 1];
        return changed;
    }
    uint8_t previous = capture.shownSample(from - 1);
    for (long long i = from; i < to; ++i) {
        const uint8_t current = capture.shownSample(i);
        changed |= current ^ previous;
        previous = current;
    }
    return changed;
}

uint8_t EdgeSummary::changesWithin(const Capture& capture, long long from, long long to) const
{
    // The summary holds the edges of samples 1 … Sample_Anzahl − 1; any
    // others the range has are read from the samples.
    const long long lo = std::max(from, 1LL);
    const long long hi = std::min<long long>(to, sampleCount);
    constexpr long long block = 1LL << firstLevel;
    if (hi - lo <= 2 * block)
        return readChanges(capture, from, to);
    uint8_t changed = readChanges(capture, from, lo) | readChanges(capture, hi, to);
    // The ragged ends from the samples, the whole blocks between from the
    // levels: climbing level by level, a block that sticks out at either end
    // is taken and the rest halved, at most two blocks a level.
    const long long firstWhole = (lo + block - 1) / block * block;
    const long long endWhole = hi / block * block;
    changed |= readChanges(capture, lo, firstWhole) | readChanges(capture, endWhole, hi);
    long long start = firstWhole >> firstLevel;  // in blocks of the level
    long long end = endWhole >> firstLevel;
    for (const std::vector<uint8_t>& level : levels) {
        if (start >= end)
            break;
        if (start & 1)
            changed |= level[static_cast<size_t>(start++)];
        if (end & 1)
            changed |= level[static_cast<size_t>(--end)];
        start >>= 1;
        end >>= 1;
    }
    return changed;
}

bool worthSummarising(const Capture& capture)
{
    return capture.Sample_Anzahl > longestWithoutSummary;
}
