/*
 * Serves the commands that list, export, compare and fill a capture history. historyCommand and
 * compareCommand take the positional words apart, limit the options and write the result to the
 * given stream. Their reads from a history go through openForReading and readCapture, which turn
 * the store's error text into a CommandFailure. compareCommand catches that exception and returns
 * 2, because 0 and 1 already carry its answer. For a capture run, historyForCapture opens or
 * creates a store for writing, and appendToHistory adds one capture per call to it.
 */
#include "cli/HistoryCommand.h"
#include "cli/HelpText.h"

#include "acquisition/TimeBase.h"
#include "cli/CliArguments.h"
#include "cli/LoadedCapture.h"
#include "cli/OutputFile.h"
#include "core/TriggerPattern.h"
#include "files/ProfileFile.h"
#include "history/CaptureDiff.h"
#include "history/HistoryCaptureName.h"
#include "history/HistoryFormat.h"
#include "history/HistoryStore.h"
#include "view/ViewWindow.h"

#include <QFileInfo>
#include <QTextStream>

#include <cstdio>

namespace {

const QString jsonOption = QStringLiteral("--json");
const QString outputOption = QStringLiteral("-o");

// Hands back the store it was given, so that opening can stand inside a call's argument; the
// caller owns the store and keeps it alive.
HistoryStore& openForReading(HistoryStore& store, const QString& path)
{
    const QString error = store.open(path, HistoryStore::Access::ReadOnly);
    if (!error.isEmpty())
        throw CommandFailure(error);
    return store;
}

// An empty result becomes a CommandFailure with the store's last error, so callers need no check
// of their own.
Capture readCapture(const HistoryStore& store, CaptureNumber number)
{
    std::optional<Capture> capture = store.read(number);
    if (!capture)
        throw CommandFailure(store.lastError());
    // The local is an optional, not a Capture, so a plain return of its content would copy all
    // samples.
    return std::move(*capture);
}

/// The profile the window has after start-up, set up as the capture was made.
ProfileData profileOf(const Capture& capture)
{
    // What is not set below, such as the channel names, keeps its start-up value.
    ProfileData profile = ProfileData::atStartup();
    profile.sampleTimeIndex = capture.sampleTimeCode;
    // The profile counts in the opposite direction to the capture: code 2 gives index 6, code 8
    // gives index 0.
    profile.pretriggerIndex = 8 - capture.pretriggerCode;
    for (int channel = 0; channel < 8; ++channel) {
        const uint8_t bit = uint8_t(1u << channel);
        // The mask goes before the pattern. With mask 0x01 and pattern 0x03, channel 0 becomes X
        // although its pattern bit is set, channel 1 becomes H and channels 2 to 7 become L.
        profile.triggerIndex[channel] = capture.triggerMask & bit      ? Trigger_X
                                        : capture.triggerPattern & bit ? Trigger_H
                                                                       : Trigger_L;
    }
    return profile;
}

// The store arrives already open, so an unreadable history is reported before a bad option or
// number. Number and output are checked before the capture is read, and writing comes last, so a
// failure up to then leaves no output file behind.
int exportCapture(const HistoryStore& store, const CliArguments& arguments, const QString& numberText)
{
    arguments.allowOnly({outputOption});
    bool ok = false;
    // ok turns false for text that is no integer or does not fit 64 bits; "0" and negative numbers
    // parse and are refused by the second test.
    const CaptureNumber number = numberText.toLongLong(&ok);
    if (!ok || number < 1)
        throw UsageError(
            QStringLiteral("Die Nummer einer Aufzeichnung ist eine ganze Zahl ab 1, nicht \"%1\".").arg(numberText));
    const QString output = arguments.text(outputOption);
    const CaptureFileFormat format = outputFormatOf(output);
    const Capture capture = readCapture(store, number);
    // The view the window shows right after the capture arrived.
    ViewState view;
    view.resetForStart();
    updateViewWindow(capture, view);
    // A *.qnd file is read under the 80 MHz module's sample times unless told otherwise.
    writeCaptureFile(output, format, profileOf(capture), capture, view, timeTable(ModuleClock::MHz80).Takt_Zeit);
    return 0;
}

/// A capture file, loaded as the other commands load one, or "FILE#N" of a history.
Capture captureNamed(const QString& name, const CliArguments& arguments)
{
    // An existing file of exactly this name goes first, so a capture file whose own name looks
    // like FILE#N can still be loaded.
    if (const std::optional<HistoryCaptureName> stored = parseHistoryCaptureName(name);
        stored && !QFileInfo::exists(name)) {
        HistoryStore store;
        return readCapture(openForReading(store, stored->path), stored->number);
    }
    return loadCaptureForCommand(name, arguments).capture;
}

/// The end of a comparison that cannot answer yes or no.
int notCompared(const QString& reason)
{
    std::fprintf(stderr, "quennix-cli: %s\n", qPrintable(reason));
    return 2;
}

}  // namespace

