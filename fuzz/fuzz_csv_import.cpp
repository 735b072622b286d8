// CSV files as the import reads them: our own export and time series of
// logic analysers' software.
//
// Input: byte 0 chooses the import's options or the reading of the channels
// alone (ImportCheck.h), the rest is the file.
#include "ImportCheck.h"
#include "files/CsvImport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzTextImport(data, size, importCsv, csvChannels, ".csv");
    return 0;
}
