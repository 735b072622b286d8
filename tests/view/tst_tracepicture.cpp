// The pictures the window draws against the per-sample lines on the real
// drawing surface: a grid of captures, zooms, positions and hidden channels
// on a surface of the trace area's size, and a session through the window.
#include "CaptureWindow.h"
#include "TestCaptures.h"
#include "TraceDrawing.h"

#include "view/MarkerPlan.h"
#include "view/TraceMapping.h"
#include "view/TraceView.h"
#include "view/ViewWindow.h"
#include "window/DrawSurface.h"

#include <QCheckBox>
#include <QTest>

Q_DECLARE_METATYPE(TestSignal)
Q_DECLARE_METATYPE(TestView)

namespace {

constexpr ChannelSelection AllChannels{true, true, true, true, true, true, true, true};

QColor colourOf(ViewColour colour)
{
    return QColor(QRgb(uint32_t(colour)));
}

/// `Set_Marker` with the per-sample lines: erase the old line, repaint the
/// samples around it, draw the new line, store the position.
void setMarkerLiterally(DrawSurface& surface, ViewedCapture& state, const ChannelSelection& shown, int16_t oldMarker,
                        int16_t newMarker, uint8_t number)
{
    TraceView view(state.capture);
    view.viewState() = state.view;
    const MarkerPlan plan = view.placeMarker(oldMarker, newMarker, number);
    state.view = view.viewState();
    if (plan.erase)
        surface.line(plan.erase->x, 0, plan.erase->x, TraceMapping::Height, colourOf(plan.erase->colour));
    if (plan.repaint)
        drawLiterally(surface, state, shown, *plan.repaint);
    if (plan.draw)
        surface.line(plan.draw->x, 0, plan.draw->x, TraceMapping::Height, colourOf(plan.draw->colour));
}

/// `Update_View` with the per-sample lines: the trace area cleared and
/// scaled, the traces, the trigger line, both markers.
void drawViewLiterally(DrawSurface& surface, ViewedCapture state, const ChannelSelection& shown)
{
    const DrawRange window = updateViewWindow(state.capture, state.view);
    surface.clear();
    surface.scale(TraceMapping::of(state.capture, state.view).width(), TraceMapping::Height);
    drawLiterally(surface, state, shown, window);
    const double triggerX = double(state.capture.Trigger_Pos) - window.X_Anfang;
    surface.line(triggerX, 0, triggerX, TraceMapping::Height, colourOf(ViewColour::Red));
    setMarkerLiterally(surface, state, shown, 0, state.view.Marker1_Pos, 1);
    setMarkerLiterally(surface, state, shown, 0, state.view.Marker2_Pos, 2);
}

/// Empty when the pictures are equal; else where they first differ.
QString firstDifference(const QImage& actual, const QImage& expected)
{
    if (actual.size() != expected.size())
        return QStringLiteral("sizes differ");
    for (int y = 0; y < actual.height(); ++y)
        for (int x = 0; x < actual.width(); ++x)
            if (actual.pixel(x, y) != expected.pixel(x, y))
                return QStringLiteral("pixel (%1, %2) is %3, not %4")
                    .arg(x)
                    .arg(y)
                    .arg(actual.pixel(x, y), 8, 16)
                    .arg(expected.pixel(x, y), 8, 16);
    return {};
}

ChannelSelection shownIn(const CaptureWindow& w)
{
    ChannelSelection shown{};
    for (int k = 0; k < 8; ++k)
        shown[k] = w.ui.child<QCheckBox>(QStringLiteral("Kanal(%1)").arg(k))->isChecked();
    return shown;
}

}  // namespace

/// The window's trace drawing gives the picture of the per-sample lines.
class TestTracePicture : public QObject {
    Q_OBJECT

    QSize traceAreaSize;

private slots:
    void initTestCase()
    {
        WindowFixture f;
        traceAreaSize = f.ui.child<DrawSurface>(QStringLiteral("Samplebox"))->size();
        QVERIFY(!traceAreaSize.isEmpty());
    }

