/*
 * Judges a rule against its whole set: one "fail" rule changes the verdict for the others.
 */
#include "analysis/Rules.h"

#include <algorithm>

bool RuleSet::failsCheck(const Rule& rule) const
{
    const bool anyFail
        = std::any_of(rules.begin(), rules.end(), [](const Rule& r) { return r.then.testFlag(RuleAction::Fail); });
    return !anyFail || rule.then.testFlag(RuleAction::Fail);
}
