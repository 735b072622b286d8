/*
 * Drives a TraceView through its public calls, without a window: a test sets viewState() directly,
 * makes one call and reads the same state back. The view works on a Capture that the test owns, so
 * that capture has to outlive the view. Sample count and trigger position come from the capture,
 * while zoom, centre and markers sit in the view's own state.
 */
#include "core/Capture.h"
#include "view/TraceView.h"

#include <QTest>

/// What a start and a marker click change in the view's state.
class TestTraceView : public QObject {
    Q_OBJECT
private slots:
    void aStartResetsZoomAndMarkersAndKeepsTheCentre()
    {
        Capture capture;
        TraceView view(capture);
        // The braces fill the members in declaration order, so reordering the struct changes what
        // each number means. Zoom 66, the markers 1000 and 1010 and the false flag all differ from
        // what a start sets, so a reset that is left out fails below.
        view.viewState() = {1234, 66, 1000, 1010, false, 7, 12};
        view.resetForStart();
        QCOMPARE(view.viewState().Zoom, int16_t(1));
        QCOMPARE(view.viewState().Marker1_Pos, int16_t(0));
        QCOMPARE(view.viewState().Marker2_Pos, int16_t(0));
        QVERIFY(view.viewState().Flag_Anzeige);
        // The centre, the trigger count and the labels are not a start's.
        QCOMPARE(view.viewState().Anzeige_Pos, int16_t(1234));
        QCOMPARE(view.viewState().Trigger_Anzahl, int16_t(7));
        QCOMPARE(view.viewState().Decode_Anzahl, 12);
    }

    void placingAMarkerKeepsItsNewPosition_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("asked");
        QTest::addColumn<int>("marker1");
        QTest::addColumn<int>("marker2");

        QTest::newRow("marker 1 moves") << 1 << 1500 << 1500 << 3000;
        QTest::newRow("marker 2 moves") << 2 << 1500 << 1000 << 1500;
        QTest::newRow("marker 1 onto the trigger is removed") << 1 << 2000 << 0 << 3000;
        QTest::newRow("marker 2 onto marker 1 is removed") << 2 << 1000 << 1000 << 0;
        QTest::newRow("0 keeps the place") << 1 << 0 << 1000 << 3000;
    }

    void placingAMarkerKeepsItsNewPosition()
    {
        QFETCH(int, number);
        QFETCH(int, asked);
        QFETCH(int, marker1);
        QFETCH(int, marker2);

        Capture capture;
        capture.Sample_Anzahl = 4000;
        capture.Trigger_Pos = 2000;
        TraceView view(capture);
        view.viewState().Anzeige_Pos = 1999;
        view.viewState().Marker1_Pos = 1000;
        view.viewState().Marker2_Pos = 3000;
        const int16_t old = number == 1 ? view.viewState().Marker1_Pos : view.viewState().Marker2_Pos;
        // For an asked position of 0 both positions passed are 0, and marker 1 has to stay at
        // 1000. In the other rows the marker's present position goes in first, read before the
        // call changes it.
        const MarkerPlan plan = view.placeMarker(asked == 0 ? 0 : old, int16_t(asked), uint8_t(number));

        QCOMPARE(int(view.viewState().Marker1_Pos), marker1);
        QCOMPARE(int(view.viewState().Marker2_Pos), marker2);
        QCOMPARE(plan.Nummer, uint8_t(number));
    }

    void aHeldCaptureIsShownUntilTheLiveOneIsAgain()
    {
        Capture live;
        live.Sample_Anzahl = 4000;
        TraceView view(live);
        QVERIFY(view.showsLive());
        Capture older = live;
        older.Trigger_Pos = 123;
        view.showCapture(older);
        QVERIFY(!view.showsLive());
        QCOMPARE(view.capture().Trigger_Pos, 123);
        // A marker on the held capture's trigger is refused: the held one counts.
        view.placeMarker(0, 123, 1);
        QCOMPARE(view.viewState().Marker1_Pos, int16_t(0));
        view.showLive();
        // Comparing addresses means that an equal copy of live would not pass.
        QCOMPARE(&view.capture(), &live);
    }

    void itIsFoundByItsName()
    {
        Capture capture;
        QObject owner;
        // The parent deletes the view. As owner is declared after capture it is destroyed first,
        // so the view never outlives the capture it refers to.
        auto* view = new TraceView(capture, &owner);
        QCOMPARE(owner.findChild<TraceView*>(QStringLiteral("TraceView")), view);
        QCOMPARE(&view->capture(), &capture);
    }
};

QTEST_GUILESS_MAIN(TestTraceView)
#include "tst_traceview.moc"
