// Rule files, as the rule dialog and the command line load them.
//
// Input: the file. A refused file names a place inside it; a file that is read
// writes back to a text that reads to the same rules and writes to the same
// bytes again, and its rules evaluate on a capture of the virtual module's
// signals with made-up differences and pulses, to an outcome whose files keep
// to the working folder.
#include "FuzzCheck.h"
#include "analysis/RuleEvaluator.h"
#include "analysis/RuleFile.h"
#include "analysis/RuleOutcome.h"
#include "core/Capture.h"

#include <CaptureBuilder.h>

namespace {

Capture moduleCapture()
{
    Capture capture;
    capture.Sample_Daten = vmodule::captureSamples(0, 0, 2000, true);
    capture.Sample_Anzahl = 2000;
    capture.Takt_Zeit = 1000;
    return capture;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const Capture capture = moduleCapture();

    const QByteArray file = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const Parsed<RuleSet, RuleFileError> parsed = parseRuleFile(file);
    if (!parsed) {
        const RuleFileError& error = parsed.error;
        fuzzCheck(!error.message.isEmpty(), "a refused file says why");
        fuzzCheck(error.line >= 1 && error.line <= file.count('\n') + 1 && error.column >= 1,
                  "a refused file names a place inside it");
        return 0;
    }
    const QByteArray written = ruleFileText(*parsed.value);
    const Parsed<RuleSet, RuleFileError> again = parseRuleFile(written);
    fuzzCheck(again && *again.value == *parsed.value, "written rules read back the same");
    fuzzCheck(ruleFileText(*again.value) == written, "written rules write the same bytes again");

    RuleFacts facts;
    facts.firstDifference = [](uint8_t channels) -> std::optional<int64_t> {
        return channels & 1 ? std::optional<int64_t>(17) : std::nullopt;
    };
    facts.pulses = [](int channel) { return std::vector<RulePulse>{{channel % 2 == 0, 3, channel + 1}}; };
    const RuleEvaluator evaluator(*parsed.value);
    const std::vector<RuleResult> results = evaluator.evaluate(capture, facts);
    fuzzCheck(results.size() == parsed.value->rules.size(), "each rule has its result");
    for (const RuleResult& result : results)
        fuzzCheck(result.checked && !result.reason.isEmpty(), "every rule of a file is checked, with a reason");
    // What the hits ask for: the names of the files they save never leave the folder.
    const RuleOutcome outcome = ruleOutcome(evaluator, results);
    fuzzCheck(outcome.fails == evaluator.failsCheck(results), "the outcome fails as the check does");
    fuzzCheck(outcome.hits.size() <= qsizetype(results.size()), "no more hits than rules");
    for (const RuleOutcome::Save& save : outcome.saves) {
        const QString name = ruleSaveName(save.rule, 1, QDateTime::fromMSecsSinceEpoch(0, Qt::UTC));
        fuzzCheck(!name.contains(u'/'), "a saved file's name stays in the folder");
    }
    return 0;
}
