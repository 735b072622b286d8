/*
 * Turns the rule and reference options into one evaluator that judges captures. The constructor
 * does the option reading and file loading, so a faulty rule file or a needed but absent reference
 * ends the command before a capture is judged. evaluate() then derives a capture's facts against
 * the kept reference and passes both to the evaluator; resultJson() renders one result.
 */
#include "cli/RuleCheck.h"

#include "analysis/RuleFile.h"
#include "cli/CliArguments.h"
#include "cli/NamedCapture.h"
#include "history/CaptureFacts.h"

#include <cstdio>

namespace {

const QString rulesOption = QStringLiteral("--rules");
const QString referenceOption = QStringLiteral("--reference");

RuleSet rulesOf(const CliArguments& arguments)
{
    if (!arguments.has(rulesOption))
        return {};
    const QString path = arguments.text(rulesOption);
    Parsed<RuleSet, RuleFileError> parsed = loadRuleFile(path);
    if (!parsed)
        throw CommandFailure(QStringLiteral("%1: %2").arg(path, parsed.error.text()));
    return std::move(*parsed.value);
}

}  // namespace

RuleCheck::RuleCheck(const CliArguments& arguments, const std::optional<Capture>& historyReference)
    : m_evaluator(rulesOf(arguments))
    , m_reference(arguments.has(referenceOption)
                      ? std::optional<Capture>(loadNamedCapture(arguments.text(referenceOption), arguments).capture)
                      : historyReference)
{
    // rules() already works here, since m_evaluator is declared, and so built, before m_reference.
    // Rules that need no reference pass without one.
    if (m_reference || !usesReference(rules()))
        return;
    const auto differs = std::find_if(rules().rules.begin(), rules().rules.end(), [](const Rule& rule) {
        return std::holds_alternative<DiffersCondition>(rule.when);
    });
    throw CommandFailure(
        QStringLiteral("Die Regel »%1« vergleicht mit einer Referenz-Aufzeichnung: --reference DATEI|HISTORIE#N fehlt.")
            .arg(differs->name));
}

std::vector<RuleResult> RuleCheck::evaluate(const Capture& capture) const
{
    const CaptureFacts facts = captureFacts(capture, m_reference ? &*m_reference : nullptr);
    // The note matters only when a rule depends on the reference; otherwise it is dropped.
    if (!facts.referenceNote.isEmpty() && usesReference(rules()))
        std::fprintf(stderr, "quennix-cli: Referenz: %s\n", qPrintable(facts.referenceNote));
    return m_evaluator.evaluate(capture, facts.facts);
}

QJsonObject resultJson(const RuleResult& result)
{
    // A result without a sample gives null, because 0 would read as the first sample.
    return {{QStringLiteral("rule"), result.name},
            {QStringLiteral("hit"), result.hit},
            {QStringLiteral("checked"), result.checked},
            {QStringLiteral("sample"), result.sample ? QJsonValue(qint64(*result.sample)) : QJsonValue()},
            {QStringLiteral("reason"), result.reason}};
}
