/*
 * Checks the arithmetic between a capture and its visible window. Zoom divides the sample count
 * into a window width b, Anzeige_Pos is the centre, and updateViewWindow turns both into a first
 * and last sample while writing a corrected centre back. Zoom and scroll steps change only the
 * state, so tests that care about the visible range redraw after them. TraceMapping is built from
 * the state as it stands, and gives the window start and the sample at a mouse position.
 */
#include "ViewCapture.h"
#include "view/TraceMapping.h"
#include "view/ViewWindow.h"

#include <QTest>

#include <cmath>
#include <limits>

/// The visible window, the zoom and scroll steps and the mouse positions.
class TestViewWindow : public QObject {
    Q_OBJECT

private:
    // Does not redraw, so a test begins with exactly the zoom and centre it names, even where
    // these lie outside what can be shown.
    static ViewedCapture capture(int sampleCount, int puffer, int zoom, int centre)
    {
        return viewCapture(sampleCount, puffer, zoom, centre);
    }

private slots:
    // With an even width the window starts at centre - b / 2 + 1. At zoom 8, b is 500, so centre
    // 2000 gives 2000 - 250 + 1 = 1751 and the last sample is 1751 + 499 = 2250. Centre 249 is the
    // smallest that starts at 0, and 3749 the largest that ends on 3999.
    void windowIsClampedToTheCapture_data()
    {
        QTest::addColumn<int>("zoom");
        QTest::addColumn<int>("centre");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<int>("correctedCentre");
        QTest::addColumn<int>("windowStart");

        // 4000 samples throughout.
        QTest::newRow("a window reaching left of sample 0 starts there") << 8 << 100 << 0 << 499 << 249 << 0;
        QTest::newRow("a window reaching past the last sample ends on it") << 8 << 3990 << 3500 << 3999 << 3749 << 3500;
        QTest::newRow("a window inside the capture stays") << 8 << 2000 << 1751 << 2250 << 2000 << 1751;
        // Centre 248 would start at -1. Together with the next row it checks the limits at a
        // distance of a single sample, where an error by one shows.
        QTest::newRow("a window one sample left of the capture is pulled in") << 8 << 248 << 0 << 499 << 249 << 0;
        QTest::newRow("a window one sample past the end is pulled back") << 8 << 3750 << 3500 << 3999 << 3749 << 3500;
        QTest::newRow("zoom 1 shows the whole capture") << 1 << 0 << 0 << 3999 << 1999 << 0;
        // The zoom is a divisor of the sample count, so 0 must be caught before the width is
        // worked out.
        QTest::newRow("a zoom of 0 counts as 1") << 0 << 3000 << 0 << 3999 << 1999 << 0;
        // b = 1333, h = 666: at either end the window holds b - 1 samples.
        QTest::newRow("an odd width at the left end starts at 0") << 3 << 0 << 0 << 1331 << 665 << 0;
        QTest::newRow("an odd width at the right end starts one sample after W")
            << 3 << 3990 << 2667 << 3998 << 3332 << 2666;
    }
    void windowIsClampedToTheCapture()
    {
        QFETCH(int, zoom);
        QFETCH(int, centre);
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(int, correctedCentre);
        QFETCH(int, windowStart);
        ViewedCapture state = capture(4000, 4200, zoom, centre);

        // Has to come before the last two checks: it corrects the centre in state.view, and the
        // mapping below is built from that corrected centre.
        const DrawRange window = updateViewWindow(state.capture, state.view);

        QCOMPARE(window.X_Anfang, first);
        QCOMPARE(window.X_Ende, last);
        QCOMPARE(state.view.Anzeige_Pos, correctedCentre);
        QCOMPARE(TraceMapping::of(state.capture, state.view).W, windowStart);
    }

    void zoomOutHalvesRoundingToEven()
    {
        ViewedCapture state = capture(4000, 4200, 66, 2000);
        QList<int> zooms;
        // zoomOut returns false at zoom 1, which ends the loop; each successful step is recorded
        // after the change, so the starting value 66 is not in the list.
        while (zoomOut(state.view))
            zooms << state.view.Zoom;

        // 33 / 2 is 16.5 and goes to the even 16. From there each half is a whole number.
        QCOMPARE(zooms, (QList<int>{33, 16, 8, 4, 2, 1}));
        QCOMPARE(state.view.Zoom, 1);
    }

