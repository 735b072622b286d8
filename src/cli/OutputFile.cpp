#include "cli/OutputFile.h"

#include "cli/CliArguments.h"
#include "files/CheckedSave.h"
#include "files/ModuleFileFit.h"
#include "files/ProfileFile.h"

CaptureFileFormat outputFormatOf(const QString& path)
{
    if (const std::optional<CaptureFileFormat> format = formatForPath(path))
        return *format;
    throw UsageError(QStringLiteral("Die Ausgabedatei muss auf .qnd, .vcd, .sr oder .csv enden, nicht \"%1\".")
                         .arg(path));
}

void applyChannelChoice(ProfileData& profile, const CliArguments& arguments)
{
    const QString option = QStringLiteral("--channels");
    if (!arguments.has(option))
        return;
    const QString list = arguments.text(option);
    std::array<int, 8> shown{};
    for (const QString& word : list.split(u',')) {
        bool ok = false;
        const int channel = word.trimmed().toInt(&ok);
        if (!ok || channel < 0 || channel > 7)
            throw UsageError(
                QStringLiteral("--channels erwartet Kanalnummern von 0 bis 7, durch Kommas getrennt, nicht \"%1\".")
                    .arg(list));
        shown[channel] = 1;
    }
    profile.kanalShown = shown;
}

void writeCaptureFile(const QString& path, CaptureFileFormat format, const ProfileData& profile,
                      const Capture& capture, const ViewState& view)
{
    std::optional<Capture> fitted;
    if (format == CaptureFileFormat::Quennix) {
        ModuleFileFit fit = moduleFileFit(capture);
        if (!fit.capture)
            throw CommandFailure(fit.refusal);
        fitted = std::move(fit.capture);
    }
    switch (saveCaptureAs(path, format, profile, fitted ? *fitted : capture, view)) {
    case CaptureSaveResult::Saved:
        return;
    case CaptureSaveResult::NothingToExport:
        throw CommandFailure(noCaptureMessage());
    case CaptureSaveResult::NotSaved:
        break;
    }
    throw CommandFailure(notSavedMessage(path));
}
