// "Analyse" → "Protokoll-Liste …" through the window (offscreen, fake port):
// the channel lists, the decoded table, the jump of a double click, the CSV
// export and a new capture beside the open list.
#include "FileSizeLimit.h"
#include "TestFiles.h"
#include "WindowFixture.h"

#include "decode/BusDecoding.h"
#include "files/CheckedSave.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>

namespace {

/// The protocol list, opened from the menu.
QWidget* openList(WindowFixture& f)
{
    // Finds the list by object name among the visible top-level windows after triggering its
    // action. The result is null if there is none or it isn't exposed in time, so callers verify
    // it before use.
    f.ui.child<QAction>(QStringLiteral("LA_Protokoll_Liste"))->trigger();
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == QLatin1String("Protokoll_Liste") && window->isVisible())
            return QTest::qWaitForWindowExposed(window) ? window : nullptr;
    }
    return nullptr;
}

// Searches the window's children at all depths. The result is null when name or type doesn't fit,
// and the callers here use it unchecked.
template <typename T> T* in(QWidget* window, const char* name)
{
    return window->findChild<T*>(QLatin1String(name));
}

void choose(QWidget* window, const char* list, const QString& entry)
{
    auto* box = in<QComboBox>(window, list);
    // findText() compares the whole text by default, so the entry must be written exactly as
    // shown. A failure returns from this helper only; the test is marked as failed but its caller
    // runs on.
    QVERIFY2(box->findText(entry) >= 0, qPrintable(entry));
    box->setCurrentIndex(box->findText(entry));
}

/// Clicks a check box on its box (a click right of its caption misses it).
void tick(QCheckBox* box)
{
    // The box is taken as a square at the left edge, as high as the widget: with a height of 20
    // the click goes to (10, 10).
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->height() / 2, box->height() / 2));
}

const DecodeTableModel& tableOf(QWidget* window)
{
    // The cast isn't checked at run time; it relies on the view using a DecodeTableModel directly,
    // with no proxy model in between.
    return *static_cast<const DecodeTableModel*>(in<QTableView>(window, "Tabelle")->model());
}

/// The table the logic gives for the window's capture.
QString expectedCsv(const Capture& capture, const BusOptions& options)
{
    // Decodes once more into a table of its own. Comparing with it tests that the window hands
    // over the right capture and options, not whether the decoding itself is correct.
    DecodeTableModel table;
    decodeIntoTable(table, capture, options, QLocale());
    return table.csv();
}

/// Opens the list on a demo capture and decodes SPI with SCK on channel 0.
QWidget* decodedSpiList(WindowFixture& f)
{
    f.demoCaptureWithout(3);
    QWidget* list = openList(f);
    // A null list is passed on as it is, so that the test's own QVERIFY can stop it.
    if (list) {
        choose(list, "B_SCK", QStringLiteral("Kanal 0"));
        QTest::mouseClick(in<QPushButton>(list, "B_Decode"), Qt::LeftButton);
    }
    return list;
}

}  // namespace

class TestProtocolList : public QObject {
    Q_OBJECT
private slots:
    void channelListsOfferTheShownChannels();
    void decodeListsTheCapture_data();
    void decodeListsTheCapture();
    void doubleClickCentresTheView();
    void newCaptureClearsTheTable();
    void exportWritesTheTable();
    void failedExportSaysSo();
};

