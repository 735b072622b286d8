// "Datei" → "Importieren …": another tool's capture (VCD, sigrok session,
// CSV) becomes the shown capture, as a loaded file does.
#include "window/Start.h"

#include "files/CaptureImport.h"
#include "files/ImportedProfile.h"
#include "view/PositionRounding.h"
#include "window/ImportChannelsDialog.h"
#include "window/UserDialogs.h"

#include <QFileInfo>

namespace {

// Brings a capture from another tool into the window in the place of the one shown. The click
// handler picks the file and, above eight channels, has a dialog choose among them; importFile
// then reads the file and hands the result to showImported. That method puts the capture aside
// that was there before the first import, and leaveImport puts it back.
QString notImportedMessage(const QString& path, const QString& error)
{
    return QStringLiteral("„%1“ wurde nicht importiert.\n\n%2").arg(QFileInfo(path).fileName(), error);
}

QString notesMessage(const QString& path, const QStringList& notes)
{
    return QStringLiteral("Hinweise zum Import von „%1“:\n\n%2")
        .arg(QFileInfo(path).fileName(), notes.join(QLatin1Char('\n')));
}

}  // namespace

void Start::LA_Import_Click()
{
    const QString path = dialogs.openFileName(importFileFilter());
    if (path.isEmpty())
        return;
    const ImportChannels channels = importChannels(path);
    if (!channels.error.isEmpty()) {
        dialogs.message(notImportedMessage(path, channels.error));
        return;
    }
    // Up to eight channels need no choice, so the list passed on is empty; a file with nine opens
    // the dialog.
    if (channels.names.size() <= 8) {
        importFile(path, {});
        return;
    }
    // The dialog is made and connected once and then reused, so its handler reads the path from
    // importChannelsPath, set anew before each opening.
    if (!importChannelsDialog) {
        importChannelsDialog = std::make_unique<ImportChannelsDialog>(this);
        connect(importChannelsDialog.get(), &QDialog::accepted, this, [this] {
            setEnabled(true);
            importFile(importChannelsPath, importChannelsDialog->chosenChannels());
        });
        connect(importChannelsDialog.get(), &QDialog::rejected, this, [this] { setEnabled(true); });
    }
    importChannelsPath = path;
    // The main window waits for the choice, as it does for the channel names.
    setEnabled(false);
    // Disabling a window also disables its child dialogs, so the dialog is enabled again after
    // that; otherwise it would take no input.
    importChannelsDialog->setEnabled(true);
    importChannelsDialog->openWith(QFileInfo(path).fileName(), channels.names);
}

void Start::importFile(const QString& path, const std::vector<int>& channels)
{
    ImportOptions options;
    options.channels = channels;
    ImportResult result = importCaptureFile(path, options);
    if (!result.imported) {
        dialogs.message(notImportedMessage(path, result.error));
        return;
    }
    // Copied first, because the next line moves the whole result away.
    const QStringList notes = result.imported->notes;
    showImported(std::move(*result.imported));
    if (!notes.isEmpty())
        dialogs.message(notesMessage(path, notes));
}

void Start::showImported(ImportedCapture imported)
{
    // Saved only if nothing is held yet: a second import in a row must not overwrite it with the
    // first import.
    if (!moduleBeforeImport)
        moduleBeforeImport = session.capture();
    // Moved, not copied: an import may hold 50 million samples.
    Capture shown = std::move(imported.capture);
    if (!shown.arrivedAt.isValid())
        shown.arrivedAt = QDateTime::currentDateTime();
    // Both flags stay false while profile, zoom and markers change. keepInHistory skips a capture
    // without Flag_Daten, so it runs after the flag is set.
    shown.Flag_Daten = false;
    replaceCapture(shown);
    view().Flag_Anzeige = false;
    applyProfile(importedProfile(imported, currentProfile()));
    showKanalnamenOfShownChannels();
    view().Zoom = 1;
    view().Marker1_Pos = view().Marker2_Pos = 0;
    // The view starts at the middle: with 32000 samples clampPosition gets 16000.
    view().Anzeige_Pos = clampPosition(shown, shown.Sample_Anzahl / 2);
    view().Flag_Anzeige = true;
    shown.Flag_Daten = true;
    replaceCapture(std::move(shown));
    Update_View();
    keepInHistory();
    newCaptureForProtocolList();
}

void Start::leaveImport()
{
    if (!moduleBeforeImport)
        return;
    // Taken out and reset before the replacement, so a further call finds nothing to restore.
    Capture module = std::move(*moduleBeforeImport);
    moduleBeforeImport.reset();
    replaceCapture(std::move(module));
}