QString historyUsage()
{
    return usageLines({QStringLiteral("history VERLAUF.sqlite list [--json]"),
                       QStringLiteral("history VERLAUF.sqlite export N -o AUSGABE")})
           + helpParagraph(QStringLiteral(
               "Liest einen Verlauf, ohne ihn zu ändern: \"list\" gibt seine Aufzeichnungen aus (Nummer, Zeit, "
               "Einstellung, Markierung, Bezeichnung) als CSV, \"export\" schreibt Aufzeichnung N als Datei."))
           + optionsHeading() + optionHelp(QStringLiteral("--json"), QStringLiteral("die Liste als JSON"))
           + outputOptionsHelp();
}

QString compareUsage()
{
    return usageLines({QStringLiteral("compare A B [--json] [--memory 4k|8k|16k|32k] [--clock 50|80]")})
           + helpParagraph(QStringLiteral(
               "Vergleicht Aufzeichnung B mit der Referenz A, auf den Trigger ausgerichtet; A und B sind "
               "Aufzeichnungsdateien oder VERLAUF.sqlite#N. Gibt die Bereiche, in denen sie sich unterscheiden, als "
               "CSV aus (channel,first_sample,last_sample,first_s,last_s). Ende 0: gleich, 1: verschieden, 2: "
               "nicht lesbar oder nicht vergleichbar."))
           + optionsHeading() + optionHelp(QStringLiteral("--json"), QStringLiteral("die Bereiche als JSON"))
           + captureFileOptionsHelp();
}

// Success returns 0 and everything else leaves as an exception. The number of words must fit the
// form exactly: "list" with a further word or "export" without a number ends in the usage text.
int historyCommand(const CliArguments& arguments, QTextStream& out)
{
    const QStringList words = arguments.positional();
    const QString usage = historyUsage();
    if (words.size() < 2)
        throw UsageError(usage);
    HistoryStore store;
    if (words[1] == QLatin1String("list") && words.size() == 2) {
        arguments.allowOnly({jsonOption});
        openForReading(store, words[0]);
        const QList<HistoryEntry> entries = store.entries();
        // An empty list could mean an empty history or a failed read; only lastError() tells the
        // two apart.
        if (!store.lastError().isEmpty())
            throw CommandFailure(store.lastError());
        out << (arguments.has(jsonOption) ? historyListJson(entries) : historyListCsv(entries));
        return 0;
    }
    if (words[1] == QLatin1String("export") && words.size() == 3)
        return exportCapture(openForReading(store, words[0]), arguments, words[2]);
    throw UsageError(usage);
}

// The options apply to both inputs alike, so one --memory or --clock covers A and B. Only
// CommandFailure is turned into exit code 2; a UsageError passes through to the caller.
int compareCommand(const CliArguments& arguments, QTextStream& out)
{
    const QStringList words = arguments.positional();
    if (words.size() != 2)
        throw UsageError(QStringLiteral("compare erwartet zwei Aufzeichnungen A und B."));
    arguments.allowOnly({jsonOption, QStringLiteral("--memory"), QStringLiteral("--clock"), importChannelsOption});
    Capture reference;
    Capture compared;
    try {
        reference = captureNamed(words[0], arguments);
        compared = captureNamed(words[1], arguments);
    } catch (const CommandFailure& failure) {
        return notCompared(QString::fromStdString(failure.what()));
    }
    // The arguments stand in the opposite order to the command line: B, the compared capture,
    // comes first and A, the reference, second.
    const CaptureDiff diff(compared, reference);
    if (!diff.compared())
        return notCompared(diff.note());
    out << (arguments.has(jsonOption) ? captureDiffJson(diff) : captureDiffCsv(diff));
    return diff.ranges().empty() ? 0 : 1;
}

// A null pointer stands for "no history wanted"; appendToHistory accepts it, so a caller can pass
// the result on unchecked.
std::unique_ptr<HistoryStore> historyForCapture(const CliArguments& arguments)
{
    const QString option = QStringLiteral("--history");
    if (!arguments.has(option))
        return nullptr;
    const QString path = arguments.text(option);
    auto store = std::make_unique<HistoryStore>();
    // Only a path where nothing exists goes to create(); an existing file is opened and extended.
    // Both report through the same text, empty on success.
    const QString error
        = QFileInfo::exists(path) ? store->open(path, HistoryStore::Access::Write) : store->create(path);
    if (!error.isEmpty())
        throw CommandFailure(error);
    return store;
}

void appendToHistory(HistoryStore* history, const Capture& capture)
{
    if (!history)
        return;
    const HistoryAppend appended = history->append(capture);
    if (!appended.stored())
        throw CommandFailure(appended.error);
}
