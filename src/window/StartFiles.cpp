// The "Datei" and "Profil" menus: capture files, profile files and the
// channel-name dialog.
#include "window/Start.h"

#include "acquisition/DemoData.h"
#include "files/CaptureFile.h"
#include "files/CheckedSave.h"
#include "files/ModuleFileFit.h"
#include "files/ProfileFile.h"
#include "view/ViewWindow.h"
#include "window/DrawSurface.h"
#include "window/KanalNamen.h"
#include "window/UserDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

namespace {
const QString captureFilter = QStringLiteral("Quennix Dateien (*.qnd)");
const QString profileFilter = QStringLiteral("Quennix Projekte (*.qnp)");
}  // namespace

// Reads the set-up from the controls. Besides being saved, it is handed to the loaders as the set
// of values to keep for items a file does not supply.
ProfileData Start::currentProfile() const
{
    ProfileData profile;
    profile.Projekt_Name = kanalNamen->projektName();
    profile.sampleTimeIndex = B_Sampletime->currentIndex();
    profile.pretriggerIndex = B_Pretrigger->currentIndex();
    profile.Kanalnamen = kanalNamen->kanalnamen();
    for (int n = 0; n < 8; ++n) {
        profile.kanalShown[n] = Kanal[n]->isChecked() ? 1 : 0;
        profile.triggerIndex[n] = T_Kanal[n]->currentIndex();
    }
    return profile;
}

// The sample-time list is refilled at run time by applySampleTimes, so its length has to be
// counted at the moment of loading.
ProfileListSizes Start::profileListSizes() const
{
    ProfileListSizes sizes;
    sizes.sampleTimes = B_Sampletime->count();
    return sizes;
}

// Leaves the held capture with Flag_Daten false. A caller that wants its samples shown must set
// the flag and replace the capture again afterwards, as LA_Load_Click does.
void Start::applyProfile(const ProfileData& profile)
{
    // Items that were not read hold the values the controls have, so setting
    // them changes nothing; a channel box that does change runs its handling.
    Capture unaligned = capture();
    unaligned.Flag_Daten = false;
    replaceCapture(std::move(unaligned));
    kanalNamen->setProjektName(profile.Projekt_Name);
    B_Sampletime->setCurrentIndex(profile.sampleTimeIndex);
    B_Pretrigger->setCurrentIndex(profile.pretriggerIndex);
    kanalNamen->setKanalnamen(profile.Kanalnamen);
    for (int n = 0; n < 8; ++n) {
        Kanal[n]->setChecked(profile.kanalShown[n] != 0);
        T_Kanal[n]->setCurrentIndex(profile.triggerIndex[n]);
    }
}

// Reads both the names and the channel boxes, so it has to run after applyProfile has set them. A
// channel that is switched off gets an empty caption.
void Start::showKanalnamenOfShownChannels()
{
    const std::array<QString, 8> names = kanalNamen->kanalnamen();
    for (int n = 0; n < 8; ++n)
        Kanaltext[n]->setText(Kanal[n]->isChecked() ? names[n] : QString());
}

void Start::LA_Save_Click()
{
    // An imported capture of a length no module has does not fit the file.
    const ModuleFileFit fit = moduleFileFit(capture(), session.identity().Takt_Zeit);
    if (!fit.capture) {
        dialogs.message(fit.refusal);
        return;
    }
    const QString path = dialogs.saveFileName(captureFilter, QString());
    if (path.isEmpty())
        return;
    ProfileData profile = currentProfile();
    // The index found by the fit wins over the one selected in the list; without one, the
    // selection is saved unchanged.
    profile.sampleTimeIndex = fit.sampleTimeIndex.value_or(profile.sampleTimeIndex);
    if (!saveCaptureFile(path, profile, *fit.capture, view()))
        dialogs.message(notSavedMessage(path));
}

void Start::LA_Load_Click()
{
    const QString path = dialogs.openFileName(captureFilter);
    if (path.isEmpty())
        return;
    leaveImport();
    // The file is read into a copy, so the capture on screen stays in place until replaceCapture
    // below.
    Capture loaded = capture();
    loaded.Flag_Daten = false;
    const ProfileRead read = loadCaptureFile(path, profileListSizes(), currentProfile(), loaded, view());
    capLoadedZoom(loaded, view());
    stampProfileSetup(loaded, read.data, session.identity());
    loaded.arrivedAt = QDateTime::currentDateTime();
    // First of two replacements: applyProfile starts from capture(), so the loaded capture must
    // already be there. This one copies, because `loaded` is needed again.
    replaceCapture(loaded);
    applyProfile(read.data);
    showKanalnamenOfShownChannels();
    view().Flag_Anzeige = true;
    // applyProfile has cleared the flag in the held capture; only now, with channels and captions
    // matching the file, does the capture count as holding data. The redraw and the history entry
    // below depend on this order.
    loaded.Flag_Daten = true;
    replaceCapture(std::move(loaded));
    Update_View();
    keepInHistory();
    newCaptureForProtocolList();
}

void Start::Projekt_Laden_Click()
{
    // The capture held until now is discarded, even when the dialog is cancelled.
    leaveImport();
    Capture cleared = capture();
    Clear_Daten(cleared);
    // Passed as a copy, since `cleared` is put in place a second time after the profile has been
    // applied.
    replaceCapture(cleared);
    const QString path = dialogs.openFileName(profileFilter);
    if (!path.isEmpty()) {
        // Flag_Anzeige stays off while applyProfile changes the boxes one by one, and is on again
        // for the single redraw that follows.
        view().Flag_Anzeige = false;
        applyProfile(loadProfileFile(path, profileListSizes(), currentProfile()).data);
        view().Flag_Anzeige = true;
        Update_View();
    }
    // From here on everything runs after a cancelled dialog too: captions are refreshed, the trace
    // area is emptied, and zoom, markers and centre return to their starting values.
    showKanalnamenOfShownChannels();
    cleared.Flag_Daten = false;
    cleared.Trigger_Pos = 0;
    replaceCapture(std::move(cleared));
    Samplebox->clear();
    view().Zoom = 1;
    view().Marker1_Pos = view().Marker2_Pos = 0;
    // Centres the view on the middle sample, for example 1024 for 2048 samples. Half the count has
    // to fit an int16_t, which holds up to 65535 samples.
    view().Anzeige_Pos = static_cast<int16_t>(capture().Sample_Anzahl / 2);
    Show_Messwerte();
}

void Start::Projekt_Speichern_Click()
{
    // Suggests the project name as file name: "Test" becomes "Test.qnp".
    const QString path = dialogs.saveFileName(profileFilter, kanalNamen->projektName() + QStringLiteral(".qnp"));
    if (path.isEmpty())
        return;
    if (!saveProfileFile(path, currentProfile()))
        dialogs.message(notSavedMessage(path));
}

// Hands the dialog the captions as shown, so a channel whose caption is blank arrives with an
// empty name. The window stays disabled until Kanal_Namen_OK enables it again.
void Start::Name_Kanal_Click()
{
    std::array<QString, 8> captions;
    for (int n = 0; n < 8; ++n)
        captions[n] = Kanaltext[n]->text();
    setEnabled(false);
    kanalNamen->openWith(captions);
}

// Counterpart of Name_Kanal_Click: copies the dialog's eight names into the captions, then gives
// the window back to the user.
void Start::Kanal_Namen_OK()
{
    const std::array<QString, 8> names = kanalNamen->kanalnamen();
    for (int n = 0; n < 8; ++n)
        Kanaltext[n]->setText(names[n]);
    setEnabled(true);
}
