#include "cli/CheckCommand.h"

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
    if (words.size() != 1 || !arguments.has(QStringLiteral("--rules")))
        throw UsageError(QStringLiteral("Aufruf: quennix-cli check DATEI|HISTORIE#N --rules REGELN.json"));
    try {
        const NamedCapture named = loadNamedCapture(words[0], arguments);
        const RuleCheck check(arguments, named.historyReference);
        const std::vector<RuleResult> results = check.evaluate(named.capture);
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
