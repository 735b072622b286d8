#pragma once

#include "analysis/RuleEvaluator.h"
#include "core/Capture.h"

#include <QJsonObject>

#include <optional>
#include <vector>

class CliArguments;

/// The rules of `--rules R.json` and the reference of `--reference
/// FILE|H.sqlite#N` that `check` and `monitor` judge captures with.
class RuleCheck {
public:
    /// Reads the options; without --reference the history's reference
    /// (`historyReference`) is compared with. Throws CommandFailure for a rule
    /// file with a fault (its line and column), an unreadable reference, or
    /// `differs` rules without any reference; UsageError for bad options.
    RuleCheck(const CliArguments& arguments, const std::optional<Capture>& historyReference);

    const RuleSet& rules() const { return m_evaluator.rules(); }
    /// One result per rule, in the file's order. Why the reference could not be
    /// compared goes to standard error.
    std::vector<RuleResult> evaluate(const Capture& capture) const;
    bool failsCheck(const std::vector<RuleResult>& results) const { return m_evaluator.failsCheck(results); }
    const RuleEvaluator& evaluator() const { return m_evaluator; }

private:
    RuleEvaluator m_evaluator;
    std::optional<Capture> m_reference;
};

/// {"rule": name, "hit": bool, "checked": bool, "sample": n or null, "reason": text}
QJsonObject resultJson(const RuleResult& result);
