/*
 * Checks what TraceView plans when a marker is set, moved, removed or redrawn, and which channel a
 * height in the drawing belongs to. A marker row gives the positions before the call, and
 * placeMarker answers with up to three steps: a line to erase, a strip to repaint and a line to
 * draw. The test compares these steps and then the marker positions left in the view's own state.
 * Position 0 stands for a marker that is not placed.
 */
#include "ViewedCapture.h"
#include "view/Annotation.h"
#include "view/MarkerPlan.h"
#include "view/TraceView.h"

#include <QTest>

#include <limits>

// QTest can store a type in a data column and fetch it again only if it is known as a metatype.
Q_DECLARE_METATYPE(std::optional<MarkLine>)
Q_DECLARE_METATYPE(std::optional<DrawRange>)

namespace {

/// 4000 samples at zoom 8 centred on 2000: the window starts at W = 1751.
constexpr int WindowStart = 1751;

std::optional<MarkLine> line(int position, ViewColour colour)
{
    // A line's place counts from the window's start, so sample 1800 becomes 49. The std::optional
    // return type matches the column, which also holds rows without a line.
    return MarkLine{position - WindowStart, colour};
}

std::optional<DrawRange> strip(int from, int to)
{
    // Unlike a line, a strip is given in samples of the capture, without subtracting WindowStart.
    return DrawRange{from, to};
}

}  // namespace

/// Placing, moving and removing the markers, and the row of an annotation.
class TestMarkerPlan : public QObject {
    Q_OBJECT

private slots:
    void setMarker_data()
    {
        QTest::addColumn<int>("Nummer");
        QTest::addColumn<int>("oldMarker");
        QTest::addColumn<int>("newMarker");
        QTest::addColumn<int>("trigger");
        QTest::addColumn<int>("marker1");
        QTest::addColumn<int>("marker2");
        QTest::addColumn<std::optional<MarkLine>>("erase");
        QTest::addColumn<std::optional<DrawRange>>("repaint");
        QTest::addColumn<std::optional<MarkLine>>("draw");
        QTest::addColumn<int>("marker1After");
        QTest::addColumn<int>("marker2After");

        const std::optional<MarkLine> none;
        const std::optional<DrawRange> noRepaint;
        constexpr auto Black = ViewColour::Black;
        QTest::newRow("a click on an empty place draws marker 1 there")
            << 1 << 0 << 1800 << 2000 << 0 << 0 << none << noRepaint << line(1800, ViewColour::Green) << 1800 << 0;
        // Old and new position are equal, which means removal. The line is overdrawn in black and
        // 20 samples on either side are repainted: 1800 gives 1780 to 1820.
        QTest::newRow("a second click on the same sample removes marker 1")
            << 1 << 1800 << 1800 << 2000 << 1800 << 0 << line(1800, Black) << strip(1780, 1820) << none << 0 << 0;
        QTest::newRow("a click elsewhere moves marker 2")
            << 2 << 1800 << 1900 << 2000 << 0 << 1800 << line(1800, Black) << strip(1780, 1820)
            << line(1900, ViewColour::Cyan) << 0 << 1900;
        QTest::newRow("marker 2 on the trigger is removed")
            << 2 << 1900 << 2000 << 2000 << 0 << 1900 << line(1900, Black) << strip(1880, 1920) << none << 0 << 0;
        QTest::newRow("marker 2 on marker 1 is removed")
            << 2 << 1900 << 1850 << 2000 << 1850 << 1900 << line(1900, Black) << strip(1880, 1920) << none << 1850 << 0;
        // The marker being set gives way: marker 1 stays unplaced while marker 2 keeps its
        // position.
        QTest::newRow("marker 1 on marker 2 is not placed")
            << 1 << 0 << 1850 << 2000 << 0 << 1850 << none << noRepaint << none << 0 << 1850;
        QTest::newRow("marker 1 on the trigger is not placed")
            << 1 << 0 << 2000 << 2000 << 0 << 0 << none << noRepaint << none << 0 << 0;
        // Position 0 is not stored as a new place, so the old line goes but Marker1_Pos stays at
        // 1800.
        QTest::newRow("a click on sample 0 erases the line but keeps the position")
            << 1 << 1800 << 0 << 2000 << 1800 << 0 << line(1800, Black) << strip(1780, 1820) << none << 1800 << 0;
        // A redraw passes 0 as the old position, so nothing is erased. Passing 1900 for both would
        // count as a second click and remove the marker.
        QTest::newRow("a redraw draws the stored marker")
            << 2 << 0 << 1900 << 2000 << 0 << 1900 << none << noRepaint << line(1900, ViewColour::Cyan) << 0 << 1900;
        QTest::newRow("a redraw removes a marker the trigger has moved onto")
            << 1 << 0 << 1800 << 1800 << 1800 << 0 << none << noRepaint << none << 0 << 0;
    }
    void setMarker()
    {
        QFETCH(int, Nummer);
        QFETCH(int, oldMarker);
        QFETCH(int, newMarker);
        QFETCH(int, trigger);
        QFETCH(int, marker1);
        QFETCH(int, marker2);
        QFETCH(std::optional<MarkLine>, erase);
        QFETCH(std::optional<DrawRange>, repaint);
        QFETCH(std::optional<MarkLine>, draw);
        QFETCH(int, marker1After);
        QFETCH(int, marker2After);
        ViewedCapture state;
        state.capture.Sample_Anzahl = 4000;
        state.view.Zoom = 8;
        // 4000 samples at zoom 8 show 500, and the window starts at 2000 - 250 + 1 = 1751, the
        // value of WindowStart. A change of length, zoom or centre here must change that constant
        // too.
        state.view.Anzeige_Pos = 2000;
        state.capture.Trigger_Pos = int16_t(trigger);
        state.view.Marker1_Pos = int16_t(marker1);
        state.view.Marker2_Pos = int16_t(marker2);

        TraceView view(state.capture);
        view.viewState() = state.view;
        const MarkerPlan plan = view.placeMarker(int16_t(oldMarker), int16_t(newMarker), uint8_t(Nummer));

        QVERIFY(plan.erase == erase);
        QVERIFY(plan.repaint == repaint);
        QVERIFY(plan.draw == draw);
        // Read from the TraceView, because placeMarker works on the view's state and not on the
        // local one copied into it.
        QCOMPARE(view.viewState().Marker1_Pos, marker1After);
        QCOMPARE(view.viewState().Marker2_Pos, marker2After);
    }

