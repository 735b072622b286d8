#pragma once

#include "analysis/Rules.h"
#include "analysis/WordSearch.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

struct Capture;

/// A whole pulse on one channel: both its edges lie inside the capture.
struct RulePulse {
    bool high = true;         ///< the level of the pulse
    int64_t firstSample = 0;  ///< sample index of its first sample
    int64_t samples = 0;      ///< its length in samples
};

/// What the conditions `differs` and `pulse` need beyond the capture, computed
/// by the caller for the capture being evaluated. A fact left unset leaves the
/// rules that need it unchecked.
struct RuleFacts {
    /// The first sample index at which the capture differs from the reference
    /// capture on one of `channels` (bit n: channel n); nothing when they agree.
    std::function<std::optional<int64_t>(uint8_t channels)> firstDifference;
    /// The whole pulses of `channel` (0 … 7), in the order of the capture.
    std::function<std::vector<RulePulse>(int channel)> pulses;
};

/// What one rule found in one capture.
struct RuleResult {
    QString name;
    bool hit = false;
    bool checked = true;            ///< false: a fact or the sample period the rule needs was missing
    std::optional<int64_t> sample;  ///< where it hit, for conditions that hit at a place
    /// German, e.g. "Regel »Antwort«: Muster A5 ?? 3C bei Sample 1234".
    QString reason;
};

/// Checks the rules of a set against captures: `stuck`, `decoded` and `count`
/// on the capture itself (decoded with the rule's set-up, searched with its
/// query), `differs` and `pulse` through the facts the caller gives.
class RuleEvaluator {
public:
    explicit RuleEvaluator(RuleSet rules);

    /// One result per rule, in the order of the set. A decoder shared by
    /// several rules decodes the capture once. A search that ran out of time
    /// counts as a hit, saying so: a check must not pass on what was not searched.
    std::vector<RuleResult> evaluate(const Capture& capture, const RuleFacts& facts = {}) const;

    /// Whether `results` (of evaluate) fail the check: a rule that fails
    /// checks (RuleSet::failsCheck) hit. Unchecked rules do not fail it.
    bool failsCheck(const std::vector<RuleResult>& results) const;

    const RuleSet& rules() const { return m_rules; }

private:
    RuleSet m_rules;
    /// Per rule: its query read once, when it has one.
    std::vector<std::optional<Parsed<WordQuery>>> m_queries;
};
