#include "analysis/Glitches.h"

#include "analysis/PositionSteps.h"
#include "core/Capture.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <tuple>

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
    GlitchList list;
    for (const ChannelEdges& edges : findEdges(capture, channels, SampleRange::whole(capture))) {
        for (size_t i = 0; i < edges.pulseCount(); ++i) {
            if (const Pulse pulse = edges.pulse(i); pulse.length < width)
                list.glitches.push_back({edges.channel, pulse.first, pulse.last()});
        }
    }
    std::sort(list.glitches.begin(), list.glitches.end(), [](const Glitch& a, const Glitch& b) {
        return std::tie(a.first, a.channel) < std::tie(b.first, b.channel);
    });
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