    void annotationRow_data()
    {
        QTest::addColumn<double>("y");
        QTest::addColumn<int>("channel");

        QTest::newRow("below channel 0 belongs to channel 0") << 24.5 << 0;
        QTest::newRow("the top of the area belongs to channel 7") << 0.2 << 7;
        QTest::newRow("the high level of channel 4") << 10.0 << 4;
        // With rows 3 high, counted from the top, the borders 6.0 and 9.0 fall at 1.5 and 2.5.
        // Both round to the even row 2, which is channel 7 - 2 = 5, so channel 5 owns its upper
        // and its lower border.
        QTest::newRow("a border half-way up rounds to the even row") << 6.0 << 5;
        QTest::newRow("a border half-way down rounds to the even row") << 9.0 << 5;
        // Converting 1e300 or NaN to an integer is undefined in C++, so this row and the two below
        // need the value brought into range before it becomes a channel.
        QTest::newRow("far below the area is channel 0") << 1e300 << 0;
        QTest::newRow("far above the area is channel 7") << -1e300 << 7;
        QTest::newRow("NaN lands on channel 7") << std::numeric_limits<double>::quiet_NaN() << 7;
    }
    void annotationRow()
    {
        QFETCH(double, y);
        QFETCH(int, channel);
        QCOMPARE(annotationChannel(y), channel);
    }
};

QTEST_GUILESS_MAIN(TestMarkerPlan)
#include "tst_markerplan.moc"
