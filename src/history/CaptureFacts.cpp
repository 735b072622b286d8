/*
 * Builds the facts as closures: pulses are measured from the capture on each call, whereas the
 * comparison with a reference runs once and leaves a list of ranges to search.
 */
#include "history/CaptureFacts.h"

#include "analysis/ChannelEdges.h"
#include "core/Capture.h"
#include "history/CaptureDiff.h"

#include <algorithm>
#include <memory>

CaptureFacts captureFacts(const Capture& capture, const Capture* reference)
{
    CaptureFacts made;
    made.facts.pulses = [&capture](int channel) {
        std::vector<RulePulse> pulses;
        for (const Pulse& pulse : findEdges(capture, channel, SampleRange::whole(capture)).pulses())
            pulses.push_back({pulse.high, pulse.first, pulse.length});
        return pulses;
    };
    if (!reference)
        return made;
    // All eight channels once; a rule's channels pick their ranges from them.
    const CaptureDiff diff(capture, *reference);
    if (!diff.compared()) {
        made.referenceNote = diff.note();
        return made;
    }
    // The list is shared because the closure outlives `diff`; copies of the closure then use one
    // list.
    auto ranges = std::make_shared<const std::vector<DiffRange>>(diff.ranges());
    made.facts.firstDifference = [ranges](uint8_t channels) {
        std::optional<int64_t> first;
        // Ranges are sorted by channel first, so the earliest start needs the whole list: channel
        // 0 from 40 and channel 2 from 7 give 7 for mask 5.
        for (const DiffRange& range : *ranges) {
            if ((channels >> range.channel) & 1)
                first = std::min<int64_t>(first.value_or(range.first), range.first);
        }
        return first;
    };
    return made;
}

bool usesReference(const RuleSet& rules)
{
    return std::any_of(rules.rules.begin(), rules.rules.end(),
                       [](const Rule& rule) { return std::holds_alternative<DiffersCondition>(rule.when); });
}
