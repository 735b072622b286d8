// Files and analysis as a user meets them: channel names through their
// dialog, profiles and captures saved and loaded through the menus, a capture
// of the virtual module that survives a restart of the program, and the SPI
// decoder reading the byte on the module's SPI channels.
#include "RecordingDialogs.h"
#include "TestFiles.h"
#include "VirtualModuleProcess.h"
#include "WaitLimit.h"
#include "WindowFixture.h"

#include "core/Start.h"
#include "decode/DecodeSpi.h"
#include "files/KanalNamen.h"
#include "files/ProfileFile.h"
#include "files/TextItemWriter.h"
#include "link/QtSerialComm.h"
#include "view/DrawSurface.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

/// The eight channel names shown in the trace area.
QStringList labels(const Start& w)
{
    QStringList texts;
    for (QLabel* label : w.Kanaltext)
        texts << label->text();
    return texts;
}

/// The value boxes of all three marks, as a user reads them.
QStringList readouts(const Start& w)
{
    QStringList texts;
    for (QLineEdit* box : {w.T_Dez, w.T_Hex, w.T_Bin, w.T_Pos, w.C_1_Dez, w.C_1_Pos, w.C_2_Dez, w.C_2_Pos, w.Position,
                           w.Takte, w.Delta, w.Frequenz})
        texts << box->text();
    return texts;
}

QString bits(uint8_t byte, bool inverted)
{
    QString text;
    for (int bit = 7; bit >= 0; --bit)
        text += ((byte >> bit) & 1) != inverted ? u'1' : u'0';
    return text;
}

}  // namespace

class FileSessionTest : public QObject {
    Q_OBJECT
private slots:
    void channelNamesThroughTheDialog();
    void profileRoundTripThroughTheMenus();
    void cancelledProfileLoadEmptiesTheView();
    void failedSaveIsReported();
    void captureSurvivesARestart();
    void aFileZoomedToItsSampleCountShowsTraces();
    void spiDecoderReadsTheModulesByte();
};

void FileSessionTest::channelNamesThroughTheDialog()
{
    WindowFixture f;
    Start& w = f.start();
    w.show();
    w.Name_Kanal->trigger();
    Kanal_Namen& dialog = *w.kanalNamen;
    QVERIFY(dialog.isVisible());
    QVERIFY(!w.isEnabled());
    QCOMPARE(dialog.Kanalnamen[0]->text(), QStringLiteral("Kanal 0"));

    dialog.Kanalnamen[3]->setText(QStringLiteral("Takt"));
    dialog.K_Namen_Cancel->click();
    QVERIFY(w.isEnabled());
    QCOMPARE(w.Kanaltext[3]->text(), QStringLiteral("Kanal 3"));

    w.Name_Kanal->trigger();  // opening copies the labels over what was typed
    QCOMPARE(dialog.Kanalnamen[3]->text(), QStringLiteral("Kanal 3"));
    dialog.Kanalnamen[3]->setText(QStringLiteral("Takt"));
    dialog.Kanalnamen[0]->setText(QString());
    dialog.K_Namen_OK->click();
    QVERIFY(w.isEnabled());
    QVERIFY(!dialog.isVisible());
    QCOMPARE(w.Kanaltext[3]->text(), QStringLiteral("Takt"));
    QCOMPARE(w.Kanaltext[0]->text(), QString());

    w.Name_Kanal->trigger();
    dialog.K_Namen_Clear->click();
    QCOMPARE(dialog.Kanalnamen[3]->text(), QStringLiteral("Kanal 3"));
    QCOMPARE(w.Kanaltext[3]->text(), QStringLiteral("Takt"));  // not before OK
    dialog.K_Namen_OK->click();
    QCOMPARE(labels(w), (QStringList{"Kanal 0", "Kanal 1", "Kanal 2", "Kanal 3", "Kanal 4", "Kanal 5", "Kanal 6",
                                     "Kanal 7"}));
}

