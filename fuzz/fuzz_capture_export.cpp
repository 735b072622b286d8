// A loaded capture file exported: VCD, CSV and the sigrok session's parts.
//
// Input: byte 0 picks the identified module (IdentifiedModule.h), the rest is
// the file.
#include "LoadedFile.h"
#include "files/CsvFile.h"
#include "files/ExportCapture.h"
#include "files/SigrokSessionFile.h"
#include "files/VcdFile.h"

#include <QDateTime>

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::optional<LoadedFile> loaded = loadInputFile(data, size);
    if (!loaded)
        return 0;
    // The writers treat every sample alike: a few dozen of them keep the
    // target fast while the file's names, rates, trigger and samples vary freely.
    loaded->capture.Sample_Anzahl = std::min<int32_t>(loaded->capture.Sample_Anzahl, 32);
    if (std::optional<ExportCapture> capture = makeExportCapture(loaded->capture, loaded->read.data)) {
        vcdFile(*capture, QDateTime());
        csvFile(*capture);
        // The session file zips these two; the zipping is libzip's.
        sigrokMetadata(*capture);
        sigrokLogicBytes(*capture);
    }
    return 0;
}
