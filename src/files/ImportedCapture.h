#pragma once

#include "core/Capture.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

/// The most samples an import makes unless told otherwise (one byte each).
inline constexpr int64_t defaultImportSampleLimit = 50'000'000;

/// What the user chooses when importing another tool's capture.
struct ImportOptions {
    /// The file's channels (indexes into ImportedCapture::fileChannels, from 0)
    /// that become channels 0, 1, … in this order: at most eight, each once.
    /// Empty: the file's first eight.
    std::vector<int> channels;
    /// The most samples the import may make; a file (or window) with more is
    /// refused with a message naming both numbers. At most INT32_MAX.
    int64_t sampleLimit = defaultImportSampleLimit;
    /// The window of the file's samples to import: its first sample …
    int64_t firstSample = 0;
    /// … and how many samples from there; 0 for all up to the file's end.
    int64_t sampleCount = 0;
};

/// A capture of another tool as the program holds it: the samples on the
/// file's time grid as one byte each (bit n = the n-th chosen channel), the
/// sample period, the trigger when the file names one, and what the user
/// needs to know about the file.
struct ImportedCapture {
    /// Samples 0 … Sample_Anzahl − 1 from Daten_Offset 0, Puffer_Groesse =
    /// Sample_Anzahl, Takt_Zeit the period in ns, Flag_Daten set, a neutral
    /// set-up (sample-time code 0, pretrigger code 8, no trigger pattern), no
    /// module versions, Speicher_Text naming the format ("VCD-Import").
    Capture capture;
    /// Every channel the file has, in its order (a VCD vector bit by bit,
    /// lowest bit first), for choosing eight of them.
    QStringList fileChannels;
    /// The names of channels 0 … 7; empty for a channel no file channel went to.
    std::array<QString, 8> channelNames;
    /// What the user should know, in German ("x und z als 0 gelesen: clk").
    QStringList notes;
};

/// How an import ended: the capture, or why there is none.
struct ImportResult {
    std::optional<ImportedCapture> imported;
    /// In German, naming the line (VCD, CSV) or ZIP entry (sigrok session)
    /// that is wrong; empty when `imported` holds the capture.
    QString error;
};

/// The channels of a file, read from its header alone (for choosing before
/// the import), or why they cannot be read.
struct ImportChannels {
    QStringList names;
    QString error;
};
