// "Datei" → "Exportieren": the capture as VCD, sigrok session or CSV, and the
// window as a picture.
#include "window/Start.h"

#include "files/CaptureExport.h"
#include "files/CheckedSave.h"
#include "files/ProfileFile.h"
#include "window/UserDialogs.h"

#include <QAction>
#include <QBuffer>
#include <QMenu>
#include <QPixmap>

namespace {

const QString pictureExtension = QStringLiteral(".png");

/// One entry of the export menu that writes a capture file.
struct CaptureExportEntry {
    const char* objectName;
    const char* caption;
    const char* filter;
    CaptureFileFormat format;
};

constexpr CaptureExportEntry captureExportEntries[] = {
    {"LA_Export_VCD", "VCD …", "VCD-Dateien (*.vcd)", CaptureFileFormat::Vcd},
    {"LA_Export_SR", "sigrok-Sitzung …", "sigrok-Sitzungen (*.sr)", CaptureFileFormat::SigrokSession},
    {"LA_Export_CSV", "CSV …", "CSV-Dateien (*.csv)", CaptureFileFormat::Csv},
};

QString exportFilter(CaptureFileFormat format)
{
    for (const CaptureExportEntry& entry : captureExportEntries) {
        if (entry.format == format)
            return QString::fromUtf8(entry.filter);
    }
    return {};
}

}  // namespace

void Start::buildExportMenu(QMenu* fileMenu)
{
    QMenu* exports = fileMenu->addMenu(QStringLiteral("Exportieren"));
    exports->setObjectName(QStringLiteral("LA_Export"));
    for (const CaptureExportEntry& entry : captureExportEntries) {
        QAction* action = exports->addAction(QString::fromUtf8(entry.caption));
        action->setObjectName(QString::fromLatin1(entry.objectName));
        const CaptureFileFormat format = entry.format;
        connect(action, &QAction::triggered, this, [this, format] { exportCapture(format); });
    }
    QAction* picture = exports->addAction(QStringLiteral("Bild (PNG) …"));
    picture->setObjectName(QStringLiteral("LA_Export_PNG"));
    connect(picture, &QAction::triggered, this, &Start::exportPicture);
}

QString Start::exportPath(const QString& filter, const QString& extension)
{
    if (!capture().Flag_Daten) {
        dialogs.message(noCaptureMessage());
        return {};
    }
    const QString typed = dialogs.exportFileName(filter, extension);
    return typed.isEmpty() ? typed : withExtension(typed, extension);
}

void Start::exportCapture(CaptureFileFormat format)
{
    const QString path = exportPath(exportFilter(format), fileExtension(format));
    if (path.isEmpty())
        return;
    switch (saveCaptureAs(path, format, currentProfile(), capture(), view())) {
    case CaptureSaveResult::Saved:
        break;
    case CaptureSaveResult::NothingToExport:
        dialogs.message(noCaptureMessage());
        break;
    case CaptureSaveResult::NotSaved:
        dialogs.message(notSavedMessage(path));
        break;
    }
}

void Start::exportPicture()
{
    const QString path = exportPath(QStringLiteral("PNG-Bilder (*.png)"), pictureExtension);
    if (path.isEmpty())
        return;
    // The grab has the device pixel ratio of the window's screen: the picture
    // shows the window as sharp as the screen does.
    // It is encoded in memory first: the PNG encoder does not clean up after a
    // write that fails half-way, and the checked save handles a full disk.
    QByteArray png;
    QBuffer buffer(&png);
    const bool encoded = buffer.open(QIODevice::WriteOnly) && grab().save(&buffer, "PNG");
    if (!encoded || !saveBytes(path, png))
        dialogs.message(notSavedMessage(path));
}
