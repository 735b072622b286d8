// quennix-cli identify: the module's identification.
#include "cli/CliArguments.h"
#include "cli/HelpText.h"
#include "cli/ModuleConversation.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

#include <cmath>

namespace {

/// The identification as `identify --json` prints it.
QJsonObject identityJson(const ModuleIdentity& identity)
{
    // One object per entry, in the table's order. The period takes the way over an integer because
    // 12500 and 1e12 are both exact as doubles, so their quotient is rounded only once;
    // multiplying 12.5 by 1e-9 would start from a factor that is already rounded.
    QJsonArray sampleTimes;
    for (const SampleTimeEntry& entry : identity.sampleTimes) {
        // Through whole picoseconds: 12,5 ns gives the double nearest to 12.5e-9 s.
        const double periodS = double(std::llround(identity.periodNs(entry.code) * 1000.0)) / 1e12;
        sampleTimes.append(QJsonObject{{QStringLiteral("code"), entry.code},
                                       {QStringLiteral("text"), entry.text.trimmed()},
                                       {QStringLiteral("period_s"), periodS}});
    }
    // A clock that is neither of the two becomes null, so the key is present in each output and a
    // script can test for it.
    const QJsonValue clock = identity.clock == ModuleClock::MHz50   ? QJsonValue(50)
                             : identity.clock == ModuleClock::MHz80 ? QJsonValue(80)
                                                                    : QJsonValue(QJsonValue::Null);
    // The division drops the remainder, so 32000 and 32768 samples would both read "32k";
    // "samples" carries the exact count.
    return {{QStringLiteral("clock_mhz"), clock},
            {QStringLiteral("memory"), QStringLiteral("%1k").arg(identity.Sample_Anzahl / 1000)},
            {QStringLiteral("samples"), identity.Sample_Anzahl},
            {QStringLiteral("hardware"), identity.HW_Version},
            {QStringLiteral("firmware"), identity.SW_Version},
            {QStringLiteral("sample_times"), sampleTimes}};
}

}  // namespace

QString identifyUsage()
{
    return usageLines({QStringLiteral("identify [--port N|COMn|PFAD] [--baud B] [--timeout S] [--json]")})
           + helpParagraph(QStringLiteral("Setzt das Modul zurück und gibt aus, was seine Kennung sagt: Takt, "
                                          "Speicher, Samples, Hardware- und Firmware-Version."))
           + optionsHeading() + moduleOptionsHelp()
           + optionHelp(QStringLiteral("--json"),
                        QStringLiteral("als JSON-Objekt: clock_mhz, memory (4k … 32k), samples, hardware, firmware "
                                       "und sample_times, die Abtastzeiten des Takts (je code, text, period_s)"));
}

// The options are checked before the conversation begins, so a mistyped one is reported without
// resetting the module. identify() throws when no answer comes or when the answer is not the
// module's, so the output below it runs only with a recognised identification.
int runIdentify(const CliArguments& arguments, QTextStream& out)
{
    arguments.refusePositional();
    arguments.allowOnly(moduleOptions() + QSet<QString>{QStringLiteral("--json")});
    ModuleConversation module(choosePort(arguments), moduleTimeout(arguments));
    module.identify();
    const ModuleIdentity identity = module.session().identity();
    if (arguments.has(QStringLiteral("--json"))) {
        out << QString::fromUtf8(QJsonDocument(identityJson(identity)).toJson());
        return 0;
    }
    out << "Takt: " << (identity.clock == ModuleClock::MHz50 ? "50MHz" : "80MHz") << '\n';
    out << "Speicher: " << identity.Sample_Anzahl / 1000 << "kB\n";
    out << "Samples: " << identity.Sample_Anzahl << '\n';
    out << "Hardware: " << identity.HW_Version << '\n';
    out << "Firmware: " << identity.SW_Version << '\n';
    return 0;
}
