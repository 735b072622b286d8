/*
 * Checks how the window answers the wheel, the mouse and the keys by sending it synthetic input
 * events and then reading back its view state. Most tests build a fresh demo window holding a
 * finished capture, record the zoom, centre or markers, send one input and compare the result.
 * Expected positions come from the same coordinate mapping the window draws with, so they hold for
 * whatever size the widgets get. Tests that need a capture still running use the fake module
 * instead, which stays silent after a start.
 */
#include "WaitLimit.h"
#include "WindowFixture.h"
#include "view/TraceMapping.h"
#include "window/DrawSurface.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolTip>
#include <QWheelEvent>

#include <cmath>

namespace {

/// A wheel turn as the mouse sends it: `angle` in eighths of a degree, 120 a notch.
void turnWheel(QWidget* widget, QPoint at, QPoint angle, Qt::KeyboardModifiers modifiers = {})
{
    // The pixel delta stays empty, so only the angle tells how far the wheel turned. No button is
    // held and there is no scroll phase, as with a plain notched wheel.
    QWheelEvent event(QPointF(at), QPointF(widget->mapToGlobal(at)), QPoint(), angle, Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    // sendEvent delivers before it returns, so a test may read the changed view on the next line.
    QApplication::sendEvent(widget, &event);
}

// One notch away from the user: zooms in over the traces, scrolls back over the overview strip.
constexpr QPoint notchUp(0, 120);
// One notch towards the user: zooms out, or scrolls forward when Shift is held.
constexpr QPoint notchDown(0, -120);

}  // namespace

/// Moving through a capture in the window with the wheel, the mouse, the keys,
/// and what the pointer shows: driven by real input events.
class TestWindowNavigation : public QObject {
    Q_OBJECT

private:
    /// The window shown and active, with the demo capture of a 4000-sample module.
    struct DemoWindow : WindowFixture {
        // The order matters: the module is identified before demo mode is switched on, and the
        // capture is started last. Nothing waits after the click, so the demo capture has to be
        // complete when the click returns.
        DemoWindow()
        {
            (*window).show();
            // Shortcuts only fire in the active window, so the key tests depend on this wait.
            QVERIFY(QTest::qWaitForWindowActive(&(*window)));
            identify4k();
            ui.child<QAction>(QStringLiteral("Demo_Mode"))->trigger();
            QTest::mouseClick(button("B_Start"), Qt::LeftButton);
            QVERIFY(capture().Flag_Daten);
            samplebox = ui.child<DrawSurface>(QStringLiteral("Samplebox"));
            slider = ui.child<DrawSurface>(QStringLiteral("Slider"));
        }
        QPushButton* button(const char* name) const { return ui.child<QPushButton>(QLatin1String(name)); }

        /// The sample whose column holds the pixel column x of the trace area.
        int sampleAtPixel(int x)
        {
            // User x counts samples from the left edge of the trace area, and W is the sample
            // shown there. With W = 1000 and a user x of 250.7 the result is 1250.
            return TraceMapping::of(capture(), view()).W + int(std::floor(samplebox->toUser(QPointF(x, 0)).x()));
        }
        /// The pixel columns of a sample's column, first and last.
        std::pair<int, int> pixelsOf(int sample)
        {
            // The last pixel is the one before the next sample's column: edges at 10.2 and 14.2
            // give 10 and 13. Where several samples share a pixel, last can come out as first - 1,
            // which callers must allow for.
            const int left = TraceMapping::of(capture(), view()).xOf(sample);
            return {int(samplebox->toPixel(left, 0).x()), int(samplebox->toPixel(left + 1, 0).x()) - 1};
        }
        /// Whether the window touches the first or the last sample.
        bool atAnEnd()
        {
            // At an end the window cannot move further, so a zoom may have to shift the sample
            // under the pointer. With 4000 samples the right end counts as reached from W + b =
            // 3999, so one sample may remain beyond the window.
            const TraceMapping mapping = TraceMapping::of(capture(), view());
            return mapping.W <= 0 || mapping.W + mapping.b >= capture().Sample_Anzahl - 1;
        }

