/*
 * Judges one stored capture by a rule file and turns the verdict into an exit status. The capture
 * is loaded first, since the reference stored with it is handed to the rule check; then the rules
 * are evaluated, and only after that is anything written to the output. Hits go to the output,
 * while rules that could not be checked and failures go to standard error, unless JSON is asked
 * for, which carries every result.
 */
#include "cli/CheckCommand.h"
#include "cli/HelpText.h"
#include "cli/LoadedCapture.h"

#include "cli/CliArguments.h"
#include "cli/NamedCapture.h"
#include "cli/RuleCheck.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTextStream>

#include <cstdio>

int checkCapture(const CliArguments& arguments, QTextStream& out)
{
    arguments.allowOnly({QStringLiteral("--rules"), QStringLiteral("--reference"), QStringLiteral("--json"),
                         QStringLiteral("--memory"), QStringLiteral("--clock")});
    const QStringList words = arguments.positional();
    // A missing --rules is a wrong call and throws UsageError out here, before the try block.
    if (words.size() != 1 || !arguments.has(QStringLiteral("--rules")))
        throw UsageError(QStringLiteral("check erwartet eine Aufzeichnung und --rules."));
    try {
        const NamedCapture named = loadNamedCapture(words[0], arguments);
        // The rule check gets the arguments as well, because --rules and --reference are read from
        // there.
        const RuleCheck check(arguments, named.historyReference);
        const std::vector<RuleResult> results = check.evaluate(named.capture);
        // A hit alone does not decide the exit status: failsCheck() judges the results, so reasons
        // can be printed while the command still returns 0.
        const bool fails = check.failsCheck(results);
        if (arguments.has(QStringLiteral("--json"))) {
            QJsonArray list;
            for (const RuleResult& result : results)
                list.append(resultJson(result));
            const QJsonObject answer{{QStringLiteral("capture"), words[0]},
                                     {QStringLiteral("fails"), fails},
                                     {QStringLiteral("results"), list}};
            out << QJsonDocument(answer).toJson(QJsonDocument::Compact) << '\n';
        } else {
            // A rule that was checked and did not hit prints nothing, so empty output with status
            // 0 can still come with messages on standard error.
            for (const RuleResult& result : results) {
                if (result.hit)
                    out << result.reason << '\n';
                else if (!result.checked)
                    std::fprintf(stderr, "quennix-cli: nicht geprüft: %s\n", qPrintable(result.reason));
            }
        }
        return fails ? 1 : 0;
    } catch (const CommandFailure& failure) {
        // 1 says "a rule failed"; what could not be judged at all is 2, as grep and cmp have it.
        std::fprintf(stderr, "quennix-cli: %s\n", failure.what());
        return 2;
    }
}

QString checkUsage()
{
    return usageLines(
               {QStringLiteral("check DATEI|VERLAUF.sqlite#N --rules REGELN.json [--reference DATEI|VERLAUF.sqlite#N] "
                               "[--json] [--memory 4k|8k|16k|32k] [--clock 50|80]")})
           + helpParagraph(QStringLiteral(
               "Prüft eine gespeicherte Aufzeichnung mit den Regeln (docs/rules.md) und nennt jeden Treffer. Ende 0, "
               "wenn keine Regel anschlägt, die scheitern lässt; 1, wenn eine anschlägt; 2 bei Fehlern."))
           + optionsHeading() + optionHelp(QStringLiteral("--rules REGELN.json"), QStringLiteral("die Regeldatei"))
           + optionHelp(QStringLiteral("--reference DATEI|VERLAUF.sqlite#N"),
                        QStringLiteral("die Referenz der Regeln \"differs\"; ohne sie die Referenz des Verlaufs"))
           + optionHelp(QStringLiteral("--json"), QStringLiteral("die Ergebnisse als JSON")) + captureFileOptionsHelp();
}
