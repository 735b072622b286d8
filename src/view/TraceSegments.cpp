#include "view/TraceSegments.h"
#include "core/Rounding.h"

#include "view/TraceMapping.h"

#include <algorithm>

namespace {

/// The byte of a sample as the traces show it. A sample outside the buffer
/// (the strip repaint around a marker near either end of the capture, or a
/// capture aligned past the received bytes) is not read: it is drawn low on
/// every channel, like a cleared buffer.
uint8_t drawnByte(const Capture& capture, int sampleIndex)
{
    return capture.sampleAt(sampleIndex).value_or(0);
}

ViewColour levelColour(bool high)
{
    return high ? ViewColour::Yellow : ViewColour::White;
}

TraceSegment levelLine(int x1, int x2, int channel, bool high)
{
    const int y = high ? TraceMapping::highY(channel) : TraceMapping::lowY(channel);
    return {x1, y, x2, y, levelColour(high)};
}

/// The vertical edge at x joining the low and the high level of a channel,
/// coloured by the new level.
TraceSegment edgeLine(int x, int channel, bool rising)
{
    return {x, TraceMapping::lowY(channel), x, TraceMapping::highY(channel), levelColour(rising)};
}

}  // namespace

std::vector<TraceSegment> traceSegments(const Capture& capture, const ViewState& view, const ChannelSelection& shown,
                                        int X_Anfang, int X_Ende)
{
    const TraceMapping mapping = TraceMapping::of(capture, view);
    std::vector<TraceSegment> segments;
    // Every sample gives each shown channel a level line (edges come on top):
    // room for the lines of a range inside the capture spares the vector's growth.
    const long long rangeSamples = static_cast<long long>(X_Ende) - X_Anfang + 1;
    if (rangeSamples > 0 && rangeSamples <= capture.Sample_Anzahl)
        segments.reserve(static_cast<size_t>(rangeSamples * std::count(shown.begin(), shown.end(), true)));
    std::array<bool, 8> previous{};
    // A 64-bit counter, so that a range ending at the top of int cannot overflow.
    for (long long i = X_Anfang; i <= X_Ende; ++i) {
        const uint8_t value = drawnByte(capture, int(i));
        const int x = mapping.xOf(int(i));
        for (int k = 0; k < 8; ++k) {
            const bool current = (value >> k) & 1;
            if (i == X_Anfang)
                previous[k] = current;
            if (!shown[k])
                continue;
            if (current != previous[k]) {
                segments.push_back(edgeLine(x, k, current));
                previous[k] = current;
            }
            segments.push_back(levelLine(x, x + 1, k, current));
        }
    }
    return segments;
}