        // Both surfaces stay null until the constructor has passed its checks and looked them up.
        DrawSurface* samplebox = nullptr;
        DrawSurface* slider = nullptr;
    };

private slots:
    void wheelZoomKeepsTheSampleUnderThePointer_data()
    {
        QTest::addColumn<double>("fraction");
        // With the pointer in the middle, a zoom about the window's centre would pass as well. The
        // off-centre rows are what tell the two apart.
        QTest::newRow("in the middle") << 0.5;
        QTest::newRow("near the left end") << 0.03;
        QTest::newRow("near the right end") << 0.97;
        QTest::newRow("a third in") << 0.33;
    }
    // Turns notch by notch until the zoom stops changing, first in, then out, and checks after
    // each step that the sample seen under the pointer before it is still there.
    void wheelZoomKeepsTheSampleUnderThePointer()
    {
        QFETCH(double, fraction);
        DemoWindow w;
        const QPoint pointer(int(fraction * w.samplebox->width()), w.samplebox->height() / 2);
        // Starts with the zoom before the first notch, and each successful notch adds the one it
        // led to.
        QList<int> zooms{1};
        // Zoom 1 → 2 → 4 … as far as "+" goes, then back to 1.
        for (const QPoint notch : {notchUp, notchDown}) {
            for (;;) {
                const int zoom = w.view().Zoom;
                // Has to be read before the notch, because the mapping from pixels to samples
                // changes with the zoom.
                const int sample = w.sampleAtPixel(pointer.x());
                turnWheel(w.samplebox, pointer, notch);
                // An unchanged zoom means the limit in this direction is reached. It is the loop's
                // only regular way out.
                if (w.view().Zoom == zoom)
                    break;
                zooms << w.view().Zoom;
                QCOMPARE(w.view().Zoom, notch == notchUp ? 2 * zoom : zoom / 2);
                // The zoom step is already recorded and checked here; only the position check is
                // skipped.
                if (w.atAnEnd())
                    continue;
                // An odd window width starts on even samples only: a column off at most.
                const auto [first, last] = w.pixelsOf(sample);
                // One pixel covers rounding to whole pixels, and also the case where last is first
                // - 1. For an odd width one whole column is added: a column 30 pixels wide gives a
                // slack of 31.
                const int slack = 1 + (TraceMapping::of(w.capture(), w.view()).b % 2 ? last - first + 1 : 0);
                QVERIFY2(first - slack <= pointer.x() && pointer.x() <= last + slack,
                         qPrintable(QStringLiteral("zoom %1: sample %2 lies at pixels %3 to %4, the pointer at %5")
                                        .arg(w.view().Zoom)
                                        .arg(sample)
                                        .arg(first)
                                        .arg(last)
                                        .arg(pointer.x())));
            }
        }
        // 128 appears once because the way down starts from there. The list proves both limits as
        // well as the steps between them.
        QCOMPARE(zooms, (QList<int>{1, 2, 4, 8, 16, 32, 64, 128, 64, 32, 16, 8, 4, 2, 1}));
    }

    // Shift with the vertical wheel and a sideways wheel must scroll by the same amount, a tenth
    // of the shown samples per notch, without touching the zoom.
    void sidewaysWheelScrollsByATenth()
    {
        DemoWindow w;
        for (int n = 0; n < 3; ++n)
            QTest::keyClick(&(*w.window), Qt::Key_Plus);
        QCOMPARE(w.view().Zoom, int16_t(8));  // 500 samples: a tenth is 50
        const int centre = w.view().Anzeige_Pos;
        const QPoint middle = w.samplebox->rect().center();
        turnWheel(w.samplebox, middle, notchDown, Qt::ShiftModifier);
        QCOMPARE(int(w.view().Anzeige_Pos), centre + 50);
        // A positive sideways angle scrolls back, which undoes the step before.
        turnWheel(w.samplebox, middle, QPoint(120, 0));
        QCOMPARE(int(w.view().Anzeige_Pos), centre);
        // Two notches in one event must count as two steps: 2 * 50 = 100.
        turnWheel(w.samplebox, middle, QPoint(-240, 0));
        QCOMPARE(int(w.view().Anzeige_Pos), centre + 100);
        QCOMPARE(w.view().Zoom, int16_t(8));
        // Over the overview strip the wheel scrolls too.
        turnWheel(w.slider, w.slider->rect().center(), notchUp);
        // From centre + 100 one notch up goes back 50.
        QCOMPARE(int(w.view().Anzeige_Pos), centre + 50);
    }

