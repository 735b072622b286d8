/*
 * Makes a capture twice over, plain and varied, and reports where the two differ. The frame
 * supplies pattern, mask and pretrigger code, from which the trigger and then the plain samples
 * follow; the variations work on a copy. The range search makes the same capture anew from the
 * same arguments, so it needs no stored state.
 */
#include "CaptureVariation.h"

#include "SignalVariation.h"

namespace vmodule {

std::optional<MadeCapture> makeCapture(const ModuleOptions& options, uint64_t captureNumber, const CommandFrame& frame)
{
    const int samples = options.memory->samples;
    const int index = triggerIndex(samples, frame[4]);
    const std::optional<uint64_t> trigger = findTrigger(frame[1], frame[2], index, options.i2cBus);
    if (!trigger)
        return std::nullopt;
    MadeCapture made;
    made.unvaried = captureSamples(*trigger, index, samples, options.i2cBus);
    made.samples = made.unvaried;
    // The difference is the number of the capture's first sample. Only the copy is handed over,
    // which leaves the plain samples for comparison.
    applyVariations(options.variations, captureNumber, *trigger - static_cast<uint64_t>(index), index, made.samples);
    return made;
}

std::vector<SampleRange> variedRanges(const ModuleOptions& options, uint64_t captureNumber, const CommandFrame& frame,
                                      int datenOffset)
{
    const std::optional<MadeCapture> made = makeCapture(options, captureNumber, frame);
    if (!made)
        return {};
    const int samples = options.memory->samples;
    // View sample v is capture sample v + shift.
    const int shift = datenOffset - TransferHeaderBytes;
    // Indexes outside the samples count as equal. With datenOffset 25 the shift is 5, so view
    // sample 0 is capture sample 5 and the last five view samples show no difference.
    const auto differs = [&](int channel, int v) {
        const int i = v + shift;
        if (i < 0 || i >= samples)
            return false;
        return ((made->samples[static_cast<size_t>(i)] ^ made->unvaried[static_cast<size_t>(i)]) >> channel & 1) != 0;
    };
    std::vector<SampleRange> ranges;
    for (int channel = 0; channel < 8; ++channel) {
        for (int v = 0; v < samples; ++v) {
            if (!differs(channel, v))
                continue;
            const int first = v;
            // Stops at the first equal sample, which becomes the exclusive end. The outer loop's
            // step may then skip it, since it is known not to differ.
            while (v < samples && differs(channel, v))
                ++v;
            ranges.push_back({channel, first, v});
        }
    }
    return ranges;
}

}  // namespace vmodule
