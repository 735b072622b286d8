/*
 * Checks how wheel, scroll and drag move the visible window. Each call only puts a requested zoom
 * or centre into the view's state; updateViewWindow then corrects the centre so that the window
 * lies inside the capture. The tests therefore run the call, then the redraw, and compare the
 * centre that remains. Positions under the pointer are given as a fraction of the window's width
 * and turned into sample numbers through TraceMapping.
 */
#include "ViewCapture.h"
#include "view/TraceMapping.h"
#include "view/ViewNavigation.h"
#include "view/ViewWindow.h"

#include <QTest>

#include <cmath>

/// Wheel zoom about the pointer, scrolling by tenths and dragging.
class TestViewNavigation : public QObject {
    Q_OBJECT

private:
    /// As the window shows it: the centre corrected by a redraw.
    static ViewedCapture capture(int sampleCount, int puffer, int zoom, int centre)
    {
        ViewedCapture state = viewCapture(sampleCount, puffer, zoom, centre);
        // Without this redraw a test would start from a centre that may lie too near an end, and
        // the first step would be measured from a window that is never shown.
        updateViewWindow(state.capture, state.view);
        return state;
    }

    /// The sample whose column holds the pointer at a fraction of the area's width.
    static int sampleAtFraction(const ViewedCapture& state, double fraction)
    {
        const TraceMapping mapping = TraceMapping::of(state.capture, state.view);
        // The floor picks the column that contains the pointer, not the nearest boundary. With W =
        // 500 and a width of 2000, the fraction 0.25 gives sample 1000.
        return mapping.W + int(std::floor(fraction * mapping.width()));
    }

private slots:
    // The expected centres follow from keeping the sample under the pointer. In the first row,
    // fraction 0.25 of 4000 samples is sample 1000; at zoom 2 the window holds 2000 samples, so it
    // starts at 1000 - 500 = 500 and its centre is 500 + 1000 - 1 = 1499.
    void zoomStepKeepsTheWindowWhereExpected_data()
    {
        QTest::addColumn<int>("zoom");
        QTest::addColumn<int>("centre");
        QTest::addColumn<double>("fraction");
        QTest::addColumn<bool>("in");
        QTest::addColumn<int>("newZoom");
        QTest::addColumn<int>("newCentre");

        // 4000 samples, Puffer_Groesse 4200 throughout.
        QTest::newRow("in at a quarter: sample 1000 stays a quarter in") << 1 << 1999 << 0.25 << true << 2 << 1499;
        QTest::newRow("out again gives the whole capture back") << 2 << 1499 << 0.25 << false << 1 << 1999;
        QTest::newRow("in at the middle keeps the centre") << 2 << 2000 << 0.5 << true << 4 << 2000;
        QTest::newRow("in at the left edge keeps the window start") << 4 << 1499 << 0.0 << true << 8 << 1249;
        // The window starts at 3500, so the pointer is on 3500 + 450 = 3950. At zoom 4 it would
        // start at 3950 - 900 = 3050 and run to 4049, so the redraw moves its start to 3000 and
        // the centre to 3499.
        QTest::newRow("out beyond the right end is pulled back") << 8 << 3749 << 0.9 << false << 4 << 3499;
        QTest::newRow("in at the largest zoom does nothing") << 128 << 2000 << 0.5 << true << 128 << 2000;
        QTest::newRow("out at zoom 1 does nothing") << 1 << 1999 << 0.5 << false << 1 << 1999;
    }
    void zoomStepKeepsTheWindowWhereExpected()
    {
        QFETCH(int, zoom);
        QFETCH(int, centre);
        QFETCH(double, fraction);
        QFETCH(bool, in);
        QFETCH(int, newZoom);
        QFETCH(int, newCentre);
        ViewedCapture state = capture(4000, 4200, zoom, centre);
        const bool changed = zoomAbout(state.capture, state.view, fraction, in);
        // The return value has to report a change of zoom, so it is false at both limits.
        QCOMPARE(changed, newZoom != zoom);
        updateViewWindow(state.capture, state.view);
        QCOMPARE(int(state.view.Zoom), newZoom);
        QCOMPARE(int(state.view.Anzeige_Pos), newCentre);
    }

