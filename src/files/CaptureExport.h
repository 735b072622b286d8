#pragma once

#include <QString>

#include <optional>

struct Capture;
struct ViewState;
struct ProfileData;

/// The files a capture can be written to.
enum class CaptureFileFormat {
    Quennix,        ///< *.qnd, the program's own capture file
    Vcd,            ///< *.vcd, value change dump
    SigrokSession,  ///< *.sr, sigrok session version 2
    Csv,            ///< *.csv, comma-separated values
};

/// The extension of a format's files, with its dot: ".qnd", ".vcd", ".sr", ".csv".
QString fileExtension(CaptureFileFormat format);

/// The format whose extension `path` ends in (in any case); nothing for another.
std::optional<CaptureFileFormat> formatForPath(const QString& path);

/// `path` as the file of a save dialog is meant: unchanged when it ends in
/// `extension` (".vcd", in any case), otherwise with it appended.
QString withExtension(const QString& path, const QString& extension);

/// What the program says where there is no capture to export or decode.
inline QString noCaptureMessage()
{
    return QStringLiteral("Keine Aufzeichnung vorhanden!");
}

/// How writing a capture file ended.
enum class CaptureSaveResult {
    Saved,
    NothingToExport,  ///< no samples, no sample period or no channel shown: nothing was written
    NotSaved,         ///< the file could not be written; an existing one is left as it was
};

/// Writes `source` as `format` to `path`: the one call of the menu entries and
/// the command line. A *.qnd file also holds the view numbers of `view`.
///
/// `profile` is the set-up the window shows (or a capture file holds): its
/// shown channels and their names, its sample time and pretrigger. A
/// *.qnd file holds the whole buffer and profile; the exports hold samples
/// 0 … Sample_Anzahl − 1 of the shown channels (see makeExportCapture). Every
/// file goes through the same checked save: on NotSaved, show
/// notSavedMessage(path).
CaptureSaveResult saveCaptureAs(const QString& path, CaptureFileFormat format, const ProfileData& profile,
                                const Capture& source, const ViewState& view);