    // samplesShown is the sample count divided by the largest zoom, rounded down: 4000 / 128 is
    // 31.25 and gives 31, 32000 / 256 gives 125. The 16k and 32k rows share one Puffer_Groesse and
    // so one largest zoom, although their sample counts differ.
    void zoomInStopsAtTheModuleLimit_data()
    {
        QTest::addColumn<int>("sampleCount");
        QTest::addColumn<int>("puffer");
        QTest::addColumn<int>("largestZoom");
        QTest::addColumn<int>("samplesShown");

        QTest::newRow("4k module") << 4000 << 4200 << 128 << 31;
        QTest::newRow("8k module") << 8000 << 8400 << 256 << 31;
        QTest::newRow("16k module") << 16000 << 16600 << 256 << 62;
        QTest::newRow("32k module, limited by its 16k input buffer") << 32000 << 16600 << 256 << 125;
        // Both sizes are 0 before a module is known; the zoom must then stay at 1 and the width
        // must come out as 0.
        QTest::newRow("no module identified yet") << 0 << 0 << 1 << 0;
    }
    void zoomInStopsAtTheModuleLimit()
    {
        QFETCH(int, sampleCount);
        QFETCH(int, puffer);
        QFETCH(int, largestZoom);
        QFETCH(int, samplesShown);
        ViewedCapture state = capture(sampleCount, puffer, 1, 0);

        int steps = 0;
        // The bound of 20 only keeps a zoomIn that never refuses from looping for ever. Doubling
        // from 1 to 256 takes eight steps, well below it.
        while (zoomIn(state.capture, state.view) && steps < 20)
            ++steps;

        QCOMPARE(state.view.Zoom, largestZoom);
        QCOMPARE(TraceMapping::of(state.capture, state.view).b, samplesShown);
        QVERIFY2(!zoomIn(state.capture, state.view), "a further \"+\" must change nothing");
        QCOMPARE(state.view.Zoom, largestZoom);
    }

    void zoomOutAtOneChangesNothing()
    {
        ViewedCapture state = capture(4000, 4200, 1, 2000);
        QVERIFY(!zoomOut(state.view));
        QCOMPARE(state.view.Zoom, 1);
    }

    // A marker position of 0 means that the marker is not set. Two set markers at different places
    // form a pair, otherwise one marker is paired with the trigger, and the centre becomes the
    // middle of the pair. The caps agree with Puffer_Groesse / 64 rounded to the nearest whole
    // number: 4200 / 64 is 65.6, hence 66.
    void zoomOnMarks_data()
    {
        QTest::addColumn<int>("marker1");
        QTest::addColumn<int>("marker2");
        QTest::addColumn<int>("trigger");
        QTest::addColumn<int>("puffer");
        QTest::addColumn<int>("zoomBefore");
        QTest::addColumn<int>("zoom");
        QTest::addColumn<int>("centre");

        // 4000 samples, Anzeige_Pos 1234 before.
        QTest::newRow("M1 and M2 are centred, zoom 256 is capped to 66")
            << 1000 << 1010 << 2000 << 4200 << 1 << 66 << 1005;
        // The middle of 1000 and 1011 is 1005.5, which goes to the even 1006.
        QTest::newRow("an odd distance centres on the even midpoint")
            << 1000 << 1011 << 2000 << 4200 << 1 << 66 << 1006;
        QTest::newRow("M1 alone pairs with the trigger") << 1000 << 0 << 2000 << 4200 << 8 << 2 << 1500;
        QTest::newRow("M2 alone pairs with the trigger") << 0 << 3000 << 2000 << 4200 << 8 << 2 << 2500;
        // Two markers on one place have no distance to zoom to, so M1 is paired with the trigger:
        // 500 samples apart give zoom 4 and the centre 1750.
        QTest::newRow("markers on one place pair M1 with the trigger")
            << 1500 << 1500 << 2000 << 4200 << 1 << 4 << 1750;
        QTest::newRow("without markers zoom and centre stay") << 0 << 0 << 2000 << 4200 << 8 << 8 << 1234;
        QTest::newRow("without markers a zoom above the cap is lowered to it")
            << 0 << 0 << 2000 << 4200 << 128 << 66 << 1234;
        // The distance is 0 here too, but no other pair is left, so both values must survive
        // unchanged.
        QTest::newRow("a marker on the trigger keeps zoom and centre") << 2000 << 0 << 2000 << 4200 << 8 << 8 << 1234;
        // Puffer_Groesse 0 would make the cap 0 as well; a zoom of 0 must not reach the state. The
        // centre still moves to the middle of 10 and 0.
        QTest::newRow("with Puffer_Groesse 0 the zoom stays at least 1") << 10 << 0 << 0 << 0 << 1 << 1 << 5;
    }
    void zoomOnMarks()
    {
        QFETCH(int, marker1);
        QFETCH(int, marker2);
        QFETCH(int, trigger);
        QFETCH(int, puffer);
        QFETCH(int, zoomBefore);
        QFETCH(int, zoom);
        QFETCH(int, centre);
        ViewedCapture state = capture(4000, puffer, zoomBefore, 1234);
        state.view.Marker1_Pos = int16_t(marker1);
        state.view.Marker2_Pos = int16_t(marker2);
        state.capture.Trigger_Pos = int16_t(trigger);

        ::zoomOnMarks(state.capture, state.view);

        QCOMPARE(state.view.Zoom, zoom);
        QCOMPARE(state.view.Anzeige_Pos, centre);
    }

