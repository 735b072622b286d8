// quennix-cli capture: captures with the module and writes each capture to a file.
#include "cli/CaptureArguments.h"
#include "cli/CliArguments.h"
#include "cli/HelpText.h"
#include "cli/HistoryCommand.h"
#include "cli/ModuleConversation.h"
#include "cli/OutputFile.h"
#include "cli/SampleTimeChoice.h"
#include "files/ProfileFile.h"
#include "history/HistoryStore.h"

#include <QFileInfo>
#include <QTextStream>

#include <unistd.h>

namespace {

/// "aufnahme.qnd" and 2 give "aufnahme-2.qnd".
QString numberedPath(const QString& path, int number)
{
    const QFileInfo info(path);
    // suffix() looks at the file name alone and gives what follows its last dot, so "dir.x/aus"
    // has none and "aus.tar.gz" has "gz". The dot is put back only when there is a suffix for it
    // to precede.
    const QString suffix = info.suffix().isEmpty() ? QString() : QStringLiteral(".") + info.suffix();
    // The path is cut by the length of the suffix, which keeps the directory part as typed:
    // "aus.vcd" has 7 characters, less 4 for ".vcd" leaves "aus", and number 1 gives "aus-1.vcd".
    // Without a suffix the number ends the name.
    return path.left(path.size() - suffix.size()) + QStringLiteral("-%1").arg(number) + suffix;
}

}  // namespace

// This text is for the reader only; which options are accepted is decided by allowOnly in
// runCapture, so a new option has to go into both.
QString captureUsage()
{
    return usageLines({QStringLiteral("capture --trigger MUSTER --sampletime ZEIT|CODE --pretrigger CODE -o AUSGABE "
                                      "[--channels 0,1,2] [--count N] [--history VERLAUF.sqlite] "
                                      "[--port N|COMn|PFAD] [--baud B] [--timeout S]")})
           + helpParagraph(QStringLiteral(
               "Identifiziert das Modul, nimmt mit der Einstellung auf und schreibt die Aufzeichnung in eine Datei; "
               "eine .qnd-Datei ist die, die \"Datei\" → \"Speichern\" im Fenster nach derselben Aufzeichnung "
               "schreibt (das Profil nach dem Start mit den gewählten Einträgen). Gibt den Namen jeder geschriebenen "
               "Datei aus. Eine Zeitüberschreitung, Strg-C oder SIGTERM sendet \"*\" wie Stop, gibt die "
               "Schnittstelle frei und hinterlässt keine halbe Datei."))
           + optionsHeading()
           + optionHelp(QStringLiteral("--trigger MUSTER"),
                        QStringLiteral("8 Zeichen H, L oder X, Kanal 7 zuerst, wie die Trigger-Listen von oben nach "
                                       "unten stehen"))
           + optionHelp(QStringLiteral("--sampletime ZEIT|CODE"),
                        QStringLiteral("die Abtastzeit, eine der Zeiten, die der erkannte Takt anbietet (1us, "
                                       "12,5ns, 0.0125us; Einheiten ns, us, µs, ms, s; Punkt oder Komma), oder ihr "
                                       "Code 0 bis 15, die Stelle in der Liste \"Sampletime\"; \"identify "
                                       "--json\" nennt beide"))
           + optionHelp(QStringLiteral("--pretrigger CODE"), QStringLiteral("8 (0,0%) bis 1 (87,5%)"))
           + outputOptionsHelp()
           + optionHelp(QStringLiteral("--count N"),
                        QStringLiteral("nimmt N-mal nacheinander auf wie \"Auto\" und nummeriert die Dateien "
                                       "(aus-1.vcd, aus-2.vcd …)"))
           + optionHelp(QStringLiteral("--history VERLAUF.sqlite"),
                        QStringLiteral("hängt jede Aufzeichnung an diesen Verlauf an (er wird angelegt, wenn es ihn "
                                       "nicht gibt)"))
           + moduleOptionsHelp();
}

// What the command line alone can settle is read first, so that a wrong call ends before the
// module is addressed. Errors leave as exceptions; 0 is the single return value.
int runCapture(const CliArguments& arguments, QTextStream& out)
{
    arguments.refusePositional();
    arguments.allowOnly(moduleOptions()
                        + QSet<QString>{QStringLiteral("--trigger"), QStringLiteral("--sampletime"),
                                        QStringLiteral("--pretrigger"), QStringLiteral("-o"), QStringLiteral("--count"),
                                        QStringLiteral("--channels"), QStringLiteral("--history")});
    CaptureSetup setup = captureSetupOf(arguments);
    // Kept as a choice for now, because it becomes a code only with the identity of the module.
    const SampleTimeChoice sampleTime = SampleTimeChoice::of(arguments);
    const QString output = arguments.text(QStringLiteral("-o"));
    const CaptureFileFormat format = outputFormatOf(output);
    const int count = arguments.number(QStringLiteral("--count"), 1, 100000, 1);
    // The profile the window has after start-up, with the chosen entries (the
    // sample time is known once the module is).
    ProfileData profile = profileOf(setup, arguments);
    const PortChoice port = choosePort(arguments);
    const int timeout = moduleTimeout(arguments);
    // The command line is sound; the module is not asked when the file could not be written.
    checkOutputWritable(count == 1 ? output : numberedPath(output, 1));
    // Obtained before the conversation with the module starts, so that a failure here costs no
    // capture.
    const std::unique_ptr<HistoryStore> history = historyForCapture(arguments);

    ModuleConversation module(port, timeout);
    // Progress is shown only when standard error is a terminal, which keeps it out of redirected
    // logs.
    module.showProgress(::isatty(STDERR_FILENO) == 1);
    // Must come before identity() is used below for the sample time and for the saved files.
    module.identify();
    setup.sampleTimeCode = sampleTime.codeFor(module.session().identity());
    // The same code goes to the module and into the profile, so that the file names the sample
    // time the capture was made with.
    profile.sampleTimeIndex = setup.sampleTimeCode;

    // The lambda holds references to locals of this function and must not be kept beyond it.
    module.capture(setup, count, [&](int number, const Capture& captured) {
        const QString path = count == 1 ? output : numberedPath(output, number);
        saveCapturedFile(path, format, profile, captured, module.session().identity());
        appendToHistory(history.get(), captured);
        out << path << '\n';
        // Flushed for each capture, so that a program reading the output through a pipe learns of
        // a file at once and not at the end of a long series.
        out.flush();
    });
    return 0;
}
