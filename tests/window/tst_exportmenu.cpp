// "Datei" → "Exportieren" through the window (offscreen, fake port): the file
// dialog's filter, the extension added to a bare name, what is written, the
// message without a capture and after a failed write.
#include "FileSizeLimit.h"
#include "TestFiles.h"
#include "WindowFixture.h"

#include "files/CaptureExport.h"
#include "files/CheckedSave.h"
#include "files/ProfileFile.h"

#include <QAction>
#include <QCheckBox>
#include <QImage>
#include <QMenu>
#include <QPushButton>

namespace {

/// The profile the window shows after demoCaptureWithout(6).
ProfileData profileWithChannel6Hidden()
{
    // Channel 6 here has to match the argument of demoCaptureWithout() in the tests, because the
    // reference file is written from this profile and then compared with the window's own export.
    ProfileData profile = ProfileData::atStartup();
    profile.kanalShown[6] = 0;
    return profile;
}

// Two VCD exports of the same capture can differ in the date they carry, so a VCD goes through
// withoutVcdDate() first. The other formats are compared byte for byte.
QByteArray comparable(const QByteArray& bytes, CaptureFileFormat format)
{
    return format == CaptureFileFormat::Vcd ? withoutVcdDate(bytes) : bytes;
}

// Rows shared by two tests; call it from a _data function, since QTest adds columns and rows to
// the table of the test being prepared. A new entry also needs its extension in
// failedWriteKeepsTheOldFile(), where an unlisted one falls through to ".vcd".
void exportEntries()
{
    QTest::addColumn<QString>("entry");
    QTest::newRow("VCD") << "LA_Export_VCD";
    QTest::newRow("sigrok session") << "LA_Export_SR";
    QTest::newRow("CSV") << "LA_Export_CSV";
    QTest::newRow("picture") << "LA_Export_PNG";
}

}  // namespace

// Each test builds its own WindowFixture, so no state passes between them. A test queues the file
// dialog's answer in f.dialogs.fileAnswers, triggers the menu entry, then checks the recorded
// filters and messages and the files in the fixture's folder.
class TestExportMenu : public QObject {
    Q_OBJECT
private slots:
    void entriesFollowSpeichern();
    void exportWritesTheCapture_data();
    void exportWritesTheCapture();
    void withoutCaptureNothingIsAsked_data();
    void withoutCaptureNothingIsAsked();
    void failedWriteKeepsTheOldFile_data();
    void failedWriteKeepsTheOldFile();
    void cancelWritesNothing();
    void pictureIsTheWindow();
};

// Checks the place of the export submenu by index, counted from 0: LA_Save is the second action of
// the menu and the submenu must be the third.
void TestExportMenu::entriesFollowSpeichern()
{
    WindowFixture f;
    const QList<QAction*> file = f.ui.child<QMenu>(QStringLiteral("LA_Menue(0)"))->actions();
    QCOMPARE(file.at(1)->objectName(), QStringLiteral("LA_Save"));
    QCOMPARE(file.at(2)->menu(), f.ui.child<QMenu>(QStringLiteral("LA_Export")));
    QStringList entries;
    // Object name and label are joined into one string per action, so a single comparison covers
    // the order, the names and the texts.
    for (QAction* a : f.ui.child<QMenu>(QStringLiteral("LA_Export"))->actions())
        entries << a->objectName() + QStringLiteral(" ") + a->text();
    QCOMPARE(entries, (QStringList{"LA_Export_VCD VCD …", "LA_Export_SR sigrok-Sitzung …", "LA_Export_CSV CSV …",
                                   "LA_Export_PNG Bild (PNG) …"}));
}

// "typed" is the name the file dialog returns, "written" the name that must then exist on disk;
// they differ where an extension is added.
void TestExportMenu::exportWritesTheCapture_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<CaptureFileFormat>("format");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::newRow("VCD, a bare name gets .vcd") << "LA_Export_VCD" << CaptureFileFormat::Vcd << "VCD-Dateien (*.vcd)"
                                                << "aufnahme"
                                                << "aufnahme.vcd";
    QTest::newRow("sigrok session, a bare name gets .sr")
        << "LA_Export_SR" << CaptureFileFormat::SigrokSession << "sigrok-Sitzungen (*.sr)"
        << "aufnahme"
        << "aufnahme.sr";
    QTest::newRow("CSV, a bare name gets .csv") << "LA_Export_CSV" << CaptureFileFormat::Csv << "CSV-Dateien (*.csv)"
                                                << "aufnahme"
                                                << "aufnahme.csv";
    // The extension is matched without regard to case; otherwise the file would become
    // AUFNAHME.CSV.csv.
    QTest::newRow("a name with the extension in capitals keeps it")
        << "LA_Export_CSV" << CaptureFileFormat::Csv << "CSV-Dateien (*.csv)"
        << "AUFNAHME.CSV"
        << "AUFNAHME.CSV";
    // Adding, not replacing: aufnahme.txt becomes aufnahme.txt.vcd.
    QTest::newRow("another extension is kept and the format's added")
        << "LA_Export_VCD" << CaptureFileFormat::Vcd << "VCD-Dateien (*.vcd)"
        << "aufnahme.txt"
        << "aufnahme.txt.vcd";
}

