// quennix-cli: the module's conversation on the command line, without a display.
#include "cli/CliArguments.h"
#include "cli/Commands.h"
#include "cli/ModuleConversation.h"

#include <QCoreApplication>
#include <QTextStream>

#include <csignal>
#include <cstdio>

namespace {

// Runs in signal context, at any point of the program, so what it calls must stay
// async-signal-safe: no allocation, locks or output.
void interruptHandler(int)
{
    ModuleConversation::requestInterrupt();
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quennix-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QUENNIX_VERSION));
    std::signal(SIGINT, interruptHandler);
    std::signal(SIGTERM, interruptHandler);

    QTextStream out(stdout);
    try {
        // Needs the application object from above; mid(1) drops the program name.
        return runCommand(QCoreApplication::arguments().mid(1), out);
    } catch (const UsageError& error) {
        // A usage text carried by the error goes before the general one.
        const QString usage = error.usage.isEmpty() ? usageText() : error.usage;
        std::fprintf(stderr, "quennix-cli: %s\n\n%s", error.what(), qPrintable(usage));
        return 2;
    } catch (const CommandFailure& error) {
        // Writes out buffered results first, so that they come before the error message.
        out.flush();
        std::fprintf(stderr, "quennix-cli: %s\n", error.what());
        return 1;
    }
}
