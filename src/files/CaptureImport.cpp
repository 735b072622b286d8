/*
 * Chooses an importer by the path's extension and runs it on the opened file. importCaptureFile
 * and importChannels share this route: formatForPath picks the case, and withOpenFile either calls
 * the reader or returns a result that holds only an error text. The content of the file plays no
 * part in the choice.
 */
#include "files/CaptureImport.h"

#include "files/CaptureExport.h"
#include "files/CsvImport.h"
#include "files/SigrokImport.h"
#include "files/VcdImport.h"

#include <QFile>
#include <QFileInfo>

namespace {

QString unknownFormatMessage(const QString& path)
{
    if (formatForPath(path) == CaptureFileFormat::Quennix)
        return QStringLiteral("Eine Quennix-Aufzeichnung (*.qnd) wird mit „Laden“ geöffnet, nicht importiert.");
    return QStringLiteral("„%1“ hat keine Endung, die importiert wird (.vcd, .sr oder .csv).")
        .arg(QFileInfo(path).fileName());
}

/// Runs `read` on the opened file, or says why it cannot be opened.
template <typename Result, typename Read> Result withOpenFile(const QString& path, Read read)
{
    QFile file(path);
    Result result;
    // Checked before opening, so that a folder or a missing file gets this plain message instead
    // of the system's error text.
    if (!QFileInfo(path).isFile())
        result.error = QStringLiteral("Die Datei „%1“ gibt es nicht.").arg(QFileInfo(path).fileName());
    else if (!file.open(QIODevice::ReadOnly))
        result.error = QStringLiteral("Die Datei kann nicht geöffnet werden (%1).").arg(file.errorString());
    else
        result = read(file);
    return result;
}

}  // namespace

ImportResult importCaptureFile(const QString& path, const ImportOptions& options)
{
    // An unknown extension is folded into the Quennix case, as neither can be imported. For
    // "a.txt" the switch falls through to unknownFormatMessage, which asks formatForPath again to
    // tell the two apart.
    switch (formatForPath(path).value_or(CaptureFileFormat::Quennix)) {
    case CaptureFileFormat::Vcd:
        return withOpenFile<ImportResult>(path, [&](QIODevice& file) { return importVcd(file, options); });
    case CaptureFileFormat::Csv:
        return withOpenFile<ImportResult>(path, [&](QIODevice& file) { return importCsv(file, options); });
    case CaptureFileFormat::SigrokSession:
        // This importer works from the path, so the device is not used; opening it still gives a
        // missing or unreadable file the same messages as the other formats.
        return withOpenFile<ImportResult>(path, [&](QIODevice&) { return importSigrokSession(path, options); });
    case CaptureFileFormat::Quennix:
        break;
    }
    return {std::nullopt, unknownFormatMessage(path)};
}

ImportChannels importChannels(const QString& path)
{
    switch (formatForPath(path).value_or(CaptureFileFormat::Quennix)) {
    case CaptureFileFormat::Vcd:
        return withOpenFile<ImportChannels>(path, [](QIODevice& file) { return vcdChannels(file); });
    case CaptureFileFormat::Csv:
        return withOpenFile<ImportChannels>(path, [](QIODevice& file) { return csvChannels(file); });
    case CaptureFileFormat::SigrokSession:
        return withOpenFile<ImportChannels>(path, [&](QIODevice&) { return sigrokSessionChannels(path); });
    case CaptureFileFormat::Quennix:
        break;
    }
    return {{}, unknownFormatMessage(path)};
}

QString importFileFilter()
{
    // The patterns must match the extensions the switches above handle. Qt separates the entries
    // at ";;".
    return QStringLiteral("Aufzeichnungen anderer Programme (*.vcd *.sr *.csv);;VCD (*.vcd);;sigrok-Sitzung (*.sr);;"
                          "CSV (*.csv)");
}
