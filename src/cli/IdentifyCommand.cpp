// quennix-cli identify: the module's identification.
#include "cli/CliArguments.h"
#include "cli/ModuleConversation.h"

#include <QTextStream>

QString identifyUsage()
{
    return QStringLiteral("  quennix-cli identify [--port N|PFAD] [--baud B] [--timeout S]\n");
}

int runIdentify(const CliArguments& arguments, QTextStream& out)
{
    arguments.refusePositional();
    arguments.allowOnly(moduleOptions());
    ModuleConversation module(choosePort(arguments), moduleTimeout(arguments));
    module.identify();
    const ModuleIdentity identity = module.session().identity();
    out << "Takt: " << (identity.clock == ModuleClock::MHz50 ? "50MHz" : "80MHz") << '\n';
    out << "Speicher: " << identity.Sample_Anzahl / 1000 << "kB\n";
    out << "Samples: " << identity.Sample_Anzahl << '\n';
    out << "Hardware: " << identity.HW_Version << '\n';
    out << "Firmware: " << identity.SW_Version << '\n';
    return 0;
}
