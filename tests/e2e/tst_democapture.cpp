// A user's session in demo mode, driven through the window (offscreen): a
// module identifies itself, "Demomode" and "Start" show the down-counter, a
// click places marker 1, "+" zooms, and the boxes and the picture follow.
#include "WindowFixture.h"

#include "window/DrawSurface.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

namespace {

/// Colour of a drawing surface's picture at a point in its user coordinates.
QRgb colourAt(const DrawSurface& surface, double x, double y)
{
    const QPoint p = surface.toPixel(x, y).toPoint();
    return surface.picture().pixel(p) & 0xFFFFFF;
}

}  // namespace

class TestDemoCapture : public QObject {
    Q_OBJECT
private slots:
    void demoCaptureMarkerAndZoom();
    void traceColoursAtDeepZoom();
    void demoModeLeavesBufferAndView();
    void annotationsEndAtTheLastLabelIndex();
};

void TestDemoCapture::demoCaptureMarkerAndZoom()
{
    WindowFixture f;
    f.window->show();
    f.identify4k();
    const WindowControls& ui = f.ui;

    ui.trigger("Demo_Mode");
    QVERIFY(ui.label("Demotext")->isVisible());
    const QByteArray writtenBefore = f.serial.written();
    ui.click("B_Start");

    // Nothing goes to the module; the window is idle again with the lamp green.
    QCOMPARE(f.serial.written(), writtenBefore);
    QVERIFY(ui.button("B_Start")->isEnabled());
    QVERIFY(!ui.button("B_Stop")->isEnabled());
    QCOMPARE(ui.surface("Status")->background(), QColor(0, 255, 0));
    QCOMPARE(f.capture().Daten_Offset, int16_t(20));
    // Sample 0 is byte 20 of the down-counter: 254.
    QCOMPARE(ui.box("T_Dez")->text(), QStringLiteral("254"));
    QCOMPARE(ui.box("T_Hex")->text(), QStringLiteral("$FE"));
    QCOMPARE(ui.box("T_Bin")->text(), QStringLiteral("11111110"));
    QCOMPARE(ui.box("T_Pos")->text(), QStringLiteral("0"));
    QVERIFY(ui.box("C_1_Pos")->text().isEmpty());
    // The overview strip: the whole capture is the yellow window, and the
    // trigger's box, though narrower than a pixel and half outside, shows red.
    QCOMPARE(colourAt(*ui.surface("Slider"), 0, 4), 0xFF0000u);
    QCOMPARE(colourAt(*ui.surface("Slider"), 2000, 4), 0xFFFF00u);

    // A left click places marker 1 on the sample boundary nearest to it.
    const QPointF clicked = ui.pressAt("Samplebox", Qt::LeftButton, 1000.3, 10);
    const int16_t m1 = f.view().Marker1_Pos;
    QCOMPARE(m1, int16_t(qRound(clicked.x())));
    QCOMPARE(ui.box("C_1_Pos")->text(), QString::number(m1));
    // byte 20 + m1 of the counter that starts at 255 and steps every 16 bytes
    QCOMPARE(ui.box("C_1_Dez")->text(), QString::number((255 - (20 + m1) / 16) & 0xFF));
    QCOMPARE(ui.box("Position")->text(), QStringLiteral("T - M1"));
    QCOMPARE(ui.box("Takte")->text(), QString::number(m1));
    QCOMPARE(colourAt(*ui.surface("Samplebox"), m1, 12), 0x00FF00u);  // the green marker line

    ui.click("B_Zoom1");
    QCOMPARE(f.view().Zoom, int16_t(2));
    // The view keeps its centre: the window is samples 1000 to 2999.
    QCOMPARE(f.view().Anzeige_Pos, int16_t(1999));
    QCOMPARE(ui.box("C_1_Pos")->text(), QString::number(m1));
}

void TestDemoCapture::traceColoursAtDeepZoom()
{
    WindowFixture f;
    f.identify4k();
    const WindowControls& ui = f.ui;
    ui.trigger("Demo_Mode");
    ui.click("B_Start");
    for (int i = 0; i < 6; ++i)
        ui.click("B_Zoom1");
    QCOMPARE(f.view().Zoom, int16_t(64));
    QTest::mouseClick(ui.box("T_Pos"), Qt::LeftButton);  // centre on the trigger: samples 0 to 61
    QCOMPARE(f.view().Anzeige_Pos, int16_t(30));
    const int W = 0;
    const DrawSurface& samplebox = *ui.surface("Samplebox");
    // Sample 0..11 are 254 (byte 20..31), sample 12 begins 253.
    QCOMPARE(colourAt(samplebox, 5.5 - W, 23), 0xFFFFFFu);  // channel 0 low: white at y 23
    QCOMPARE(colourAt(samplebox, 5.5 - W, 22), 0x000000u);
    QCOMPARE(colourAt(samplebox, 5.5 - W, 1), 0xFFFF00u);    // channel 7 high: yellow at y 1
    QCOMPARE(colourAt(samplebox, 12.5 - W, 22), 0xFFFF00u);  // 253: channel 0 high from sample 12
    QCOMPARE(colourAt(samplebox, 12.5 - W, 20), 0xFFFFFFu);  // and channel 1 low
    // A hidden channel's row stays black after the redraw.
    ui.click("Kanal(7)");
    QCOMPARE(colourAt(samplebox, 5.5 - W, 1), 0x000000u);
    QVERIFY(!ui.label("Kanaltext(7)")->isVisible());
}

void TestDemoCapture::demoModeLeavesBufferAndView()
{
    WindowFixture f;
    f.identify4k();
    const WindowControls& ui = f.ui;
    const std::vector<uint8_t> buffer = f.capture().Sample_Daten;
    const QImage picture = ui.surface("Samplebox")->picture();
    ui.trigger("Demo_Mode");
    ui.trigger("Demo_Mode");
    QVERIFY(!ui.action("Demo_Mode")->isChecked());
    QVERIFY(!ui.label("Demotext")->isVisible());
    QCOMPARE(f.capture().Sample_Daten, buffer);
    QCOMPARE(ui.surface("Samplebox")->picture(), picture);
}

void TestDemoCapture::annotationsEndAtTheLastLabelIndex()
{
    WindowFixture f;
    f.identify4k();
    const WindowControls& ui = f.ui;
    ui.trigger("Demo_Mode");
    ui.click("B_Start");
    // A middle click below channel 0 labels channel 0's row at the clicked place.
    ui.pressAt("Samplebox", Qt::MiddleButton, 500, 24.5);
    DrawSurface* samplebox = ui.surface("Samplebox");
    auto* first = samplebox->findChild<QLabel*>(QStringLiteral("Decodewert(1)"));
    QVERIFY(first);
    QCOMPARE(first->y(), ui.label("Kanaltext(0)")->y());
    QCOMPARE(f.view().Decode_Anzahl, 2);

    // The label array takes indexes up to 32767; further clicks place nothing.
    f.view().Decode_Anzahl = 32767;
    ui.pressAt("Samplebox", Qt::MiddleButton, 500, 0.2);
    ui.pressAt("Samplebox", Qt::MiddleButton, 600, 0.2);
    QCOMPARE(f.view().Decode_Anzahl, 32768);
    QVERIFY(samplebox->findChild<QLabel*>(QStringLiteral("Decodewert(32767)")));
    QCOMPARE(samplebox->findChildren<QLabel*>(QRegularExpression(QStringLiteral("^Decodewert\\(\\d+\\)$"))).size(),
             3);  // the template and the two placed labels
}

QTEST_MAIN(TestDemoCapture)
#include "tst_democapture.moc"