void FileSessionTest::profileRoundTripThroughTheMenus()
{
    WindowFixture f;
    Start& w = f.start();
    w.Timer_Hardware.stop();
    // A profile with a name holding a comma, a blank, an umlaut and a double quote.
    w.Name_Kanal->trigger();
    w.kanalNamen->Projekt_Name->setText(QStringLiteral("Bus-Test"));
    w.kanalNamen->Kanalnamen[2]->setText(QStringLiteral("SCK, \"Takt\" für SPI"));
    w.kanalNamen->K_Namen_OK->click();
    w.T_Kanal[6]->setCurrentIndex(2);
    w.B_Pretrigger->setCurrentIndex(3);
    w.Kanal[4]->click();

    const QString first = f.folder.filePath(QStringLiteral("first.qnp"));
    f.dialogs.fileAnswers << first;
    w.Projekt_Speichern->trigger();
    QCOMPARE(f.dialogs.saveProposals, QStringList{QStringLiteral("Bus-Test.qnp")});
    QCOMPARE(f.dialogs.saveFilters, QStringList{QStringLiteral("Quennix Projekte (*.qnp)")});
    const QByteArray saved = contentsOf(first);
    QCOMPARE(saved.count("\r\n"), 27);

    // Back to the start-up profile, then load the file.
    w.T_Kanal[6]->setCurrentIndex(0);
    w.B_Pretrigger->setCurrentIndex(0);
    w.Kanal[4]->click();
    w.Name_Kanal->trigger();
    w.kanalNamen->K_Namen_Clear->click();
    w.kanalNamen->Projekt_Name->setText(QStringLiteral("Profil"));
    w.kanalNamen->K_Namen_OK->click();

    f.dialogs.fileAnswers << first;
    w.Projekt_Laden->trigger();
    QCOMPARE(w.T_Kanal[6]->currentIndex(), 2);
    QCOMPARE(w.B_Pretrigger->currentIndex(), 3);
    QVERIFY(!w.Kanal[4]->isChecked());
    QVERIFY(!w.Kanaltext[4]->isVisible());
    QCOMPARE(w.Kanaltext[4]->text(), QString());  // a hidden channel's label is empty
    QCOMPARE(w.kanalNamen->projektName(), QStringLiteral("Bus-Test"));
    QVERIFY(w.Kanaltext[2]->text().startsWith(QStringLiteral("SCK, ")));
    QVERIFY(w.Kanaltext[2]->text().endsWith(QStringLiteral(" für SPI")));

    const QString second = f.folder.filePath(QStringLiteral("second.qnp"));
    f.dialogs.fileAnswers << second;
    w.Projekt_Speichern->trigger();
    QCOMPARE(contentsOf(second), saved);
}

void FileSessionTest::cancelledProfileLoadEmptiesTheView()
{
    WindowFixture f;
    Start& w = f.start();
    f.identify4k();
    w.Demo_Mode->trigger();
    w.B_Start->click();
    w.Samplebox->mouseDown(1, 100, 5);
    QVERIFY(f.st().Marker1_Pos != 0);
    w.Kanal[1]->click();

    w.Projekt_Laden->trigger();  // cancelled: no answer queued
    QCOMPARE(f.dialogs.openFilters, QStringList{QStringLiteral("Quennix Projekte (*.qnp)")});
    QVERIFY(!f.st().Flag_Daten);
    QCOMPARE(f.st().Zoom, int16_t(1));
    QCOMPARE(f.st().Marker1_Pos, int16_t(0));
    QCOMPARE(f.st().Trigger_Pos, int16_t(0));
    QCOMPARE(f.st().Anzeige_Pos, int16_t(2000));
    QVERIFY(std::all_of(f.st().Sample_Daten.begin(), f.st().Sample_Daten.end(), [](uint8_t b) { return b == 0; }));
    QCOMPARE(w.Kanaltext[1]->text(), QString());
    QVERIFY(!w.Kanal[1]->isChecked());
    QVERIFY(w.C_1_Pos->text().isEmpty());
}

