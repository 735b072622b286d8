// The command line's `history` and `compare`, as a user types them against a
// history of three captures.
//
// Input: the words of the command line after "quennix-cli", one a line (a
// word "@" stands for the history's path, "@#N" for its capture N, "=" for a
// file to write in a folder of the target's own). A command line that cannot
// be used is refused with a text; one that can ends 0, 1 or 2.
#include "FuzzCheck.h"
#include "cli/CliArguments.h"
#include "cli/Commands.h"
#include "core/Capture.h"
#include "history/HistoryStore.h"

#include <CaptureBuilder.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

Capture moduleCapture(uint8_t variant)
{
    Capture capture;
    capture.Sample_Anzahl = 4000;
    capture.Puffer_Groesse = 4200;
    capture.Takt_Zeit = 1000;
    capture.Trigger_Pos = 2000;
    capture.Sample_Daten = vmodule::captureSamples(2000, 2000, 4000, true);
    capture.Sample_Daten[2100] ^= variant;
    capture.Flag_Daten = true;
    return capture;
}

/// A folder with the history of three captures, made once.
struct Folder {
    QTemporaryDir dir;
    QString history = dir.filePath(QStringLiteral("verlauf.sqlite"));

    Folder()
    {
        HistoryStore store;
        if (!store.create(history).isEmpty())
            std::abort();
        for (uint8_t variant : {0, 0x80, 0x01})
            store.append(moduleCapture(variant));
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_history_command";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    static const Folder folder;

    QStringList words;
    for (const QString& line : QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)).split(u'\n')) {
        QString word = line;
        if (word == QLatin1String("@"))
            word = folder.history;
        else if (word.startsWith(QLatin1String("@#")))
            word = folder.history + word.mid(1);
        else if (word.startsWith(u'='))
            word = folder.dir.filePath(QStringLiteral("aus") + word.mid(1).remove(u'/'));
        words << word;
    }
    // Only the commands that read histories and capture names; the others talk to a module.
    if (words.isEmpty() || (words.first() != QLatin1String("history") && words.first() != QLatin1String("compare")))
        return 0;

    QString printed;
    QTextStream out(&printed);
    try {
        const int status = runCommand(words, out);
        fuzzCheck(status >= 0 && status <= 2, "a command ends 0, 1 or 2");
    } catch (const UsageError& error) {
        fuzzCheck(*error.what() != '\0', "a refused command line says why");
    } catch (const CommandFailure& failure) {
        fuzzCheck(*failure.what() != '\0', "a failure says why");
    }
    return 0;
}