    void sampleUnderThePointerStaysThroughAllZooms_data()
    {
        QTest::addColumn<int>("sampleCount");
        QTest::addColumn<int>("puffer");
        QTest::addColumn<double>("fraction");
        QTest::addColumn<int>("centre");

        for (const auto& [count, puffer] : {std::pair{4000, 4200}, std::pair{32000, 16600}}) {
            for (double fraction : {0.0, 0.013, 0.37, 0.5, 0.81, 0.999}) {
                for (int centre : {5, count / 3, count - 7}) {
                    QTest::addRow("%d samples, pointer at %.3f, centre %d", count, fraction, centre)
                        << count << puffer << fraction << centre;
                }
            }
        }
    }
    void sampleUnderThePointerStaysThroughAllZooms()
    {
        QFETCH(int, sampleCount);
        QFETCH(int, puffer);
        QFETCH(double, fraction);
        QFETCH(int, centre);
        ViewedCapture state = capture(sampleCount, puffer, 1, centre);
        // All the way in, then all the way out. Each step keeps the sample in
        // its column unless the window had to be pulled back inside the capture;
        // an odd window width starts on even samples only, one sample off at most.
        for (bool in : {true, false}) {
            // Ends when zoomAbout refuses a step: at the largest zoom on the way in, at zoom 1 on
            // the way out.
            for (;;) {
                const int before = sampleAtFraction(state, fraction);
                if (!zoomAbout(state.capture, state.view, fraction, in))
                    break;
                // Has to be read before the redraw, which overwrites it with the corrected centre;
                // a difference between the two shows that the window was pulled back.
                const int requested = state.view.Anzeige_Pos;
                updateViewWindow(state.capture, state.view);
                if (state.view.Anzeige_Pos != requested)
                    continue;  // at an end of the capture
                // 1 for an odd window width, 0 for an even one. With 4000 samples, zoom 16 shows
                // 250 and allows no shift, while zoom 32 shows 125 and allows one sample.
                const int allowed = TraceMapping::of(state.capture, state.view).b % 2;
                QVERIFY2(std::abs(sampleAtFraction(state, fraction) - before) <= allowed,
                         qPrintable(QStringLiteral("zoom %1: sample %2 became %3")
                                        .arg(state.view.Zoom)
                                        .arg(before)
                                        .arg(sampleAtFraction(state, fraction))));
            }
        }
        QCOMPARE(int(state.view.Zoom), 1);
    }

    void scrollByTenths_data()
    {
        QTest::addColumn<int>("zoom");
        QTest::addColumn<int>("steps");
        QTest::addColumn<int>("newCentre");

        // 4000 samples from centre 2000.
        QTest::newRow("zoom 8: a tenth is 50 samples") << 8 << 1 << 2050;
        QTest::newRow("two notches back") << 8 << -2 << 1900;
        QTest::newRow("zoom 128: 31 samples round to 3") << 128 << 1 << 2003;
        // A tenth of 2000 samples is 200, so twelve notches ask for centre 4400. The last window
        // that fits starts at 2000 and has its centre at 2999.
        QTest::newRow("beyond the end the redraw pulls back") << 2 << 12 << 2999;
    }
    void scrollByTenths()
    {
        QFETCH(int, zoom);
        QFETCH(int, steps);
        QFETCH(int, newCentre);
        ViewedCapture state = capture(4000, 4200, zoom, 2000);
        // Set again because capture() has redrawn and may have corrected the centre, while the
        // expected values count from exactly 2000.
        state.view.Anzeige_Pos = 2000;
        QVERIFY(::scrollByTenths(state.capture, state.view, steps));
        updateViewWindow(state.capture, state.view);
        QCOMPARE(int(state.view.Anzeige_Pos), newCentre);
    }

    void dragMovesTheCentreAgainstThePointer_data()
    {
        QTest::addColumn<double>("dragged");
        QTest::addColumn<int>("newCentre");

        // The distance is subtracted from the centre at the start of the drag: 2000 - 37.4 =
        // 1962.6, rounded to 1963. The next row gives 2010.5, which goes to the even 2010.
        QTest::newRow("right by 37.4 samples shows earlier samples") << 37.4 << 1963;
        QTest::newRow("left by 10.5 rounds to even") << -10.5 << 2010;
        QTest::newRow("far right stops at the start") << 3000.0 << 249;
    }
    void dragMovesTheCentreAgainstThePointer()
    {
        QFETCH(double, dragged);
        QFETCH(int, newCentre);
        ViewedCapture state = capture(4000, 4200, 8, 2000);
        QVERIFY(dragView(state.capture, state.view, 2000, dragged));
        updateViewWindow(state.capture, state.view);
        QCOMPARE(int(state.view.Anzeige_Pos), newCentre);
    }

    void withoutCaptureNothingMoves()
    {
        ViewedCapture state = capture(4000, 4200, 8, 2000);
        state.capture.Flag_Daten = false;
        QVERIFY(!::scrollByTenths(state.capture, state.view, 1));
        QVERIFY(!dragView(state.capture, state.view, 2000, 10));
        QVERIFY(!sampleUnderPointer(state.capture, state.view, 3));
        // The wheel still zooms as "+" does; the centre stays.
        QVERIFY(zoomAbout(state.capture, state.view, 0.1, true));
        QCOMPARE(int(state.view.Zoom), 16);
        // With aligned data, keeping the sample at fraction 0.1 would have moved the centre to
        // 1900: the window starts at 1751, the pointer is on 1801, and the new window of 250
        // samples would start at 1776.
        QCOMPARE(int(state.view.Anzeige_Pos), 2000);
    }
};

QTEST_GUILESS_MAIN(TestViewNavigation)
#include "tst_viewnavigation.moc"