// The expected bytes are not stored in the test. saveCaptureAs() writes a reference from the same
// capture and view, and the file from the menu must match it.
void TestExportMenu::exportWritesTheCapture()
{
    QFETCH(QString, entry);
    QFETCH(CaptureFileFormat, format);
    QFETCH(QString, filter);
    QFETCH(QString, typed);
    QFETCH(QString, written);
    WindowFixture f;
    f.demoCaptureWithout(6);
    // The answer has to be queued before the trigger, because the entry asks for the file name
    // while trigger() runs.
    f.dialogs.fileAnswers << f.folder.filePath(typed);
    f.ui.child<QAction>(entry)->trigger();

    QCOMPARE(f.dialogs.exportFilters, QStringList{filter});
    QCOMPARE(f.dialogs.messages, QStringList());
    // A name of its own keeps the reference from overwriting the exported file, which would leave
    // the test comparing a file with itself.
    const QString reference = f.folder.filePath(QStringLiteral("reference") + fileExtension(format));
    QCOMPARE(saveCaptureAs(reference, format, profileWithChannel6Hidden(), f.capture(), f.view()),
             CaptureSaveResult::Saved);
    const QByteArray bytes = contentsOf(f.folder.filePath(written));
    // Two empty arrays would compare equal, so an export that wrote nothing has to be caught
    // before the comparison.
    QVERIFY(!bytes.isEmpty());
    QCOMPARE(comparable(bytes, format), comparable(contentsOf(reference), format));
}

void TestExportMenu::withoutCaptureNothingIsAsked_data()
{
    exportEntries();
}

void TestExportMenu::withoutCaptureNothingIsAsked()
{
    QFETCH(QString, entry);
    WindowFixture f;
    f.identify4k();
    // An answer is ready although no question is expected: if the entry did ask, a file starting
    // with "x" could be written and the checks below would notice.
    f.dialogs.fileAnswers << f.folder.filePath(QStringLiteral("x"));
    f.ui.child<QAction>(entry)->trigger();
    QCOMPARE(f.dialogs.messages, QStringList{QStringLiteral("Keine Aufzeichnung vorhanden!")});
    QCOMPARE(f.dialogs.exportFilters, QStringList());
    // The wildcard also catches a file whose name was given an extension.
    QCOMPARE(QDir(f.folder.path()).entryList({QStringLiteral("x*")}), QStringList());
}

void TestExportMenu::failedWriteKeepsTheOldFile_data()
{
    exportEntries();
}

void TestExportMenu::failedWriteKeepsTheOldFile()
{
    QFETCH(QString, entry);
    WindowFixture f;
    f.demoCaptureWithout(6);
    const QString path = f.folder.filePath(QStringLiteral("alt"));
    f.dialogs.fileAnswers << path;
    // The typed path has no extension, so the test works out the name the export will use and puts
    // the old file exactly there.
    const QString extension = entry == QLatin1String("LA_Export_PNG")   ? QStringLiteral(".png")
                              : entry == QLatin1String("LA_Export_SR")  ? QStringLiteral(".sr")
                              : entry == QLatin1String("LA_Export_CSV") ? QStringLiteral(".csv")
                                                                        : QStringLiteral(".vcd");
    writeFile(path + extension, "old");
    {
        // The limit object lives just for this block, so it is gone before the checks below read
        // the file back.
        const FileSizeLimit limit(16);
        f.ui.child<QAction>(entry)->trigger();
    }
    // The message must name the path with its extension, not the bare name that was typed.
    QCOMPARE(f.dialogs.messages, QStringList{notSavedMessage(path + extension)});
    QCOMPARE(contentsOf(path + extension), QByteArray("old"));
}

// No answer is queued, which stands for a cancelled dialog. The one recorded filter shows that the
// question was asked, so the missing file is due to the cancel.
void TestExportMenu::cancelWritesNothing()
{
    WindowFixture f;
    f.demoCaptureWithout(6);
    f.ui.child<QAction>(QStringLiteral("LA_Export_CSV"))->trigger();
    QCOMPARE(f.dialogs.exportFilters.size(), 1);
    QCOMPARE(f.dialogs.messages, QStringList());
    QCOMPARE(QDir(f.folder.path()).entryList({QStringLiteral("*.csv")}), QStringList());
}

void TestExportMenu::pictureIsTheWindow()
{
    WindowFixture f;
    // The window is shown and exposed before the export, so that the exported picture and the
    // later grab are taken of a window that is already on screen.
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(&*f.window));
    f.demoCaptureWithout(6);
    f.dialogs.fileAnswers << f.folder.filePath(QStringLiteral("bild"));
    f.ui.child<QAction>(QStringLiteral("LA_Export_PNG"))->trigger();
    QCOMPARE(f.dialogs.exportFilters, QStringList{QStringLiteral("PNG-Bilder (*.png)")});
    QCOMPARE(f.dialogs.messages, QStringList());

    const QImage written(f.folder.filePath(QStringLiteral("bild.png")));
    const QImage window = f.window->grab().toImage();
    QCOMPARE(written.size(), window.size());
    // QImage's comparison depends on the pixel format, and a PNG may load in another format than
    // the grab has. Converting both to RGB32 leaves just the colours to compare.
    QCOMPARE(written.convertToFormat(QImage::Format_RGB32), window.convertToFormat(QImage::Format_RGB32));
}

QTEST_MAIN(TestExportMenu)
#include "tst_exportmenu.moc"
