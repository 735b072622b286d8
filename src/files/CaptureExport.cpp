/*
 * Ties capture file formats to their extensions and writes a capture in the chosen one.
 * saveCaptureAs hands the program's own format to saveCaptureFile; for the others it narrows the
 * capture with makeExportCapture, builds the whole file in memory and only then replaces the file
 * on disk.
 */
#include "files/CaptureExport.h"

#include "core/Capture.h"
#include "files/CaptureFile.h"
#include "files/CheckedSave.h"
#include "files/CsvFile.h"
#include "files/ExportCapture.h"
#include "files/SigrokSessionFile.h"
#include "files/VcdFile.h"
#include "view/ViewState.h"

#include <QDateTime>

#include <array>

namespace {

// formatForPath looks only through this list, so a new format must be added here as well as in
// fileExtension.
constexpr std::array<CaptureFileFormat, 4> allFormats{CaptureFileFormat::Quennix, CaptureFileFormat::Vcd,
                                                      CaptureFileFormat::SigrokSession, CaptureFileFormat::Csv};

/// The bytes of an export file; empty when they could not be made.
QByteArray exportBytes(CaptureFileFormat format, const ExportCapture& capture)
{
    switch (format) {
    case CaptureFileFormat::Vcd:
        return vcdFile(capture, QDateTime::currentDateTime());
    case CaptureFileFormat::SigrokSession:
        return sigrokSessionFile(capture);
    case CaptureFileFormat::Csv:
        return csvFile(capture);
    // saveCaptureAs has dealt with this format before; here it would give empty bytes, which count
    // as a failure.
    case CaptureFileFormat::Quennix:
        break;
    }
    return {};
}

}  // namespace

QString fileExtension(CaptureFileFormat format)
{
    switch (format) {
    case CaptureFileFormat::Quennix:
        return QStringLiteral(".qnd");
    case CaptureFileFormat::Vcd:
        return QStringLiteral(".vcd");
    case CaptureFileFormat::SigrokSession:
        return QStringLiteral(".sr");
    case CaptureFileFormat::Csv:
        return QStringLiteral(".csv");
    }
    return {};
}

std::optional<CaptureFileFormat> formatForPath(const QString& path)
{
    for (const CaptureFileFormat format : allFormats) {
        if (path.endsWith(fileExtension(format), Qt::CaseInsensitive))
            return format;
    }
    return std::nullopt;
}

QString withExtension(const QString& path, const QString& extension)
{
    // With ".vcd", "wave.VCD" stays as it is, while "wave.sr" becomes "wave.sr.vcd": another
    // extension is kept, not replaced.
    return path.endsWith(extension, Qt::CaseInsensitive) ? path : path + extension;
}

CaptureSaveResult saveCaptureAs(const QString& path, CaptureFileFormat format, const ProfileData& profile,
                                const Capture& source, const ViewState& view)
{
    if (format == CaptureFileFormat::Quennix)
        return saveCaptureFile(path, profile, source, view) ? CaptureSaveResult::Saved : CaptureSaveResult::NotSaved;
    const std::optional<ExportCapture> capture = makeExportCapture(source, profile);
    if (!capture)
        return CaptureSaveResult::NothingToExport;
    const QByteArray bytes = exportBytes(format, *capture);
    // Empty bytes mean the export could not be made. Stopping before saveBytes keeps an existing
    // file from being replaced by an empty one.
    if (bytes.isEmpty() || !saveBytes(path, bytes))
        return CaptureSaveResult::NotSaved;
    return CaptureSaveResult::Saved;
}
