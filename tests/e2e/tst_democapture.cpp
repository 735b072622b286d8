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

class DemoCaptureTest : public QObject {
    Q_OBJECT
private slots:
    void demoCaptureMarkerAndZoom();
    void traceColoursAtDeepZoom();
    void demoModeLeavesBufferAndView();
    void annotationsEndAtTheLastLabelIndex();
};

void DemoCaptureTest::demoCaptureMarkerAndZoom()
{
    WindowFixture f;
    f.start().show();
    f.identify4k();
    Start& w = f.start();

    w.Demo_Mode->trigger();
    QVERIFY(w.Demotext->isVisible());
    const QByteArray writtenBefore = f.serial.written();
    w.B_Start->click();

    // Nothing goes to the module; the window is idle again with the lamp green.
    QCOMPARE(f.serial.written(), writtenBefore);
    QVERIFY(w.B_Start->isEnabled());
    QVERIFY(!w.B_Stop->isEnabled());
    QCOMPARE(w.Status->background(), QColor(0, 255, 0));
    QCOMPARE(f.st().Daten_Offset, int16_t(20));
    // Sample 0 is byte 20 of the down-counter: 254.
    QCOMPARE(w.T_Dez->text(), QStringLiteral("254"));
    QCOMPARE(w.T_Hex->text(), QStringLiteral("$FE"));
    QCOMPARE(w.T_Bin->text(), QStringLiteral("11111110"));
    QCOMPARE(w.T_Pos->text(), QStringLiteral("0"));
    QVERIFY(w.C_1_Pos->text().isEmpty());
    // The overview strip: the whole capture is the yellow window, and the
    // trigger's box, though narrower than a pixel and half outside, shows red.
    QCOMPARE(colourAt(*w.Slider, 0, 4), 0xFF0000u);
    QCOMPARE(colourAt(*w.Slider, 2000, 4), 0xFFFF00u);

    // A left click places marker 1 on the sample boundary nearest to it.
    const QPoint click = w.Samplebox->toPixel(1000.3, 10).toPoint();
    QTest::mouseClick(w.Samplebox, Qt::LeftButton, {}, click);
    const int16_t m1 = f.st().Marker1_Pos;
    QCOMPARE(m1, int16_t(qRound(w.Samplebox->toUser(click).x())));
    QCOMPARE(w.C_1_Pos->text(), QString::number(m1));
    // byte 20 + m1 of the counter that starts at 255 and steps every 16 bytes
    QCOMPARE(w.C_1_Dez->text(), QString::number((255 - (20 + m1) / 16) & 0xFF));
    QCOMPARE(w.Position->text(), QStringLiteral("T - M1"));
    QCOMPARE(w.Takte->text(), QString::number(m1));
    QCOMPARE(colourAt(*w.Samplebox, m1, 12), 0x00FF00u);  // the green marker line

    w.B_Zoom1->click();
    QCOMPARE(f.st().Zoom, int16_t(2));
    // The view keeps its centre: the window is samples 1000 to 2999.
    QCOMPARE(f.st().Anzeige_Pos, int16_t(1999));
    QCOMPARE(w.C_1_Pos->text(), QString::number(m1));
}

void DemoCaptureTest::traceColoursAtDeepZoom()
{
    WindowFixture f;
    f.identify4k();
    Start& w = f.start();
    w.Demo_Mode->trigger();
    w.B_Start->click();
    for (int i = 0; i < 6; ++i)
        w.B_Zoom1->click();
    QCOMPARE(f.st().Zoom, int16_t(64));
    QTest::mouseClick(w.T_Pos, Qt::LeftButton);  // centre on the trigger: samples 0 to 61
    QCOMPARE(f.st().Anzeige_Pos, int16_t(30));
    const int W = 0;
    // Sample 0..11 are 254 (byte 20..31), sample 12 begins 253.
    QCOMPARE(colourAt(*w.Samplebox, 5.5 - W, 23), 0xFFFFFFu);  // channel 0 low: white at y 23
    QCOMPARE(colourAt(*w.Samplebox, 5.5 - W, 22), 0x000000u);
    QCOMPARE(colourAt(*w.Samplebox, 5.5 - W, 1), 0xFFFF00u);   // channel 7 high: yellow at y 1
    QCOMPARE(colourAt(*w.Samplebox, 12.5 - W, 22), 0xFFFF00u); // 253: channel 0 high from sample 12
    QCOMPARE(colourAt(*w.Samplebox, 12.5 - W, 20), 0xFFFFFFu); // and channel 1 low
    // A hidden channel's row stays black after the redraw.
    w.Kanal[7]->click();
    QCOMPARE(colourAt(*w.Samplebox, 5.5 - W, 1), 0x000000u);
    QVERIFY(!w.Kanaltext[7]->isVisible());
}

void DemoCaptureTest::demoModeLeavesBufferAndView()
{
    WindowFixture f;
    f.identify4k();
    Start& w = f.start();
    const std::vector<uint8_t> buffer = f.st().Sample_Daten;
    const QImage picture = w.Samplebox->picture();
    w.Demo_Mode->trigger();
    w.Demo_Mode->trigger();
    QVERIFY(!w.Demo_Mode->isChecked());
    QVERIFY(!w.Demotext->isVisible());
    QCOMPARE(f.st().Sample_Daten, buffer);
    QCOMPARE(w.Samplebox->picture(), picture);
}

void DemoCaptureTest::annotationsEndAtTheLastLabelIndex()
{
    WindowFixture f;
    f.identify4k();
    Start& w = f.start();
    w.Demo_Mode->trigger();
    w.B_Start->click();
    // A middle click below channel 0 labels channel 0's row at the clicked place.
    QTest::mouseClick(w.Samplebox, Qt::MiddleButton, {}, w.Samplebox->toPixel(500, 24.5).toPoint());
    auto* first = w.Samplebox->findChild<QLabel*>(QStringLiteral("Decodewert(1)"));
    QVERIFY(first);
    QCOMPARE(first->y(), w.Kanaltext[0]->y());
    QCOMPARE(f.st().Decode_Anzahl, 2);

    // The label array takes indexes up to 32767; further clicks place nothing.
    f.st().Decode_Anzahl = 32767;
    w.Samplebox->mouseDown(4, 500, 0.2);
    w.Samplebox->mouseDown(4, 600, 0.2);
    QCOMPARE(f.st().Decode_Anzahl, 32768);
    QVERIFY(w.Samplebox->findChild<QLabel*>(QStringLiteral("Decodewert(32767)")));
    QCOMPARE(w.Samplebox->findChildren<QLabel*>(QRegularExpression(QStringLiteral("^Decodewert\\(\\d+\\)$"))).size(),
             3);  // the template and the two placed labels
}

QTEST_MAIN(DemoCaptureTest)
#include "tst_democapture.moc"