void FileSessionTest::failedSaveIsReported()
{
    WindowFixture f;
    f.start().Timer_Hardware.stop();
    const QString path = f.folder.filePath(QStringLiteral("no/such/folder/x.qnd"));
    f.dialogs.fileAnswers << path;
    f.start().LA_Save->trigger();
    QCOMPARE(f.dialogs.messages.size(), 1);
    QVERIFY(f.dialogs.messages[0].contains(path));
    QVERIFY(!QFile::exists(path));
}

void FileSessionTest::captureSurvivesARestart()
{
    QTemporaryDir folder;
    const QString previous = QDir::currentPath();
    QDir::setCurrent(folder.path());
    VirtualModuleProcess module(folder.path());
    QVERIFY(!module.start({QStringLiteral("--baud"), QStringLiteral("4000000"), QStringLiteral("--memory"),
                           QStringLiteral("8k")})
                 .isEmpty());
    const QString file = folder.filePath(QStringLiteral("capture.qnd"));
    QImage picture;
    QStringList shown;
    {
        QtSerialComm serial;
        RecordingDialogs dialogs;
        Start w(serial, dialogs);
        QTRY_COMPARE_WITH_TIMEOUT(w.state().Sample_Anzahl, int16_t(8000), WaitLimitMs);
        w.T_Kanal[6]->setCurrentIndex(1);
        w.B_Pretrigger->setCurrentIndex(2);
        w.B_Start->click();
        QTRY_VERIFY_WITH_TIMEOUT(w.B_Start->isEnabled(), WaitLimitMs);
        w.Samplebox->mouseDown(1, 1500, 5);
        w.Samplebox->mouseDown(2, 3100, 5);
        w.B_Zoom1->click();
        picture = w.Samplebox->picture();
        shown = readouts(w);
        QVERIFY(!shown[4].isEmpty() && !shown[6].isEmpty());
        dialogs.fileAnswers << file;
        w.LA_Save->trigger();
    }
    // The buffer holds the 8192 bytes of the transfer, one line each.
    QCOMPARE(contentsOf(file).count("\r\n"), 33 + 8192);
    {
        QtSerialComm serial;
        RecordingDialogs dialogs;
        Start w(serial, dialogs);
        QTRY_COMPARE_WITH_TIMEOUT(w.state().Sample_Anzahl, int16_t(8000), WaitLimitMs);
        dialogs.fileAnswers << file;
        w.LA_Load->trigger();
        QCOMPARE(dialogs.openFilters, QStringList{QStringLiteral("Quennix Dateien (*.qnd)")});
        QCOMPARE(w.B_Pretrigger->currentIndex(), 2);
        QCOMPARE(w.T_Kanal[6]->currentIndex(), 1);
        QCOMPARE(readouts(w), shown);
        QCOMPARE(w.Samplebox->picture(), picture);
    }
    QDir::setCurrent(previous);
}

void FileSessionTest::aFileZoomedToItsSampleCountShowsTraces()
{
    WindowFixture f;
    f.serial.replyTo(0, QByteArrayLiteral("Quennix 80MHz Hardware V1.2 8kB  Firm. V2.0         \r\n"));
    QTRY_COMPARE_WITH_TIMEOUT(f.st().Sample_Anzahl, int16_t(8000), WaitLimitMs);
    // The startup profile, the view lines 0, 0, 0, 8000, 20, 7999 and a clock
    // on every channel.
    const QString path = f.folder.filePath(QStringLiteral("zoomed.qnd"));
    QVERIFY(saveTextItems(path, [](TextItemWriter& writer) {
        Save_Profildaten(writer, ProfileData::atStartup());
        for (const int number : {0, 0, 0, 8000, 20, 7999})
            writer.writeNumber(number);
        for (int i = 0; i < 8400; ++i)
            writer.writeNumber(i % 2 ? 255 : 0);
    }));

    f.dialogs.fileAnswers << path;
    f.child<QAction>(QStringLiteral("LA_Load"))->trigger();

    QCOMPARE(f.st().Zoom, int16_t(131));  // as "||" caps it
    const QImage picture = f.child<DrawSurface>(QStringLiteral("Samplebox"))->picture();
    int yellow = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            yellow += picture.pixelColor(x, y) == QColor(255, 255, 0);
    }
    QVERIFY2(yellow > 0, "the trace area shows the high levels of the clock");
}

