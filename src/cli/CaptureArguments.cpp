/*
 * Carries a capture command from its arguments to the stored file. captureSetupOf() reads trigger
 * and pretrigger but leaves the sample time at its default; it has to be filled in before
 * profileOf(), which copies it into the profile. saveCapturedFile() then writes that profile
 * together with the capture and a fresh view.
 */
#include "cli/CaptureArguments.h"

#include "acquisition/CaptureStart.h"
#include "cli/CliArguments.h"
#include "cli/OutputFile.h"
#include "view/ViewWindow.h"

#include <array>

namespace {

/// "HXXXXXXL": channel 7 first, as the trigger lists stand from top to bottom.
std::array<int, 8> triggerIndexesOf(const QString& pattern)
{
    // Must come before the loop, which reads eight characters by index.
    if (pattern.size() != 8)
        throw UsageError(
            QStringLiteral("--trigger erwartet 8 Zeichen H, L oder X (Kanal 7 zuerst), nicht \"%1\".").arg(pattern));
    std::array<int, 8> indexes{};
    // The text runs from channel 7 down while the array is indexed by channel: for "HXXXXXXL", i =
    // 0 sets channel 7 to H and i = 7 sets channel 0 to L. Lower case is accepted.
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

}  // namespace

CaptureSetup captureSetupOf(const CliArguments& arguments)
{
    CaptureSetup setup;
    setup.triggerIndexes = triggerIndexesOf(arguments.text(QStringLiteral("--trigger")));
    // The range 1 to 8 makes the narrowing cast lossless and keeps the index computed in
    // profileOf() within 0 to 7.
    setup.pretriggerCode = static_cast<uint8_t>(arguments.number(QStringLiteral("--pretrigger"), 1, 8));
    return setup;
}

ProfileData profileOf(const CaptureSetup& setup, const CliArguments& arguments)
{
    ProfileData profile = ProfileData::atStartup();
    profile.sampleTimeIndex = setup.sampleTimeCode;
    // The list index runs against the code: code 8 is entry 0, code 1 is entry 7.
    profile.pretriggerIndex = 8 - setup.pretriggerCode;
    profile.triggerIndex = setup.triggerIndexes;
    applyChannelChoice(profile, arguments);
    return profile;
}

void saveCapturedFile(const QString& path, CaptureFileFormat format, const ProfileData& profile,
                      const Capture& captured, const ModuleIdentity& module)
{
    ViewState view;
    // The reset comes before updateViewWindow(), which works on the same view with the new
    // capture; the file stores the state after both steps.
    view.resetForStart();
    updateViewWindow(captured, view);
    writeCaptureFile(path, format, profile, captured, view, module.Takt_Zeit);
}
