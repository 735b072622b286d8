#pragma once

#include "ViewedCapture.h"
#include "files/ExportCapture.h"
#include "files/ProfileFile.h"

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include <cstdint>

/// A capture as the program holds it after a capture of the virtual module's
/// signals (identified, started, received, aligned on a low serial start bit),
/// with the profile the window shows for it.
struct ModuleCapture {
    ViewedCapture state;
    ProfileData profile;
};

/// A capture of `memory` ("4k" … "32k") samples from the `clockMHz` (50 or 80)
/// module at `sampleTimeCode`, with the pretrigger list index `pretriggerIndex`.
/// Every channel is shown under its default name.
ModuleCapture moduleCapture(int clockMHz, const char* memory, uint8_t sampleTimeCode, int pretriggerIndex);

/// One capture that every export is checked with.
struct ExportCase {
    const char* name;
    ModuleCapture capture;
    int64_t sampleRateHz;  ///< what a reader of the file must find
};

/// 4k and 32k captures of both modules at their fastest and slowest sample
/// times and some between, with hidden channels and names with blanks,
/// umlauts and µ.
QList<ExportCase> exportCases();

/// The columns "capture" (ModuleCapture) and "sampleRate" (qint64) of a
/// `_data()` function, with a row per export case.
void addExportCaseRows();

/// The levels of the channels `profile` shows, in ascending order, one text of
/// "0" and "1" per channel with a digit per sample 0 … Sample_Anzahl − 1.
QList<QByteArray> shownLevels(const ModuleCapture& capture);

/// The names `profile` gives the channels it shows, in ascending order.
QStringList shownNames(const ModuleCapture& capture);

/// Five samples of channels 0, 1 and 7 ("MISO", "MOSI Daten", "Zähler") at
/// 12,5 ns, the trigger at sample 2: levels 1 0 1 0 0, 0 1 1 0 1 and 0 1 1 0 0.
ExportCapture smallExport();

/// A file in `folder` with `bytes`; its path.
QString fileWith(const QString& folder, const QString& name, const QByteArray& bytes);

Q_DECLARE_METATYPE(ModuleCapture)
