/*
 * Handles the output file of a command: picks the format from the path, checks that the place can
 * be written, applies the channel choice and writes the capture. Problems with options throw
 * UsageError, problems with files CommandFailure. The writability check does not touch the target
 * file, so it can run before a capture is made.
 */
#include "cli/OutputFile.h"

#include "cli/CliArguments.h"
#include "cli/HelpText.h"
#include "files/CheckedSave.h"
#include "files/ModuleFileFit.h"
#include "files/ProfileFile.h"

#include <QFileInfo>
#include <QTemporaryFile>

CaptureFileFormat outputFormatOf(const QString& path)
{
    if (const std::optional<CaptureFileFormat> format = formatForPath(path))
        return *format;
    throw UsageError(
        QStringLiteral("Die Ausgabedatei muss auf .qnd, .vcd, .sr oder .csv enden, nicht \"%1\".").arg(path));
}

// Goes from the target to its folder, so the message names the first thing that stands in the way.
void checkOutputWritable(const QString& path)
{
    const QFileInfo file(path);
    if (file.isDir())
        throw CommandFailure(QStringLiteral("%1 ist ein Ordner, keine Datei.").arg(path));
    const QFileInfo folder(file.absolutePath());
    if (!folder.exists())
        throw CommandFailure(QStringLiteral("Den Ordner %1 gibt es nicht.").arg(folder.filePath()));
    if (!folder.isDir())
        throw CommandFailure(QStringLiteral("%1 ist kein Ordner.").arg(folder.filePath()));
    if (file.exists() && !file.isWritable())
        throw CommandFailure(QStringLiteral("Die Datei %1 ist schreibgeschützt.").arg(path));
    // Permissions do not tell everything (root, a read-only file system):
    // try what the save will do.
    QTemporaryFile probe(folder.absoluteFilePath() + QStringLiteral("/.quennix-XXXXXX"));
    // The probe file is removed again when it goes out of scope.
    if (!probe.open())
        throw CommandFailure(QStringLiteral("In den Ordner %1 kann nicht geschrieben werden.").arg(folder.filePath()));
}

void applyChannelChoice(ProfileData& profile, const CliArguments& arguments)
{
    const QString option = QStringLiteral("--channels");
    if (!arguments.has(option))
        return;
    const QString list = arguments.text(option);
    std::array<int, 8> shown{};
    // The order does not matter and a repeated channel changes nothing: 2,0,2 shows channels 0 and
    // 2. An empty entry, as in 0,,1, fails the number conversion and is refused.
    for (const QString& word : list.split(u',')) {
        bool ok = false;
        const int channel = word.trimmed().toInt(&ok);
        if (!ok || channel < 0 || channel > 7)
            throw UsageError(
                QStringLiteral("--channels erwartet Kanalnummern von 0 bis 7, durch Kommas getrennt, nicht \"%1\".")
                    .arg(list));
        shown[channel] = 1;
    }
    // Set only after the whole list was accepted, and replaces the profile's own choice instead of
    // adding to it.
    profile.kanalShown = shown;
}

QString outputOptionsHelp()
{
    return optionHelp(QStringLiteral("-o AUSGABE"),
                      QStringLiteral("die Datei: eine Aufzeichnung (.qnd), VCD (.vcd), sigrok-Sitzung (.sr) oder CSV "
                                     "(.csv), nach der Endung"))
           + optionHelp(QStringLiteral("--channels 0,1,2"),
                        QStringLiteral("nur diese Kanäle, aufsteigend geschrieben (sonst die Kanäle, die das Profil "
                                       "zeigt)"));
}

void writeCaptureFile(const QString& path, CaptureFileFormat format, const ProfileData& profile, const Capture& capture,
                      const ViewState& view, const std::array<double, 16>& periodNs)
{
    std::optional<Capture> fitted;
    ProfileData written = profile;
    // Only this format needs the capture fitted first; the others are written from the capture as
    // it is.
    if (format == CaptureFileFormat::Quennix) {
        ModuleFileFit fit = moduleFileFit(capture, periodNs);
        if (!fit.capture)
            throw CommandFailure(fit.refusal);
        fitted = std::move(fit.capture);
        // Works on a copy of the profile, so the caller's stays unchanged. Without an index from
        // the fit, the profile's own is kept.
        written.sampleTimeIndex = fit.sampleTimeIndex.value_or(written.sampleTimeIndex);
    }
    switch (saveCaptureAs(path, format, written, fitted ? *fitted : capture, view)) {
    case CaptureSaveResult::Saved:
        return;
    case CaptureSaveResult::NothingToExport:
        throw CommandFailure(noCaptureMessage());
    case CaptureSaveResult::NotSaved:
        break;
    }
    // Reached only for NotSaved, since the other two results leave the function inside the switch.
    throw CommandFailure(notSavedMessage(path));
}