void TestProtocolList::channelListsOfferTheShownChannels()
{
    WindowFixture f;
    f.demoCaptureWithout(3);
    QWidget* list = openList(f);
    QVERIFY(list);
    for (const char* name : {"B_SCK", "B_MOSI", "B_MISO", "B_CS", "B_RX", "B_SCL", "B_SDA"}) {
        auto* box = in<QComboBox>(list, name);
        QStringList entries;
        for (int i = 0; i < box->count(); ++i)
            entries << box->itemText(i);
        // With channel 3 hidden, "Kanal 2" is at index 3 and "Kanal 4" at index 4. An index
        // therefore says nothing fixed about the channel, and choose() goes by text.
        QCOMPARE(entries,
                 (QStringList{"-", "Kanal 0", "Kanal 1", "Kanal 2", "Kanal 4", "Kanal 5", "Kanal 6", "Kanal 7"}));
    }
    // The usual wiring is chosen where its channel is shown; hidden channel 3 leaves RX at "-".
    QCOMPARE(in<QComboBox>(list, "B_SCK")->currentText(), QStringLiteral("Kanal 2"));
    QCOMPARE(in<QComboBox>(list, "B_RX")->currentText(), QStringLiteral("-"));
    QCOMPARE(in<QComboBox>(list, "B_SDA")->currentText(), QStringLiteral("Kanal 5"));
}

void TestProtocolList::decodeListsTheCapture_data()
{
    QTest::addColumn<QString>("protocol");
    QTest::addColumn<QStringList>("choices");  // list, entry, list, entry …
    QTest::addColumn<BusOptions>("options");
    // These options are the expectation for the choices made in the window, so both must be
    // changed together. Fields not set here keep their defaults and are compared with what the
    // controls show at the start.
    SpiBusOptions spi;
    spi.sck = 0;
    spi.mosi = 4;
    spi.miso = 5;
    spi.mode = 1;
    spi.lsbFirst = true;
    QTest::newRow("SPI mode 1, LSB first")
        << "SPI" << QStringList{"B_SCK", "Kanal 0", "B_MOSI", "Kanal 4", "B_MISO", "Kanal 5", "B_Mode", "1"}
        << BusOptions(spi);
    // Baud rate, data bits and inversion aren't list entries and so are missing from the choices;
    // decodeListsTheCapture() sets them with the same values, 400000, 7 and true.
    UartOptions uart;
    uart.rx = 4;
    uart.baud = 400000;
    uart.dataBits = 7;
    uart.parity = UartParity::Odd;
    uart.stopBits = 2;
    uart.inverted = true;
    QTest::newRow("UART, 7 bits, odd, 2 stop bits, inverted")
        << "UART" << QStringList{"B_RX", "Kanal 4", "B_Parity", "ungerade", "B_Stop", "2"} << BusOptions(uart);
    QTest::newRow("I²C") << "I²C" << QStringList{"B_SCL", "Kanal 1", "B_SDA", "Kanal 0"}
                         << BusOptions(I2cOptions{1, 0});
}

void TestProtocolList::decodeListsTheCapture()
{
    QFETCH(QString, protocol);
    QFETCH(QStringList, choices);
    QFETCH(BusOptions, options);
    WindowFixture f;
    f.demoCaptureWithout(3);
    QWidget* list = openList(f);
    QVERIFY(list);
    choose(list, "B_Protokoll", protocol);
    // Reads the choices in pairs of list and entry, so a row must have an even number of them.
    for (int i = 0; i < choices.size(); i += 2)
        choose(list, qPrintable(choices[i]), choices[i + 1]);
    if (protocol == QLatin1String("UART")) {
        in<QSpinBox>(list, "B_Baud")->setValue(400000);
        in<QSpinBox>(list, "B_Bits")->setValue(7);
        tick(in<QCheckBox>(list, "B_Inverted"));
    }
    if (protocol == QLatin1String("SPI"))
        tick(in<QCheckBox>(list, "B_LSB_First"));
    QTest::mouseClick(in<QPushButton>(list, "B_Decode"), Qt::LeftButton);

    // Two tables without rows could give equal CSV text, so the comparison counts only if
    // something was decoded.
    QVERIFY(tableOf(list).rowCount() > 0);
    QCOMPARE(tableOf(list).csv(), expectedCsv(f.capture(), options));
}

