#pragma once

#include "files/ImportedCapture.h"

#include <QByteArray>
#include <QString>

/// Imports a sigrok session (*.sr, version 2) as sigrok-cli, PulseView and our
/// export write it: a ZIP archive with `version` ("2"), `metadata` (a key file
/// whose first [device N] names the logic capture file, the probes, the sample
/// rate and the bytes per sample) and the chunks `logic-1-1`, `logic-1-2` … of
/// little-endian samples, bit k = probe k+1. The file's channels are its
/// enabled probes in their order. The trigger is the "Triggersample N" of our
/// export's comment.
///
/// The chunks are unpacked piece by piece into the samples: memory is the
/// samples' one byte each and a buffer.
ImportResult importSigrokSession(const QString& path, const ImportOptions& options = {});

/// The same for the bytes of a session file (a file's contents in memory).
ImportResult importSigrokSessionBytes(const QByteArray& bytes, const ImportOptions& options = {});

/// The channels of a sigrok session, from its metadata alone.
ImportChannels sigrokSessionChannels(const QString& path);
