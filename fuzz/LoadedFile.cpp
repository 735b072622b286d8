/*
 * Builds a loaded capture from raw fuzz input. loadInputFile starts from a copy of the chosen
 * module's unfilled capture, reads the file bytes over it, then caps the zoom and stamps the
 * profile's set-up before it checks the result. The data and display flags are raised only after
 * the checks, so a caller gets a capture that is ready to show.
 */
#include "LoadedFile.h"

#include "FuzzCheck.h"
#include "IdentifiedModule.h"
#include "core/Protocol.h"
#include "files/CaptureFile.h"
#include "view/ViewWindow.h"

#include <QBuffer>

#include <algorithm>

ChannelSelection LoadedFile::shownChannels() const
{
    ChannelSelection shown{};
    for (int n = 0; n < 8; ++n)
        shown[n] = read.data.kanalShown[n] != 0;
    return shown;
}

std::optional<LoadedFile> loadInputFile(const uint8_t* data, size_t size, size_t choiceBytes)
{
    if (size < 1 + choiceBytes)
        return std::nullopt;
    const IdentifiedModule& module = identifiedModule(data[0]);
    LoadedFile loaded{module.unfilledCapture, {}, {}};
    QBuffer file;
    file.setData(reinterpret_cast<const char*>(data + 1 + choiceBytes), qsizetype(size - 1 - choiceBytes));
    file.open(QIODevice::ReadOnly);
    loaded.capture.Flag_Daten = false;
    loaded.read = readCapture(file, module.sizes, ProfileData::atStartup(), loaded.capture, loaded.view);
    capLoadedZoom(loaded.capture, loaded.view);
    stampProfileSetup(loaded.capture, loaded.read.data, module.identity);

    fuzzCheck(loaded.read.itemsRead >= 0 && loaded.read.itemsRead <= profileItemCount,
              "a profile has 27 items at most");
    fuzzCheck(loaded.view.Zoom >= 1, "a loaded zoom is at least 1");
    // Without Flag_32k the size follows the loaded Puffer_Groesse plus one: 4096 expects 4097
    // bytes, and a negative value counts as 0 and expects 1.
    const size_t expectedBuffer = module.state.Flag_32k ? Protocol::TwoHalvesLength
                                                        : size_t(std::max<int>(0, loaded.capture.Puffer_Groesse)) + 1;
    fuzzCheck(loaded.capture.Sample_Daten.size() == expectedBuffer, "a loaded buffer has the cleared buffer's size");

    loaded.view.Flag_Anzeige = true;
    loaded.capture.Flag_Daten = true;
    return loaded;
}
