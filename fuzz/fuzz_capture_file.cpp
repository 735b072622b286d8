// Capture files as "Datei" -> "Laden" reads them: the profile block, the view
// numbers and the sample lines.
//
// Input: byte 0 picks the identified module (IdentifiedModule.h), the rest is
// the file.
#include "LoadedFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    loadInputFile(data, size);
    return 0;
}
