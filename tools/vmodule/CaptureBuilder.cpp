/*
 * Turns a trigger condition into the bytes a capture puts on the line. The pretrigger code gives
 * an index, the search starts at that index and yields a sample number, and the samples are then
 * made so that this number falls back on the index. The transfers are cut from those samples last.
 * Nothing is kept between calls, so the search and the sample making must be given the same index
 * and the same choice of signals.
 */
#include "CaptureBuilder.h"

#include "SyntheticSignals.h"

#include <algorithm>

namespace vmodule {

int triggerIndex(int samples, uint8_t pretriggerCode)
{
    const int code = std::clamp<int>(pretriggerCode, 1, 8);
    // Multiplying before dividing loses the fraction only once. With 8000 samples, code 1 gives 7
    // * 8000 / 8 = 7000 and code 8 gives 0.
    return (8 - code) * samples / 8;
}

std::optional<uint64_t> findTrigger(uint8_t pattern, uint8_t mask, int triggerIndex, bool i2cBus)
{
    const auto meets
        = [&](uint64_t sampleNumber) { return meetsTrigger(syntheticSample(sampleNumber, i2cBus), pattern, mask); };
    const auto first = static_cast<uint64_t>(triggerIndex);
    // With every bit masked each sample meets the condition, so the search below, which needs a
    // sample that fails before one that meets, would find nothing.
    if (mask == 0xFF && pattern == 0xFF)
        return first;
    // The first sample of a capture has no sample before it, so it can be no event.
    for (uint64_t sampleNumber = std::max<uint64_t>(first, 1); sampleNumber <= first + 2 * SignalCycleSamples;
         ++sampleNumber) {
        if (meets(sampleNumber) && !meets(sampleNumber - 1))
            return sampleNumber;
    }
    return std::nullopt;
}

std::vector<uint8_t> captureSamples(uint64_t trigger, int triggerIndex, int samples, bool i2cBus)
{
    std::vector<uint8_t> capture(static_cast<size_t>(samples));
    // A number from findTrigger is at least triggerIndex, so this unsigned subtraction cannot
    // wrap.
    const uint64_t start = trigger - static_cast<uint64_t>(triggerIndex);
    for (size_t i = 0; i < capture.size(); ++i)
        capture[i] = syntheticSample(start + i, i2cBus);
    return capture;
}

std::vector<uint8_t> testPatternSamples(int samples)
{
    std::vector<uint8_t> pattern(static_cast<size_t>(samples));
    for (size_t i = 0; i < pattern.size(); ++i)
        pattern[i] = static_cast<uint8_t>(i + 1);
    return pattern;
}

std::vector<std::vector<uint8_t>> captureTransfers(const std::vector<uint8_t>& samples, const MemoryVariant& memory,
                                                   std::optional<uint8_t> filler)
{
    const auto transferBytes = static_cast<size_t>(memory.transferBytes);
    std::vector<uint8_t> line(TransferHeaderBytes, 0);
    line.insert(line.end(), samples.begin(), samples.end());
    // Header and samples keep their places and only the tail is filled: for 32000 samples in two
    // transfers of 16384, 32768 - 20 - 32000 = 748 bytes.
    line.resize(transferBytes * static_cast<size_t>(memory.transfers),
                filler.value_or(samples.empty() ? 0 : samples.back()));

    std::vector<std::vector<uint8_t>> transfers;
    // The length is a whole multiple of transferBytes, so begin lands exactly on the end.
    for (auto begin = line.begin(); begin != line.end(); begin += static_cast<std::ptrdiff_t>(transferBytes))
        transfers.emplace_back(begin, begin + static_cast<std::ptrdiff_t>(transferBytes));
    return transfers;
}

}  // namespace vmodule
