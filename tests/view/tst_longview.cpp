// The view of a capture longer than 16 bits can count (an import): positions
// and zoom are 32-bit, while a module's capture keeps its 16-bit limits.
#include "ViewedCapture.h"

#include "view/PositionRounding.h"
#include "view/TraceMapping.h"
#include "view/ViewNavigation.h"
#include "view/ViewWindow.h"

#include <QTest>

namespace {

/// An aligned capture of `samples` samples with an import's buffer (one byte a sample).
ViewedCapture longCapture(int samples, int zoom, int centre)
{
    // Sample_Daten is not filled, so even 50 million samples cost no memory: these tests work on
    // lengths, positions and zoom, not on sample values.
    ViewedCapture state;
    state.capture.Sample_Anzahl = samples;
    state.capture.Puffer_Groesse = samples;
    state.capture.Flag_Daten = true;
    state.view.Zoom = zoom;
    state.view.Anzeige_Pos = centre;
    return state;
}

}  // namespace

class TestLongView : public QObject {
    Q_OBJECT
private slots:
    void positionLimitsFollowTheLength_data();
    void positionLimitsFollowTheLength();
    void zoomInEndsNearSixtyFourSamples_data();
    void zoomInEndsNearSixtyFourSamples();
    void windowStaysInsideTheCapture_data();
    void windowStaysInsideTheCapture();
    void clicksReachEverySample_data();
    void clicksReachEverySample();
};

void TestLongView::positionLimitsFollowTheLength_data()
{
    QTest::addColumn<int>("samples");
    QTest::addColumn<double>("x");
    QTest::addColumn<int>("centre");
    QTest::newRow("32000 samples: held at the 16-bit limit") << 32000 << 40000.0 << 32767;
    QTest::newRow("32767 samples still count in 16 bits") << 32767 << 40000.0 << 32767;
    // The click is held by the width of the integer and not by the capture's end: 40000 lies past
    // the last sample, 32767, and is still taken as it is. With one sample fewer, as in the row
    // above, the same click ends at 32767.
    QTest::newRow("32768 samples count in 32 bits") << 32768 << 40000.0 << 40000;
    QTest::newRow("50 M samples: the end") << 50'000'000 << 49'999'999.4 << 49'999'999;
    QTest::newRow("50 M samples: far right is held at the 32-bit limit") << 50'000'000 << 1e12 << INT32_MAX;
    QTest::newRow("50 M samples: NaN is held at the lower limit")
        << 50'000'000 << std::numeric_limits<double>::quiet_NaN() << INT32_MIN;
}

void TestLongView::positionLimitsFollowTheLength()
{
    QFETCH(int, samples);
    QFETCH(double, x);
    QFETCH(int, centre);
    // The centre starts at 0, which no row expects, so a click that changed nothing would fail.
    ViewedCapture state = longCapture(samples, 1, 0);
    centreOnOverviewClick(state.capture, state.view, x);
    QCOMPARE(state.view.Anzeige_Pos, centre);
}

void TestLongView::zoomInEndsNearSixtyFourSamples_data()
{
    QTest::addColumn<int>("samples");
    QTest::addColumn<int>("largest");
    // The expected zoom is the first power of two that leaves fewer than 64 samples in the window:
    // 40000 / 512 gives 78, 40000 / 1024 gives 39.
    QTest::newRow("40000 samples") << 40'000 << 1024;
    QTest::newRow("1 M samples") << 1'000'000 << 16384;
    QTest::newRow("50 M samples") << 50'000'000 << 1'048'576;
}

void TestLongView::zoomInEndsNearSixtyFourSamples()
{
    QFETCH(int, samples);
    QFETCH(int, largest);
    const ViewedCapture state = longCapture(samples, 1, samples / 2);
    QCOMPARE(largestZoomIn(state.capture), largest);
    ViewState view = state.view;
    view.Zoom = largest;
    QVERIFY(!zoomIn(state.capture, view));
    // "||" caps at the buffer over 64 as for the module.
    view.Zoom = INT32_MAX;
    // The cap need not be a power of two and lies below the last step of zooming in: 40000 samples
    // give 625, not 1024.
    capZoom(state.capture, view);
    QCOMPARE(view.Zoom, int(std::nearbyint(samples / 64.0)));
}

void TestLongView::windowStaysInsideTheCapture_data()
{
    QTest::addColumn<int>("zoom");
    QTest::addColumn<int>("centre");
    QTest::newRow("zoom 1 shows all") << 1 << 0;
    // This centre and the -5 below lie outside the capture; the window of 48828 samples must still
    // fit inside it.
    QTest::newRow("zoom 1024 at the end") << 1024 << 60'000'000;
    QTest::newRow("zoom 1024 before the start") << 1024 << -5;
    QTest::newRow("the largest zoom in the middle") << 1'048'576 << 25'000'000;
}

void TestLongView::windowStaysInsideTheCapture()
{
    QFETCH(int, zoom);
    QFETCH(int, centre);
    const int samples = 50'000'000;
    ViewedCapture state = longCapture(samples, zoom, centre);
    const DrawRange range = updateViewWindow(state.capture, state.view);
    // Built after updateViewWindow has worked on state.view, so that W belongs to the same window
    // as the returned range.
    const TraceMapping mapping = TraceMapping::of(state.capture, state.view);
    QCOMPARE(range.X_Anfang, mapping.W);
    QVERIFY(range.X_Anfang >= 0);
    QVERIFY(range.X_Ende <= samples - 1);
    // An integer division that drops the fraction: 50,000,000 / 1,048,576 gives 47.
    QCOMPARE(mapping.b, samples / zoom);
}

void TestLongView::clicksReachEverySample_data()
{
    QTest::addColumn<int>("zoom");
    QTest::addColumn<int>("centre");
    QTest::addColumn<double>("x");
    QTest::newRow("zoom 1: a click far right") << 1 << 25'000'000 << 45'000'000.2;
    // x counts from the window's start: 12.6 rounds to 13, so the sample expected is W + 13.
    QTest::newRow("zoom 64 beyond sample 32767") << 64 << 1'000'000 << 12.6;
}

void TestLongView::clicksReachEverySample()
{
    QFETCH(int, zoom);
    QFETCH(int, centre);
    QFETCH(double, x);
    ViewedCapture state = longCapture(50'000'000, zoom, centre);
    updateViewWindow(state.capture, state.view);
    const TraceMapping mapping = TraceMapping::of(state.capture, state.view);
    QCOMPARE(mapping.sampleAtX(x), int(mapping.W + std::nearbyint(x)));
    // A copy is dragged, so state.view keeps the start position for the comparison. A negative
    // distance, to the left, moves the centre right by as many samples.
    ViewState dragged = state.view;
    QVERIFY(dragView(state.capture, dragged, state.view.Anzeige_Pos, -100'000.0));
    QCOMPARE(dragged.Anzeige_Pos, state.view.Anzeige_Pos + 100'000);
}

// The tests run without a GUI application. The moc file is included below because the Q_OBJECT
// class is defined in this source file.
QTEST_GUILESS_MAIN(TestLongView)
#include "tst_longview.moc"
