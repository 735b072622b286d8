// Value change dumps as the import reads them ("Datei" -> "Importieren …",
// quennix-cli).
//
// Input: byte 0 chooses the import's options or the reading of the channels
// alone (ImportCheck.h), the rest is the file.
#include "ImportCheck.h"
#include "files/VcdImport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzTextImport(data, size, importVcd, vcdChannels, ".vcd");
    return 0;
}
