/*
 * Loads a capture by name, either from a history or from a capture file, and brings along the
 * history's reference where there is one to compare with.
 */
#include "cli/NamedCapture.h"

#include "cli/CliArguments.h"
#include "cli/LoadedCapture.h"
#include "history/HistoryCaptureName.h"
#include "history/HistoryStore.h"

NamedCapture loadNamedCapture(const QString& name, const CliArguments& arguments)
{
    const std::optional<HistoryCaptureName> inHistory = parseHistoryCaptureName(name);
    // A name that does not parse as a history capture is taken as a file path, which has no
    // reference.
    if (!inHistory)
        return {loadCaptureForCommand(name, arguments).capture, std::nullopt};

    HistoryStore history;
    const QString failure = history.open(inHistory->path, HistoryStore::Access::ReadOnly);
    if (!failure.isEmpty())
        throw CommandFailure(failure);
    std::optional<Capture> capture = history.read(inHistory->number);
    // An empty result has two causes: with no error text the number is not in the history,
    // otherwise reading failed.
    if (!capture)
        throw CommandFailure(history.lastError().isEmpty()
                                 ? QStringLiteral("Die Historie %1 enthält keine Aufzeichnung %2.")
                                       .arg(inHistory->path)
                                       .arg(inHistory->number)
                                 : history.lastError());
    NamedCapture named{std::move(*capture), std::nullopt};
    const std::optional<CaptureNumber> reference = history.reference();
    // When the reference itself was asked for, it is left out, as comparing it with itself would
    // tell nothing.
    if (reference && *reference != inHistory->number)
        named.historyReference = history.read(*reference);
    return named;
}
