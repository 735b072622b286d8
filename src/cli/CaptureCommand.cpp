// quennix-cli capture: captures with the module and writes each capture to a file.
#include "acquisition/CaptureStart.h"
#include "cli/CliArguments.h"
#include "cli/HistoryCommand.h"
#include "cli/ModuleConversation.h"
#include "cli/OutputFile.h"
#include "files/ProfileFile.h"
#include "history/HistoryStore.h"
#include "view/ViewWindow.h"

#include <QFileInfo>
#include <QTextStream>

#include <unistd.h>

namespace {

/// "HXXXXXXL": channel 7 first, as the trigger lists stand from top to bottom.
std::array<int, 8> triggerIndexesOf(const QString& pattern)
{
    if (pattern.size() != 8)
        throw UsageError(QStringLiteral("--trigger erwartet 8 Zeichen H, L oder X (Kanal 7 zuerst), nicht \"%1\".")
                             .arg(pattern));
    std::array<int, 8> indexes{};
    for (int i = 0; i < 8; ++i) {
        const QChar c = pattern.at(i).toUpper();
        const int channel = 7 - i;
        if (c == u'X')
            indexes[channel] = Trigger_X;
        else if (c == u'H')
            indexes[channel] = Trigger_H;
        else if (c == u'L')
            indexes[channel] = Trigger_L;
        else
            throw UsageError(QStringLiteral("--trigger erwartet nur H, L oder X, nicht \"%1\".").arg(pattern));
    }
    return indexes;
}

/// "aufnahme.qnd" and 2 give "aufnahme-2.qnd".
QString numberedPath(const QString& path, int number)
{
    const QFileInfo info(path);
    const QString suffix = info.suffix().isEmpty() ? QString() : QStringLiteral(".") + info.suffix();
    return path.left(path.size() - suffix.size()) + QStringLiteral("-%1").arg(number) + suffix;
}

}  // namespace

QString captureUsage()
{
    return QStringLiteral(
        "  quennix-cli capture --trigger MUSTER --sampletime CODE --pretrigger CODE -o AUSGABE\n"
        "              [--channels 0,1,2] [--count N] [--history VERLAUF.sqlite]\n"
        "              [--port N|PFAD] [--baud B] [--timeout S]\n");
}

int runCapture(const CliArguments& arguments, QTextStream& out)
{
    arguments.refusePositional();
    arguments.allowOnly(moduleOptions()
                        + QSet<QString>{QStringLiteral("--trigger"), QStringLiteral("--sampletime"),
                                        QStringLiteral("--pretrigger"), QStringLiteral("-o"),
                                        QStringLiteral("--count"), QStringLiteral("--channels"),
                                        QStringLiteral("--history")});
    CaptureSetup setup;
    setup.triggerIndexes = triggerIndexesOf(arguments.text(QStringLiteral("--trigger")));
    const int sampleTimeCode = arguments.number(QStringLiteral("--sampletime"), 0, 15);
    setup.sampleTimeCode = static_cast<uint8_t>(sampleTimeCode);
    setup.pretriggerCode = static_cast<uint8_t>(arguments.number(QStringLiteral("--pretrigger"), 1, 8));
    const QString output = arguments.text(QStringLiteral("-o"));
    const CaptureFileFormat format = outputFormatOf(output);
    const int count = arguments.number(QStringLiteral("--count"), 1, 100000, 1);

    const std::unique_ptr<HistoryStore> history = historyForCapture(arguments);
    ModuleConversation module(choosePort(arguments), moduleTimeout(arguments));
    module.showProgress(::isatty(STDERR_FILENO) == 1);
    module.identify();
    const ModuleIdentity identity = module.session().identity();
    // A module of an unknown clock keeps the list as it was: the codes of a 50 MHz one.
    const int offered = identity.sampleTimes.isEmpty() ? 15 : static_cast<int>(identity.sampleTimes.size());
    if (sampleTimeCode >= offered)
        throw UsageError(QStringLiteral("Das Modul bietet die Abtastzeit-Codes 0 bis %1, nicht %2.")
                             .arg(offered - 1)
                             .arg(sampleTimeCode));

    // The profile the window has after start-up, with the chosen entries.
    ProfileData profile = ProfileData::atStartup();
    profile.sampleTimeIndex = sampleTimeCode;
    profile.pretriggerIndex = 8 - setup.pretriggerCode;
    profile.triggerIndex = setup.triggerIndexes;
    applyChannelChoice(profile, arguments);

    ViewState view;
    module.capture(setup, count, [&](int number, const Capture& captured) {
        // The view the window shows after a capture, as its file stores it.
        view.resetForStart();
        updateViewWindow(captured, view);
        const QString path = count == 1 ? output : numberedPath(output, number);
        writeCaptureFile(path, format, profile, captured, view);
        appendToHistory(history.get(), captured);
        out << path << '\n';
        out.flush();
    });
    return 0;
}
