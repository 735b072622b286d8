#pragma once

#include "files/ImportedCapture.h"

#include <QString>

/// Imports another tool's capture from `path`, chosen by its extension (in
/// any case): ".vcd" (importVcd), ".sr" (importSigrokSession), ".csv"
/// (importCsv). The one call of the menu entry and the command line.
ImportResult importCaptureFile(const QString& path, const ImportOptions& options = {});

/// The channels of the file at `path`, from its header alone, for choosing
/// eight of them before the import.
ImportChannels importChannels(const QString& path);

/// The file dialog's filter of the files importCaptureFile reads.
QString importFileFilter();
