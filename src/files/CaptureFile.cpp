/*
 * Writes and reads the capture file as a plain sequence of items: profile, six view numbers,
 * samples. The items carry no names, so writeCaptureItems and readCapture must keep the same
 * order. How many samples are read follows from the sizes already in the Capture, not from the
 * file, so a caller sets those before loading. stampProfileSetup is a separate step that derives
 * the capture's set-up from the profile.
 */
#include "files/CaptureFile.h"

#include "core/Capture.h"
#include "core/ModuleIdentity.h"
#include "core/Protocol.h"
#include "core/Rounding.h"
#include "core/TriggerPattern.h"
#include "files/TextItemReader.h"
#include "files/TextItemWriter.h"
#include "view/ViewState.h"

#include <QBuffer>
#include <QFile>

#include <algorithm>
#include <optional>

namespace capture_file {

bool holdsTwoHalves(const Capture& capture)
{
    return capture.Sample_Anzahl > capture.Puffer_Groesse;
}

std::size_t sampleLineCount(const Capture& capture)
{
    if (holdsTwoHalves(capture))
        return Protocol::TwoHalvesLength;
    // A negative size would turn into a huge count when cast to size_t, so it counts as 0.
    return static_cast<std::size_t>(std::max<int>(0, capture.Puffer_Groesse));
}

}  // namespace capture_file

namespace {

// Never smaller than sampleLineCount, which lets readCapture store by line index without a check
// of its own.
std::size_t clearedBufferSize(const Capture& capture)
{
    if (capture_file::holdsTwoHalves(capture))
        return Protocol::TwoHalvesLength;
    return capture_file::sampleLineCount(capture) + 1;
}

void writeCaptureItems(TextItemWriter& writer, const ProfileData& profile, const Capture& capture,
                       const ViewState& view)
{
    Save_Profildaten(writer, profile);
    // The file holds the module's 16-bit numbers.
    for (const int32_t number :
         {capture.Trigger_Pos, view.Marker1_Pos, view.Marker2_Pos, view.Zoom, capture.Daten_Offset, view.Anzeige_Pos})
        writer.writeNumber(clampToInt16(number));
    // A buffer shorter than the line count ends the file early instead of being read past its end;
    // on loading, the lines not written become zero bytes.
    const std::size_t samples = std::min(capture_file::sampleLineCount(capture), capture.Sample_Daten.size());
    for (std::size_t i = 0; i < samples; ++i)
        writer.writeNumber(capture.Sample_Daten[i]);
}

/// Reads one view number into `target`; a missing or unusable item, or one
/// below `least`, leaves it unchanged.
template <typename Number> void readViewNumber(TextItemReader& reader, Number& target, int least = INT16_MIN)
{
    // The item is used up even when its value is then refused, so the numbers after it are still
    // read from their own lines.
    const std::optional<QString> item = reader.next();
    if (!item)
        return;
    const std::optional<int16_t> value = toInt16(*item);
    if (value && *value >= least)
        target = *value;
}

}  // namespace

ProfileRead readCapture(QIODevice& device, const ProfileListSizes& sizes, const ProfileData& current, Capture& capture,
                        ViewState& view)
{
    TextItemReader reader(device);
    const ProfileRead profile = Load_Profildaten(reader, sizes, current);
    reader.skipToLine(profileItemCount);

    readViewNumber(reader, capture.Trigger_Pos);
    readViewNumber(reader, view.Marker1_Pos);
    readViewNumber(reader, view.Marker2_Pos);
    // The view divides by the zoom: a zoom below 1 from a damaged file is not taken.
    readViewNumber(reader, view.Zoom, 1);
    readViewNumber(reader, capture.Daten_Offset);
    readViewNumber(reader, view.Anzeige_Pos);

    // assign also clears what an earlier capture left, so a short file cannot show old samples
    // behind its own.
    capture.Sample_Daten.assign(clearedBufferSize(capture), 0);
    const std::size_t samples = capture_file::sampleLineCount(capture);
    for (std::size_t i = 0; i < samples; ++i) {
        const std::optional<QString> item = reader.next();
        if (!item)
            break;
        const std::optional<int16_t> value = toInt16(*item);
        // A bad line is skipped but keeps its place: after "300" at index 5 that byte stays 0 and
        // the next line still goes to index 6. Only the end of the items stops the loop.
        if (value && *value >= 0 && *value <= 255)
            capture.Sample_Daten[i] = static_cast<uint8_t>(*value);
    }
    return profile;
}

bool saveCaptureFile(const QString& path, const ProfileData& profile, const Capture& capture, const ViewState& view)
{
    return saveTextItems(path, [&](TextItemWriter& writer) { writeCaptureItems(writer, profile, capture, view); });
}

ProfileRead loadCaptureFile(const QString& path, const ProfileListSizes& sizes, const ProfileData& current,
                            Capture& capture, ViewState& view)
{
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        return readCapture(file, sizes, current, capture, view);
    // An empty open device takes the same path as a real file, so the defaults for missing items
    // are set in one place only.
    QBuffer empty;
    empty.open(QIODevice::ReadOnly);
    return readCapture(empty, sizes, current, capture, view);
}

void stampProfileSetup(Capture& capture, const ProfileData& profile, const ModuleIdentity& module)
{
    const TriggerBytes trigger = triggerBytes(profile.triggerIndex);
    capture.triggerPattern = trigger.pattern;
    capture.triggerMask = trigger.mask;
    // List index and code are the same for both lists' entries: the sample
    // time's code is its index, the pretrigger's code counts down from 8.
    capture.sampleTimeCode = static_cast<uint8_t>(std::clamp(profile.sampleTimeIndex, 0, 15));
    // Index 0 gives code 8 and index 7 gives code 1. The clamp keeps an index outside the list
    // from giving a code outside 1 … 8.
    capture.pretriggerCode = static_cast<uint8_t>(8 - std::clamp(profile.pretriggerIndex, 0, 7));
    capture.Takt_Zeit = module.periodNs(profile.sampleTimeIndex);
}