    // A file may carry a zoom that the buttons could never reach, so the cap has to be applied
    // before the first redraw. In the 32k row 32000 / 259 gives b = 123, half of it is 61, and the
    // window runs from 16000 - 61 + 1 = 15940 over 122 samples to 16061.
    void aFileZoomIsCappedAsTheMarksZoomIs_data()
    {
        QTest::addColumn<int>("samples");
        QTest::addColumn<int>("puffer");
        QTest::addColumn<int>("zoomInFile");
        QTest::addColumn<int>("centreInFile");
        QTest::addColumn<int>("zoom");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");

        // b = 61 after the cap; before it b was 1 and the window 8000 to 7999.
        QTest::newRow("an 8k file zoomed to its sample count shows 60 samples at its end")
            << 8000 << 8400 << 8000 << 7999 << 131 << 7939 << 7998;
        QTest::newRow("a 4k file at the largest zoom shows 60 samples at its start")
            << 4000 << 4200 << 32767 << 0 << 66 << 0 << 59;
        QTest::newRow("a 32k file is capped by its 16k input buffer")
            << 32000 << 16600 << 300 << 16000 << 259 << 15940 << 16061;
        QTest::newRow("a zoom below the cap stays") << 8000 << 8400 << 2 << 4000 << 2 << 2001 << 6000;
    }
    void aFileZoomIsCappedAsTheMarksZoomIs()
    {
        QFETCH(int, samples);
        QFETCH(int, puffer);
        QFETCH(int, zoomInFile);
        QFETCH(int, centreInFile);
        QFETCH(int, zoom);
        QFETCH(int, first);
        QFETCH(int, last);
        ViewedCapture state = capture(samples, puffer, zoomInFile, centreInFile);

        // Capping after the redraw would leave a range worked out with the uncapped zoom.
        capZoom(state.capture, state.view);
        const DrawRange window = updateViewWindow(state.capture, state.view);

        QCOMPARE(state.view.Zoom, zoom);
        QCOMPARE(window.X_Anfang, first);
        QCOMPARE(window.X_Ende, last);
    }

    void scrollWalksByHalfWindows()
    {
        ViewedCapture state = capture(4000, 4200, 2, 0);
        // Redraws on each call, which matters for the steps: the first call corrects centre 0 to
        // 999, so the next step of half a window, 1000 samples, starts from there and gives 1000
        // to 2999.
        const auto window = [&state] {
            const DrawRange range = updateViewWindow(state.capture, state.view);
            return QPair<int, int>(range.X_Anfang, range.X_Ende);
        };
        using Range = QPair<int, int>;
        QCOMPARE(window(), Range(0, 1999));

        QVERIFY(scrollForward(state.capture, state.view));
        QCOMPARE(window(), Range(1000, 2999));
        QVERIFY(scrollForward(state.capture, state.view));
        QCOMPARE(window(), Range(2000, 3999));
        // A further step from centre 2999 would reach far past the last sample, so it is refused,
        // and the window must be the same afterwards.
        QVERIFY(!scrollForward(state.capture, state.view));
        QCOMPARE(window(), Range(2000, 3999));

        QVERIFY(scrollBack(state.capture, state.view));
        QCOMPARE(window(), Range(1000, 2999));
        QVERIFY(scrollBack(state.capture, state.view));
        QCOMPARE(window(), Range(0, 1999));
        QVERIFY(!scrollBack(state.capture, state.view));
        QCOMPARE(window(), Range(0, 1999));
    }