    void dragMovesTheViewAndAClickPlacesMarkerOne()
    {
        DemoWindow w;
        QTest::keyClick(&(*w.window), Qt::Key_Plus);
        QTest::keyClick(&(*w.window), Qt::Key_Plus);
        const int centre = w.view().Anzeige_Pos;  // zoom 4: samples 1000 to 2999
        const QPoint from(w.samplebox->width() / 2, w.samplebox->height() / 2);
        const QPoint to = from + QPoint(w.samplebox->width() / 10, 0);
        // The drag distance in samples, worked out before the view moves. Dragging to the right
        // brings earlier samples into view, so it is subtracted from the centre below.
        const double dragged = w.samplebox->toUser(to).x() - w.samplebox->toUser(from).x();

        QTest::mousePress(w.samplebox, Qt::LeftButton, {}, from);
        // An intermediate move, half of the way, shows that the view follows during the drag and
        // not just on release.
        QTest::mouseMove(w.samplebox, from + QPoint(w.samplebox->width() / 20, 0));
        QVERIFY(w.view().Anzeige_Pos < centre);  // already moving
        QTest::mouseMove(w.samplebox, to);
        QTest::mouseRelease(w.samplebox, Qt::LeftButton, {}, to);
        // Only one rounding is allowed for the whole drag, so the roundings of single moves must
        // not add up.
        QCOMPARE(int(w.view().Anzeige_Pos), int(std::lround(centre - dragged)));
        QCOMPARE(w.view().Marker1_Pos, int16_t(0));  // a drag is no click

        const QPoint click(w.samplebox->width() / 4, w.samplebox->height() / 2);
        // Computed before the click, with the view as the drag left it.
        const int expected = TraceMapping::of(w.capture(), w.view()).sampleAtX(w.samplebox->toUser(click).x());
        QTest::mouseClick(w.samplebox, Qt::LeftButton, {}, click);
        QCOMPARE(int(w.view().Marker1_Pos), expected);
        // The text box has to follow the marker without further input.
        QCOMPARE(w.ui.child<QLineEdit>(QStringLiteral("C_1_Pos"))->text(), QString::number(expected));
    }

    void draggingTheOverviewStripMovesTheViewContinuously()
    {
        DemoWindow w;
        for (int n = 0; n < 3; ++n)
            QTest::keyClick(&(*w.window), Qt::Key_Plus);
        const int y = w.slider->height() / 2;
        // The strip's user x is a sample number of the whole capture, so it does not depend on the
        // zoom.
        const auto centreAt = [&](int x) { return std::lround(w.slider->toUser(QPointF(x, y)).x()); };
        QTest::mousePress(w.slider, Qt::LeftButton, {}, QPoint(w.slider->width() / 2, y));
        // Pressing alone already centres the view on the spot, before any move.
        QCOMPARE(int(w.view().Anzeige_Pos), int(centreAt(w.slider->width() / 2)));
        // Goes right twice and then back past the starting point. At zoom 8 these targets leave
        // room for half a window on either side, so the ends of the capture do not hold the view
        // back.
        for (const int x : {w.slider->width() * 6 / 10, w.slider->width() * 7 / 10, w.slider->width() * 4 / 10}) {
            QTest::mouseMove(w.slider, QPoint(x, y));
            // One sample of difference is allowed for rounding.
            QVERIFY(std::abs(w.view().Anzeige_Pos - centreAt(x)) <= 1);
        }
        QTest::mouseRelease(w.slider, Qt::LeftButton, {}, QPoint(w.slider->width() * 4 / 10, y));
    }

    // The effect text selects the check in keys(). The zoom labels are no zoom values: the test
    // starts at zoom 4, so "zoom 2" expects 8 and "zoom 1" expects 2. For menus the last character
    // goes into the menu's object name, so it must be a single digit.
    void keys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("effect");

