/*
 * Folds one capture's rule results into a single plan and builds file names for the captures that
 * rules save. Each hit adds to the plan by its rule's action flags, while the overall fail verdict
 * comes from the evaluator.
 */
#include "analysis/RuleOutcome.h"

#include <QRegularExpression>

namespace {

CaptureFileFormat fileFormatOf(SaveFormat format)
{
    switch (format) {
    case SaveFormat::Vcd:
        return CaptureFileFormat::Vcd;
    case SaveFormat::Sr:
        return CaptureFileFormat::SigrokSession;
    case SaveFormat::Csv:
        return CaptureFileFormat::Csv;
    case SaveFormat::Qnd:
        break;
    }
    return CaptureFileFormat::Quennix;
}

}  // namespace

RuleOutcome ruleOutcome(const RuleEvaluator& evaluator, const std::vector<RuleResult>& results)
{
    RuleOutcome outcome;
    outcome.fails = evaluator.failsCheck(results);
    const std::vector<Rule>& rules = evaluator.rules().rules;
    // Results and rules pair up by index, so both must keep the same order; surplus entries on
    // either side are ignored.
    for (size_t i = 0; i < results.size() && i < rules.size(); ++i) {
        if (!results[i].hit)
            continue;
        const Rule& rule = rules[i];
        outcome.hits << rule.name;
        if (rule.then & RuleAction::Flag)
            outcome.flagReasons << results[i].reason;
        outcome.pin = outcome.pin || (rule.then & RuleAction::Pin);
        outcome.sound = outcome.sound || (rule.then & RuleAction::Sound);
        if (rule.then & RuleAction::Save)
            outcome.saves.push_back({rule.name, fileFormatOf(rule.saveFormat)});
        // The empty string doubles as "no stop yet", so later stopping rules don't replace the
        // first.
        if ((rule.then & RuleAction::Stop) && outcome.stopRule.isEmpty())
            outcome.stopRule = rule.name;
    }
    return outcome;
}

QString ruleSaveName(const QString& rule, qint64 number, const QDateTime& time)
{
    static const QRegularExpression unsafe(QStringLiteral("[^\\w.-]"), QRegularExpression::UseUnicodePropertiesOption);
    // Replacing "%" too keeps a rule name containing "%2" from capturing the number in the next
    // arg(). "Bus 1/Ä" becomes "Bus_1_Ä", as \w matches Unicode letters here.
    return QStringLiteral("%1-%2-%3")
        .arg(QString(rule).replace(unsafe, QStringLiteral("_")))
        .arg(number)
        .arg(time.toString(QStringLiteral("yyyyMMdd-HHmmss-zzz")));
}