    void aForwardStepEndingOnTheLastSampleIsTaken()
    {
        // From centre 2000 at zoom 2 the step to 3000 reaches exactly sample 4000.
        ViewedCapture state = capture(4000, 4200, 2, 2000);
        // Half a window of 1000 samples is added to 2000. The limit is inclusive: a comparison
        // that refused a window reaching 4000 would fail here.
        QVERIFY(scrollForward(state.capture, state.view));
        QCOMPARE(state.view.Anzeige_Pos, 3000);
    }

    void scrollIsRefused_data()
    {
        QTest::addColumn<int>("zoom");
        QTest::addColumn<int>("centre");
        QTest::addColumn<bool>("aligned");

        QTest::newRow("at zoom 1 the whole capture is shown") << 1 << 1999 << true;
        QTest::newRow("without an aligned capture") << 2 << 1999 << false;
    }
    void scrollIsRefused()
    {
        QFETCH(int, zoom);
        QFETCH(int, centre);
        QFETCH(bool, aligned);
        ViewedCapture state = capture(4000, 4200, zoom, centre);
        // Clearing the flag alone must stop scrolling, even though the sample count and the zoom
        // would allow it.
        state.capture.Flag_Daten = aligned;

        QVERIFY(!scrollForward(state.capture, state.view));
        QVERIFY(!scrollBack(state.capture, state.view));
        // A refused step must leave the centre untouched, not merely return false.
        QCOMPARE(state.view.Anzeige_Pos, centre);
    }

    // The centre is stored in 16 bits. A distant click has to be limited before it is converted,
    // or it would wrap to an unrelated position. Halves go to the even neighbour, so 2.5 gives 2
    // and 3.5 gives 4.
    void overviewClickCentresTheView_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<int>("centre");

        QTest::newRow("a click is rounded to the nearest sample") << 100.4 << 100;
        QTest::newRow("half-way rounds to the even sample") << 2.5 << 2;
        QTest::newRow("half-way rounds up to the even sample") << 3.5 << 4;
        QTest::newRow("far right is held at the 16-bit limit") << 1e12 << 32767;
        QTest::newRow("far left is held at the 16-bit limit") << -1e12 << -32768;
    }
    void overviewClickCentresTheView()
    {
        QFETCH(double, x);
        QFETCH(int, centre);
        ViewedCapture state = capture(4000, 4200, 8, 2000);

        centreOnOverviewClick(state.capture, state.view, x);

        QCOMPARE(state.view.Anzeige_Pos, centre);
    }

    // The sample is the window start plus x, rounded: at W = 3500, x = 49.2 gives 3549.2 and so
    // 3549. The result is a boundary between samples, which is why it may pass the last sample
    // number 3999, as 3500 + 500.7 does with 4001.
    void traceClickGivesTheNearestSampleBoundary_data()
    {
        QTest::addColumn<int>("centre");
        QTest::addColumn<double>("x");
        QTest::addColumn<int>("sample");

        // 4000 samples at zoom 8: centre 249 gives W = 0, centre 3749 gives W = 3500.
        QTest::newRow("the left half of the first column is sample 0") << 249 << 0.4 << 0;
        QTest::newRow("the middle of the first column rounds to even") << 249 << 0.5 << 0;
        QTest::newRow("the right half of a column is the next sample") << 249 << 10.6 << 11;
        QTest::newRow("positions count from the window start") << 3749 << 49.2 << 3549;
        QTest::newRow("the empty column after the last sample") << 3749 << 500.7 << 4001;
        QTest::newRow("far right is held at the 16-bit limit") << 3749 << 1e12 << 32767;
        // NaN compares false with everything, so the limits must be written in a way that still
        // yields a defined value; converting NaN to an integer directly is undefined behaviour.
        QTest::newRow("NaN is held at the lower limit") << 249 << std::numeric_limits<double>::quiet_NaN() << -32768;
    }
    void traceClickGivesTheNearestSampleBoundary()
    {
        QFETCH(int, centre);
        QFETCH(double, x);
        QFETCH(int, sample);
        ViewedCapture state = capture(4000, 4200, 8, centre);

        // No redraw comes before this, so the rows use centres that already fit the capture.
        QCOMPARE(TraceMapping::of(state.capture, state.view).sampleAtX(x), sample);
    }
};

QTEST_GUILESS_MAIN(TestViewWindow)
#include "tst_viewwindow.moc"
