#pragma once

#include "files/ImportedCapture.h"

#include <cstddef>
#include <cstdint>

class QIODevice;

/// The most samples a fuzzed import makes: enough for every path of the
/// importers, small enough that no input allocates much or takes long.
inline constexpr int64_t fuzzSampleLimit = 1 << 12;

/// The options of a fuzzed import from one byte: bits 0 and 1 choose the
/// channels (the first eight, a few in another order, a channel the file may
/// not have), bit 2 a window of the samples. (Bits 3 and 4 are the text imports'.)
ImportOptions fuzzedImportOptions(uint8_t choice);

/// Stops the run when an import broke a rule of ImportResult: a capture or a
/// message, never both; samples within the limit and the window, the trigger
/// within them, a name for every channel used, and the window's profile
/// showing the channels with names under their names.
void checkImport(const ImportResult& result, const ImportOptions& options);

/// A target's run of a text importer: byte 0 of the input chooses the options
/// and, by its bit 3, whether `import` reads the rest (checked by
/// checkImport) or `channels` reads its header; by its bit 4, the rest is
/// also written to a file ending in `extension` and read as "Importieren …"
/// reads a path, which must give the same.
void fuzzTextImport(const uint8_t* data, size_t size, ImportResult (*import)(QIODevice&, const ImportOptions&),
                    ImportChannels (*channels)(QIODevice&), const char* extension);
