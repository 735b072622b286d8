#include "files/CaptureFile.h"

#include "core/CaptureState.h"
#include "core/Protocol.h"
#include "files/TextItemReader.h"
#include "files/TextItemWriter.h"

#include <QBuffer>
#include <QFile>

#include <algorithm>
#include <optional>

namespace capture_file {

std::size_t sampleLineCount(const CaptureState& state)
{
    if (state.Flag_32k)
        return Protocol::TwoHalvesLength;
    return static_cast<std::size_t>(std::max<int>(0, state.Puffer_Groesse));
}

}  // namespace capture_file

namespace {

std::size_t clearedBufferSize(const CaptureState& state)
{
    if (state.Flag_32k)
        return Protocol::TwoHalvesLength;
    return capture_file::sampleLineCount(state) + 1;
}

void writeCaptureItems(TextItemWriter& writer, const ProfileData& profile, const CaptureState& state)
{
    Save_Profildaten(writer, profile);
    for (const int16_t number : {state.Trigger_Pos, state.Marker1_Pos, state.Marker2_Pos, state.Zoom,
                                 state.Daten_Offset, state.Anzeige_Pos})
        writer.writeNumber(number);
    const std::size_t samples = std::min(capture_file::sampleLineCount(state), state.Sample_Daten.size());
    for (std::size_t i = 0; i < samples; ++i)
        writer.writeNumber(state.Sample_Daten[i]);
}

/// Reads one view number into `target`; a missing or unusable item, or one
/// below `least`, leaves it unchanged.
void readViewNumber(TextItemReader& reader, int16_t& target, int least = INT16_MIN)
{
    const std::optional<QString> item = reader.next();
    if (!item)
        return;
    const std::optional<int16_t> value = toInt16(*item);
    if (value && *value >= least)
        target = *value;
}

}  // namespace

ProfileRead readCapture(QIODevice& device, const ProfileListSizes& sizes, const ProfileData& current,
                        CaptureState& state)
{
    TextItemReader reader(device);
    const ProfileRead profile = Load_Profildaten(reader, sizes, current);
    reader.skipToLine(profileItemCount);

    readViewNumber(reader, state.Trigger_Pos);
    readViewNumber(reader, state.Marker1_Pos);
    readViewNumber(reader, state.Marker2_Pos);
    // The view divides by the zoom: a zoom below 1 from a damaged file is not taken.
    readViewNumber(reader, state.Zoom, 1);
    readViewNumber(reader, state.Daten_Offset);
    readViewNumber(reader, state.Anzeige_Pos);

    state.Sample_Daten.assign(clearedBufferSize(state), 0);
    const std::size_t samples = capture_file::sampleLineCount(state);
    for (std::size_t i = 0; i < samples; ++i) {
        const std::optional<QString> item = reader.next();
        if (!item)
            break;
        const std::optional<int16_t> value = toInt16(*item);
        if (value && *value >= 0 && *value <= 255)
            state.Sample_Daten[i] = static_cast<uint8_t>(*value);
    }
    return profile;
}

bool saveCaptureFile(const QString& path, const ProfileData& profile, const CaptureState& state)
{
    return saveTextItems(path, [&](TextItemWriter& writer) { writeCaptureItems(writer, profile, state); });
}

ProfileRead loadCaptureFile(const QString& path, const ProfileListSizes& sizes, const ProfileData& current,
                            CaptureState& state)
{
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        return readCapture(file, sizes, current, state);
    QBuffer empty;
    empty.open(QIODevice::ReadOnly);
    return readCapture(empty, sizes, current, state);
}
