#include "analysis/Glitches.h"

#include "analysis/PositionSteps.h"
#include "core/Capture.h"

#include <algorithm>
#include <climits>
#include <cmath>

std::optional<Glitch> GlitchList::next(int sample) const
{
    return nextAfter(glitches, sample);
}

std::optional<Glitch> GlitchList::previous(int sample) const
{
    return previousBefore(glitches, sample);
}

GlitchList findGlitches(const Capture& capture, const std::vector<int>& channels, int width)
{
    // Each channel once, in ascending order: each one's glitches come in the
    // order of their samples, and a stable merge behind those of the lower
    // channels keeps glitches at one sample in the order of their channels.
    std::vector<int> set = channels;
    std::sort(set.begin(), set.end());
    set.erase(std::unique(set.begin(), set.end()), set.end());
    GlitchList list;
    for (const ChannelEdges& edges : findEdges(capture, set, SampleRange::whole(capture))) {
        const auto merged = std::ptrdiff_t(list.glitches.size());
        for (size_t i = 0; i < edges.pulseCount(); ++i) {
            if (const Pulse pulse = edges.pulse(i); pulse.length < width)
                list.glitches.push_back({edges.channel, pulse.first, pulse.last()});
        }
        std::inplace_merge(list.glitches.begin(), list.glitches.begin() + merged, list.glitches.end(),
                           [](const Glitch& a, const Glitch& b) { return a.first < b.first; });
    }
    return list;
}

std::optional<int> glitchWidthForTime(double nanoseconds, const Capture& capture)
{
    if (capture.Takt_Zeit <= 0)
        return std::nullopt;
    // A pulse of n samples is shorter than t when n < t / T, that is n < ceil(t / T);
    // the small allowance keeps 25 ns at 12,5 ns from reading as 2.000…1 samples.
    const double samples = std::ceil(nanoseconds / capture.Takt_Zeit - 1e-9);
    return std::isnan(samples) ? 0 : int(std::clamp(samples, 0.0, double(INT_MAX)));
}