void FileSessionTest::spiDecoderReadsTheModulesByte()
{
    QTemporaryDir folder;
    const QString previous = QDir::currentPath();
    QDir::setCurrent(folder.path());
    VirtualModuleProcess module(folder.path());
    QVERIFY(!module.start({QStringLiteral("--baud"), QStringLiteral("4000000"), QStringLiteral("--memory"),
                           QStringLiteral("4k")})
                 .isEmpty());
    QtSerialComm serial;
    RecordingDialogs dialogs;
    Start w(serial, dialogs);
    QTRY_COMPARE_WITH_TIMEOUT(w.state().Sample_Anzahl, int16_t(4000), WaitLimitMs);
    dialogs.messages.clear();
    w.B_Start->click();
    QTRY_VERIFY_WITH_TIMEOUT(w.B_Start->isEnabled(), WaitLimitMs);

    // Marker 1 in a gap between two bytes: 32 samples with clock and data low.
    const CaptureState& st = w.state();
    int gapEnd = 0;
    for (int i = 1, quiet = 0; i < 3000 && gapEnd == 0; ++i) {
        quiet = (*st.sampleAt(i) & 0x07) == 0 ? quiet + 1 : 0;
        if (quiet == 32)
            gapEnd = i;
    }
    QVERIFY(gapEnd > 0);
    w.Set_Marker(0, gapEnd, 1);
    w.Kanal[5]->click();  // a hidden channel is not offered

    w.LA_SPI->trigger();
    Decode_SPI& spi = *w.decodeSpi;
    QVERIFY(spi.isVisible());
    QVERIFY(!w.isEnabled());
    QCOMPARE(spi.B_SPI_SCK->count(), 8);  // "-" and the seven shown channels
    QCOMPARE(spi.B_SPI_SCK->itemText(3), QStringLiteral("Kanal 2"));
    QCOMPARE(spi.B_Startmarker->count(), 2);  // "T", "M1"
    spi.B_SPI_SCK->setCurrentIndex(3);
    spi.B_SPI_MOSI->setCurrentIndex(2);
    spi.B_SPI_MISO->setCurrentIndex(1);
    spi.B_Startmarker->setCurrentIndex(1);
    spi.B_SPI_Decode->click();
    QCOMPARE(dialogs.messages.size(), 2);
    QCOMPARE(dialogs.messages[0], QStringLiteral("SCK: 4 MOSI: 2 Miso: 1"));
    const std::array<uint8_t, 4> mosi{0xA5, 0x3C, 0x5A, 0xC3};
    const std::array<uint8_t, 4> miso{0x3C, 0xA5, 0xC3, 0x5A};
    QStringList expected;
    for (int i = 0; i < 4; ++i)
        expected << QStringLiteral("In: ") + bits(miso[i], false) + QStringLiteral(" Out: ") + bits(mosi[i], true);
    QVERIFY2(expected.contains(dialogs.messages[1]), qPrintable(dialogs.messages[1]));

    spi.B_SPI_Stop->click();
    QVERIFY(!spi.isVisible());
    QVERIFY(w.isEnabled());
    QDir::setCurrent(previous);
}

QTEST_MAIN(FileSessionTest)
#include "tst_filesession.moc"