        QTest::newRow("+ zooms in") << int(Qt::Key_Plus) << 0 << "zoom 2";
        QTest::newRow("- zooms out") << int(Qt::Key_Minus) << 0 << "zoom 1";
        QTest::newRow("Right scrolls forward") << int(Qt::Key_Right) << 0 << "forward";
        QTest::newRow("Left scrolls back") << int(Qt::Key_Left) << 0 << "back";
        QTest::newRow("Home centres on the trigger") << int(Qt::Key_Home) << 0 << "trigger";
        QTest::newRow("1 centres on marker 1") << int(Qt::Key_1) << 0 << "marker 1";
        QTest::newRow("2 centres on marker 2") << int(Qt::Key_2) << 0 << "marker 2";
        QTest::newRow("F5 starts") << int(Qt::Key_F5) << 0 << "start";
        QTest::newRow("Ctrl+O loads a capture") << int(Qt::Key_O) << int(Qt::ControlModifier) << "load";
        QTest::newRow("Ctrl+S saves a capture") << int(Qt::Key_S) << int(Qt::ControlModifier) << "save";
        QTest::newRow("Ctrl+Q ends") << int(Qt::Key_Q) << int(Qt::ControlModifier) << "end";
        QTest::newRow("Alt+D opens the menu Datei") << int(Qt::Key_D) << int(Qt::AltModifier) << "menu 0";
        QTest::newRow("Alt+A opens the menu Analyse") << int(Qt::Key_A) << int(Qt::AltModifier) << "menu 4";
    }
    // Tries each key twice, in a fresh window each time: with a dialog open it must change
    // nothing, without one it must have its effect. The second pass shows that the first was not
    // quiet merely because the key is dead.
    void keys()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, effect);

        for (const bool dialogOpen : {true, false}) {
            DemoWindow w;
            // Zoom 4 (1000 samples) in the middle of the capture, both markers
            // placed: every key has something to change.
            for (int n = 0; n < 2; ++n)
                QTest::mouseClick(w.button("B_Zoom1"), Qt::LeftButton);
            // The left button places marker 1 and the right button marker 2. A quarter and three
            // quarters across, both lie away from the centre, so centring on either one visibly
            // moves the view.
            QTest::mouseClick(w.samplebox, Qt::LeftButton, {}, QPoint(w.samplebox->width() / 4, 20));
            QTest::mouseClick(w.samplebox, Qt::RightButton, {}, QPoint(w.samplebox->width() * 3 / 4, 20));
            const ViewedCapture before = w.shown();
            QCOMPARE(before.view.Zoom, int16_t(4));
            QVERIFY(before.view.Marker1_Pos != 0 && before.view.Marker2_Pos != 0);
            // At zoom 4 half a window is 500 samples. A centre between 1000 and 3000 can therefore
            // scroll 500 either way without being stopped at an end.
            QVERIFY(before.view.Anzeige_Pos > 1000 && before.view.Anzeige_Pos < 3000);
            QMenu* menu = effect.startsWith(QLatin1String("menu"))
                              ? w.ui.child<QMenu>(QStringLiteral("LA_Menue(%1)").arg(effect.back()))
                              : nullptr;

            if (dialogOpen) {
                w.ui.child<QAction>(QStringLiteral("Name_Kanal"))->trigger();
                // The open dialog disables the main window; the key below is still sent to that
                // window, not to the dialog.
                QVERIFY(!(*w.window).isEnabled());
            }
            QTest::keyClick(&(*w.window), Qt::Key(key), Qt::KeyboardModifiers(modifiers));

            const ViewedCapture now = w.shown();
            // Gathers every trace the listed keys can leave: zoom, centre, marker 1 cleared by a
            // start, a file dialog asked for, the window closed, a menu opened. A new key with
            // another effect needs its own term here.
            const bool nothingHappened
                = now.view.Zoom == before.view.Zoom && now.view.Anzeige_Pos == before.view.Anzeige_Pos
                  && now.view.Marker1_Pos == before.view.Marker1_Pos && w.dialogs.openFilters.isEmpty()
                  && w.dialogs.saveFilters.isEmpty() && (*w.window).isVisible() && !(menu && menu->isVisible());
            if (dialogOpen) {
                QVERIFY2(nothingHappened, "a key acted while a dialog was open");
                continue;
            }
            QVERIFY2(!nothingHappened, "the key did nothing");
            if (effect == QLatin1String("zoom 2"))
                QCOMPARE(now.view.Zoom, int16_t(8));
            else if (effect == QLatin1String("zoom 1"))
                QCOMPARE(now.view.Zoom, int16_t(2));
            else if (effect == QLatin1String("forward"))
                QCOMPARE(int(now.view.Anzeige_Pos), before.view.Anzeige_Pos + 500);
            else if (effect == QLatin1String("back"))
                QCOMPARE(int(now.view.Anzeige_Pos), before.view.Anzeige_Pos - 500);
            else if (effect == QLatin1String("trigger"))
                QCOMPARE(int(now.view.Anzeige_Pos),
                         TraceMapping::of(now.capture, now.view).b / 2 - 1);  // trigger at 0: pulled to the start
            else if (effect == QLatin1String("marker 1"))
                QCOMPARE(now.view.Anzeige_Pos, before.view.Marker1_Pos);
            else if (effect == QLatin1String("marker 2"))
                QCOMPARE(now.view.Anzeige_Pos, before.view.Marker2_Pos);
            else if (effect == QLatin1String("start"))
                QCOMPARE(now.view.Marker1_Pos, int16_t(0));  // a new capture clears the markers
            else if (effect == QLatin1String("load"))
                QCOMPARE(w.dialogs.openFilters.size(), 1);
            else if (effect == QLatin1String("save"))
                QCOMPARE(w.dialogs.saveFilters.size(), 1);
            else if (effect == QLatin1String("end"))
                QVERIFY(!(*w.window).isVisible());
            else
                QTRY_VERIFY_WITH_TIMEOUT(menu->isVisible(), WaitLimitMs);
            // An open popup takes the mouse and keyboard input, so it is closed before the window
            // goes away.
            if (menu)
                menu->close();
        }
    }

    // Uses the fake module rather than the demo, whose capture is over at once. Without a reply
    // the capture keeps running, and the enabled Stop button shows that it does.
    void escapeStopsOnlyWhileACaptureRuns()
    {
        WindowFixture f;
        (*f.window).show();
        QVERIFY(QTest::qWaitForWindowActive(&(*f.window)));
        f.identify4k();
        auto* stop = f.ui.child<QPushButton>(QStringLiteral("B_Stop"));
        QVERIFY(!stop->isEnabled());
        QTest::keyClick(&(*f.window), Qt::Key_F5);  // the frame goes to the module; no reply yet
        QVERIFY(stop->isEnabled());
        // The start frame is already in the record, so the stop byte shows only as growth beyond
        // this.
        const QByteArray sent = f.serial.written();
        QTest::keyClick(&(*f.window), Qt::Key_Escape);
        QVERIFY(!stop->isEnabled());
        QVERIFY(f.serial.written().size() > sent.size());  // the stop byte went out
        // Empties the record, so that any byte sent by the second Escape would show.
        f.serial.clearRecords();
        QTest::keyClick(&(*f.window), Qt::Key_Escape);  // nothing runs: nothing to stop
        QVERIFY(f.serial.written().isEmpty());
    }

    void whileACaptureRunsWheelAndDragLeaveTheView()
    {
        DemoWindow w;
        w.ui.child<QAction>(QStringLiteral("Demo_Mode"))->trigger();  // back to the (fake) module
        QTest::keyClick(&(*w.window), Qt::Key_F5);                    // the capture waits for the module
        // The locked zoom button confirms that a capture is running; otherwise the input below
        // would be expected to move the view.
        QVERIFY(!w.button("B_Zoom1")->isEnabled());
        // Taken after the start, so whatever starting does to the view is not blamed on the wheel
        // or the drag.
        const ViewedCapture before = w.shown();
        const QPoint middle = w.samplebox->rect().center();
        turnWheel(w.samplebox, middle, notchUp);
        turnWheel(w.samplebox, middle, notchDown);
        turnWheel(w.samplebox, middle, notchDown, Qt::ShiftModifier);
        turnWheel(w.slider, w.slider->rect().center(), notchDown);
        QTest::mousePress(w.samplebox, Qt::LeftButton, {}, middle);
        QTest::mouseMove(w.samplebox, middle + QPoint(w.samplebox->width() / 5, 0));
        QTest::mouseRelease(w.samplebox, Qt::LeftButton, {}, middle + QPoint(w.samplebox->width() / 5, 0));
        QCOMPARE(w.view().Zoom, before.view.Zoom);
        QCOMPARE(w.view().Anzeige_Pos, before.view.Anzeige_Pos);
    }

    void menuEntriesShowTheirKeys()
    {
        WindowFixture f;
        QCOMPARE(f.ui.child<QAction>(QStringLiteral("LA_Load"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
        QCOMPARE(f.ui.child<QAction>(QStringLiteral("LA_Save"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
        QCOMPARE(f.ui.child<QAction>(QStringLiteral("LA_Exit"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+Q")));
    }

    void hoverShowsTheSample()
    {
        DemoWindow w;
        // One pixel below the high level of channel 2, so that the pointer lies within that
        // channel's trace and the tooltip names it.
        const QPoint at(w.samplebox->width() / 2, int(w.samplebox->toPixel(0, TraceMapping::highY(2)).y()) + 1);
        const int sample = w.sampleAtPixel(at.x());
        const uint8_t value = *w.capture().sampleAt(sample);
        // Sent directly, which saves waiting for the hover delay.
        QHelpEvent help(QEvent::ToolTip, at, w.samplebox->mapToGlobal(at));
        QApplication::sendEvent(w.samplebox, &help);
        QTRY_VERIFY_WITH_TIMEOUT(QToolTip::isVisible(), WaitLimitMs);
        const QString text = QToolTip::text();
        // The demo trigger is at sample 0, so a sample in the middle lies after it and its time
        // carries a plus sign.
        QVERIFY2(text.startsWith(QStringLiteral("Sample %1\nZeit zum Trigger: +").arg(sample)), qPrintable(text));
        // Two hex digits in capitals, padded with a zero: a value of 10 reads "$0A".
        QVERIFY2(text.contains(QStringLiteral("$%1").arg(value, 2, 16, QLatin1Char('0')).toUpper()), qPrintable(text));
        // The level of channel 2 is bit 2 of the sample: $0C gives 1, $0A gives 0.
        QVERIFY2(text.endsWith(QStringLiteral("Kanal 2: Pegel %1").arg((value >> 2) & 1)), qPrintable(text));
        // The tooltip belongs to the whole application and would otherwise stay up into the next
        // test.
        QToolTip::hideText();
    }

    void everyControlHasATooltip()
    {
        WindowFixture f;
        (*f.window).show();
        f.identify4k();
        // The two dialogs are opened so that their controls are among the top-level windows
        // searched below.
        f.ui.child<QAction>(QStringLiteral("Name_Kanal"))->trigger();
        f.ui.child<QAction>(QStringLiteral("LA_SPI"))->trigger();
        QStringList missing;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            const QString name = window->objectName();
            // Other top-level widgets are passed over; a further dialog must be opened above and
            // named here to be covered.
            if (window != &(*f.window) && name != QLatin1String("Kanal_Namen") && name != QLatin1String("Decode_SPI"))
                continue;
            for (QWidget* control : window->findChildren<QWidget*>()) {
                // The line edit inside an editable combo box is left out, since the combo box
                // itself is checked.
                const bool listed
                    = qobject_cast<QAbstractButton*>(control) || qobject_cast<QComboBox*>(control)
                      || (qobject_cast<QLineEdit*>(control) && !qobject_cast<QComboBox*>(control->parent()));
                const bool qtsOwn = control->objectName().startsWith(QLatin1String("qt_"));  // the menu bar's ">>"
                if (listed && !qtsOwn && control->toolTip().isEmpty())
                    missing << control->objectName();
            }
        }
        // Names are collected first, so one failure lists all the controls concerned.
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1String(", "))));
    }

    void disabledBoxesLookDisabled()
    {
        WindowFixture f;
        auto* box = f.ui.child<QLineEdit>(QStringLiteral("B_Triggercount"));
        // The box must be disabled from the start, as nothing here switches it off.
        QVERIFY(!box->isEnabled());
        const QPalette& p = box->palette();
        // A disabled box takes the window's own background, so it does not look like a field to
        // type in.
        QCOMPARE(p.color(QPalette::Disabled, QPalette::Base),
                 (*f.window).palette().color(QPalette::Disabled, QPalette::Window));
        QCOMPARE(p.color(QPalette::Disabled, QPalette::Text),
                 (*f.window).palette().color(QPalette::Disabled, QPalette::Text));
        // Matching the window's disabled text is not enough; it must also differ from the enabled
        // text.
        QVERIFY(p.color(QPalette::Disabled, QPalette::Text) != p.color(QPalette::Active, QPalette::Text));
        QCOMPARE(p.color(QPalette::Active, QPalette::Base), QColor(Qt::white));  // enabled it stays white
    }
};

// Creates the application object and runs the slots. The class with Q_OBJECT is defined in a .cpp,
// so its moc output has to be included after it.
QTEST_MAIN(TestWindowNavigation)
#include "tst_windownavigation.moc"