void TestProtocolList::doubleClickCentresTheView()
{
    WindowFixture f;
    QWidget* list = decodedSpiList(f);
    QVERIFY(list);
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(f.ui.child<QPushButton>(QStringLiteral("B_Zoom1")), Qt::LeftButton);
    auto* view = in<QTableView>(list, "Tabelle");
    // The last comparison wants exactly firstSample, so the row comes from the middle of the
    // table, away from the ends of the capture.
    const int row = tableOf(list).rowCount() / 2;
    const int firstSample = tableOf(list).firstSample(row);
    // If the view were there already, the test would succeed without a jump.
    QVERIFY(firstSample != f.view().Anzeige_Pos);
    const QModelIndex cell = view->model()->index(row, 0);
    // Must come before the position is taken: a row scrolled out of sight has a rectangle outside
    // the viewport, and the clicks would miss it.
    view->scrollTo(cell);
    const QPoint centre = view->visualRect(cell).center();
    // A double click is a press, release, double click and release.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, centre);
    QCOMPARE(f.view().Anzeige_Pos, int16_t(firstSample));
}

void TestProtocolList::newCaptureClearsTheTable()
{
    WindowFixture f;
    QWidget* list = decodedSpiList(f);
    QVERIFY(list);
    QVERIFY(tableOf(list).rowCount() > 0);
    // The main window stays usable while the list is open.
    auto* start = f.ui.child<QPushButton>(QStringLiteral("B_Start"));
    QVERIFY(f.window->isEnabled() && start->isEnabled());
    QTest::mouseClick(start, Qt::LeftButton);
    // Checked straight after the click without waiting, so the table has to be emptied when the
    // capture starts, not when its data arrive.
    QCOMPARE(tableOf(list).rowCount(), 0);
    QVERIFY(list->isVisible());
    QVERIFY2(in<QLabel>(list, "L_Hinweis")->text().contains(QStringLiteral("Neue Aufzeichnung")),
             qPrintable(in<QLabel>(list, "L_Hinweis")->text()));
}

void TestProtocolList::exportWritesTheTable()
{
    WindowFixture f;
    QWidget* list = decodedSpiList(f);
    QVERIFY(list);
    // The answer has no extension, while the file is read back as liste.csv: adding ".csv" is part
    // of what is tested.
    f.dialogs.fileAnswers << f.folder.filePath(QStringLiteral("liste"));
    QTest::mouseClick(in<QPushButton>(list, "B_Export"), Qt::LeftButton);
    QCOMPARE(f.dialogs.exportFilters, QStringList{QStringLiteral("CSV-Dateien (*.csv)")});
    QCOMPARE(f.dialogs.messages, QStringList());
    const QByteArray written = contentsOf(f.folder.filePath(QStringLiteral("liste.csv")));
    QVERIFY(written.startsWith("Sample,Zeit_s,MOSI,MISO,Fehler\n"));
    QCOMPARE(written, tableOf(list).csv().toUtf8());
}

void TestProtocolList::failedExportSaysSo()
{
    WindowFixture f;
    QWidget* list = decodedSpiList(f);
    QVERIFY(list);
    const QString path = f.folder.filePath(QStringLiteral("liste.csv"));
    // Gives the export an existing file to replace, so that the end of the test can tell whether a
    // failed save touched it.
    writeFile(path, "old");
    f.dialogs.fileAnswers << path;
    {
        // The header line alone has 31 characters, more than the 16 allowed, so the export can't
        // succeed. The inner block ends the limit's life before the file is read and checked.
        const FileSizeLimit limit(16);
        QTest::mouseClick(in<QPushButton>(list, "B_Export"), Qt::LeftButton);
    }
    QCOMPARE(f.dialogs.messages, QStringList{notSavedMessage(path)});
    // The old content must still be complete, so a failing save may neither empty nor partly
    // overwrite its target.
    QCOMPARE(contentsOf(path), QByteArray("old"));
}

QTEST_MAIN(TestProtocolList)
#include "tst_protocollist.moc"