    void surfacePictureEqualsTheLines_data()
    {
        QTest::addColumn<TestView>("view");
        ChannelSelection someHidden = AllChannels;
        someHidden[1] = someHidden[4] = someHidden[6] = false;
        for (const TestView& view : viewGrid({4000, 8000, 16000, 32000}, {AllChannels, someHidden}))
            QTest::addRow("%s", qPrintable(view.name())) << view;
    }
    void surfacePictureEqualsTheLines()
    {
        QFETCH(TestView, view);
        ViewedCapture state = view.viewed();
        const ChannelSelection& shown = view.shown;
        const DrawRange window = updateViewWindow(state.capture, state.view);
        const TraceMapping mapping = TraceMapping::of(state.capture, state.view);

        DrawSurface fromColumns;
        DrawSurface literal;
        for (DrawSurface* surface : {&fromColumns, &literal}) {
            surface->resize(traceAreaSize);
            surface->clear();
            surface->scale(mapping.width(), TraceMapping::Height);
        }
        drawFromColumns(fromColumns, state, shown, window);
        drawLiterally(literal, state, shown, window);
        QString difference = firstDifference(fromColumns.picture(), literal.picture());
        QVERIFY2(difference.isEmpty(), qPrintable(QStringLiteral("whole window: ") + difference));

        // A marker erased and the samples around it repainted over the
        // picture: inside the window, at its left edge, in the empty column.
        for (int marker : {window.X_Anfang + mapping.b / 3, window.X_Anfang + 1, window.X_Ende + 1}) {
            for (DrawSurface* surface : {&fromColumns, &literal}) {
                surface->line(marker - mapping.W, 0, marker - mapping.W, TraceMapping::Height, Qt::green);
                surface->line(marker - mapping.W, 0, marker - mapping.W, TraceMapping::Height, Qt::black);
            }
            const DrawRange strip{marker - 20, marker + 20};
            drawFromColumns(fromColumns, state, shown, strip);
            drawLiterally(literal, state, shown, strip);
            difference = firstDifference(fromColumns.picture(), literal.picture());
            QVERIFY2(difference.isEmpty(), qPrintable(QStringLiteral("strip at %1: %2").arg(marker).arg(difference)));
        }
    }

    /// A session through the window: a capture arrives, markers are placed
    /// and moved, the view zooms and scrolls and a channel is hidden; after
    /// every step the trace area holds what the per-sample lines would leave.
    void windowPictureEqualsTheLines_data()
    {
        QTest::addColumn<TestSignal>("signal");
        QTest::addColumn<int>("samples");
        QTest::newRow("random bytes, 32k") << TestSignal::RandomBytes << 32000;
        QTest::newRow("the virtual module's signals, 8k") << TestSignal::ModuleSignals << 8000;
    }
    void windowPictureEqualsTheLines()
    {
        QFETCH(TestSignal, signal);
        QFETCH(int, samples);
        CaptureWindow w(samples);
        QVERIFY(w.identified);
        w.startCapture();
        w.deliver(transfersOf(signal, samples));
        QVERIFY(w.settle());
        QVERIFY(w.capture().Flag_Daten);

        DrawSurface literal;
        literal.resize(w.traceArea->size());
        drawViewLiterally(literal, w.shown(), shownIn(w));
        QString difference = firstDifference(w.traceArea->picture(), literal.picture());
        QVERIFY2(difference.isEmpty(), qPrintable(QStringLiteral("after the capture: ") + difference));

        // Clicks at pixel columns; each places or moves a marker (left button
        // marker 1, right button marker 2) over the picture as it is.
        const struct {
            int column;
            Qt::MouseButton button;
        } clicks[] = {{300, Qt::LeftButton},
                      {500, Qt::LeftButton},
                      {503, Qt::RightButton},
                      {120, Qt::RightButton},
                      {501, Qt::LeftButton}};
        const auto clickAndCompare = [&](int column, Qt::MouseButton button) {
            ViewedCapture before = w.shown();
            const QPoint at(column, 100);
            const int16_t p = TraceMapping::of(before.capture, before.view).sampleAtX(literal.toUser(at).x());
            QTest::mouseClick(w.traceArea, button, {}, at);
            QVERIFY(w.settle());
            if (button == Qt::LeftButton)
                setMarkerLiterally(literal, before, shownIn(w), before.view.Marker1_Pos, p, 1);
            else
                setMarkerLiterally(literal, before, shownIn(w), before.view.Marker2_Pos, p, 2);
            QCOMPARE(w.view().Marker1_Pos, before.view.Marker1_Pos);
            QCOMPARE(w.view().Marker2_Pos, before.view.Marker2_Pos);
            const QString clickDifference = firstDifference(w.traceArea->picture(), literal.picture());
            QVERIFY2(clickDifference.isEmpty(),
                     qPrintable(QStringLiteral("after a click at column %1: %2").arg(column).arg(clickDifference)));
        };
        for (const auto& click : clicks) {
            clickAndCompare(click.column, click.button);
            if (QTest::currentTestFailed())
                return;
        }

        // Redraws of the whole view, each followed by a marker moved in it.
        for (const QString& control :
             {QStringLiteral("B_Zoom1"), QStringLiteral("B_Zoom1"), QStringLiteral("B_For"), QStringLiteral("Kanal(3)"),
              QStringLiteral("B_Zoom1"), QStringLiteral("B_Rev"), QStringLiteral("B_ZoomX")}) {
            w.ui.click(control);
            QVERIFY(w.settle());
            drawViewLiterally(literal, w.shown(), shownIn(w));
            difference = firstDifference(w.traceArea->picture(), literal.picture());
            QVERIFY2(difference.isEmpty(), qPrintable(QStringLiteral("after %1: %2").arg(control, difference)));
            clickAndCompare(400, Qt::LeftButton);
            if (QTest::currentTestFailed())
                return;
        }
    }
};

QTEST_MAIN(TestTracePicture)
#include "tst_tracepicture.moc"
