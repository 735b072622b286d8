// "Analyse" → "Messungen …" and "Glitches markieren" through the window
// (offscreen, fake port): the table against a plain measurement of the
// samples, the histogram's bars leading to their pulses, the glitch marks on
// the trace area and the keys that step through them.
#include "CaptureWindow.h"
#include "ReferenceMeasurement.h"

#include "analysis/MeasurementText.h"
#include "view/TraceMapping.h"
#include "view/ViewWindow.h"
#include "window/HistogramView.h"

#include <QApplication>
#include <QLabel>
#include <QSpinBox>
#include <QTableWidget>

#include <functional>
#include <set>

namespace {

/// Hand-made signals, byte by byte after the transfer's header.
enum class Signal { Squares, SparseGlitches, Demo, ModuleSignals };

// Bit k of the result is channel k at sample n. The value depends on n alone, so bytes can be
// asked for in any order. Bits 2, 5 and 7 are never set, which gives the table rows without an
// edge.
uint8_t squaresByte(size_t n)
{
    // 0: 3 of 8 high; 1: 25 of 50; 2: never changes; 3: high with a one-sample
    // dip now and then; 4: a one-sample pulse every 13; 6: 40 of 97.
    uint8_t b = 0;
    b |= uint8_t(n % 8 < 3) << 0;
    b |= uint8_t(n % 50 < 25) << 1;
    // Low only at n = 500, 1497, 2494 and so on, so the first 32000 values of n hold 32 dips, each
    // one sample long.
    b |= uint8_t(n % 997 != 500) << 3;
    b |= uint8_t(n % 13 == 0) << 4;
    b |= uint8_t(n % 97 < 40) << 6;
    return b;
}

// Bit k is again channel k. The pulses sit at fixed values of n, so a short capture holds fewer of
// them: of the five in highs, only 1000 and 3500 lie below 4000.
uint8_t sparseGlitchesByte(size_t n)
{
    // 0: single high samples; 3: single low samples, one together with
    // channel 0's; 5: a slow square; 7: a pulse of two samples.
    const std::set<size_t> highs{1000, 3500, 9000, 20000, 31000};
    const std::set<size_t> dips{1000, 2222, 15000};
    uint8_t b = 0;
    b |= uint8_t(highs.count(n)) << 0;
    // Negated, so channel 3 rests high and the listed samples are its lows. At n = 1000 it falls
    // while channel 0 rises, which puts two glitches at the same sample.
    b |= uint8_t(!dips.count(n)) << 3;
    b |= uint8_t(n % 300 < 150) << 5;
    b |= uint8_t(n == 5000 || n == 5001) << 7;
    return b;
}

/// The main window with a capture of `signal` in it and "Messungen" open.
struct MeasureWindow : CaptureWindow {
    // The order matters: the sample time is chosen before the capture starts, samples are
    // delivered after that, and "Messungen" is opened once the wait for data is over. Results are
    // kept in captured and opened because a QVERIFY here would leave only the constructor, not the
    // test. Tests check both flags before they go on.
    MeasureWindow(Signal signal, int samples, int sampleTimeIndex = 0)
        : CaptureWindow(samples)
    {
        ui.choose(QStringLiteral("B_Sampletime"), sampleTimeIndex);
        if (signal == Signal::Demo) {
            ui.trigger(QStringLiteral("Demo_Mode"));
            startCapture();
        } else {
            startCapture();
            if (signal == Signal::ModuleSignals)
                deliver(transfersOf(TestSignal::ModuleSignals, samples));
            else
                deliver(transfersOf(signal == Signal::Squares ? squaresByte : sparseGlitchesByte, samples));
        }
        // settle() runs only if the data arrived within WaitLimitMs; otherwise captured is false
        // at once.
        captured = QTest::qWaitFor([this] { return capture().Flag_Daten; }, WaitLimitMs) && settle();
        ui.trigger(QStringLiteral("LA_Messungen"));
        measurements = WindowControls::topLevel(QStringLiteral("Messungen"));
        opened = QTest::qWaitForWindowExposed(measurements);
        table = measurements->findChild<QTableWidget*>(QStringLiteral("Messtabelle"));
        histogram = measurements->findChild<HistogramView*>(QStringLiteral("Histogramm"));
    }

    // A cell without an item becomes an empty string, so the list has one entry per column and
    // positions stay comparable.
    QStringList rowTexts(int row) const
    {
        QStringList cells;
        for (int column = 0; column < table->columnCount(); ++column)
            cells << (table->item(row, column) ? table->item(row, column)->text() : QString());
        return cells;
    }
    QString rangeText() const { return measurements->findChild<QLabel*>(QStringLiteral("L_Bereich"))->text(); }
    bool shows(int channel) const { return ui.child<QCheckBox>(QStringLiteral("Kanal(%1)").arg(channel))->isChecked(); }
    QString nameOf(int channel) const { return ui.label(QStringLiteral("Kanaltext(%1)").arg(channel))->text(); }
    /// A key in the main window, which the user has gone back to from "Messungen".
    void press(int key, Qt::KeyboardModifiers modifiers = {})
    {
        // Shortcuts are matched against the active window, so the key is sent only after
        // activation has succeeded.
        window->activateWindow();
        if (QTest::qWaitForWindowActive(window.get()))
            QTest::keyClick(window.get(), Qt::Key(key), modifiers);
    }

    bool captured = false;
    bool opened = false;
    QWidget* measurements = nullptr;
    QTableWidget* table = nullptr;
    HistogramView* histogram = nullptr;
};

/// The cells the table should show for a channel, worked out sample by sample.
QStringList expectedRow(const Capture& capture, int channel, const QString& name, int from, int to, int glitchWidth)
{
    // Both ends belong to the range: for the whole capture the callers pass 0 and the number of
    // samples less 1.
    const ReferenceMeasurement m(capture, channel, from, to);
    // Such a row has just two cells. withoutSpannedCells() cuts the table's row to the same length
    // before the two are compared.
    if (m.edges.empty())
        return {name, QStringLiteral("keine Flanke")};
    // The default locale, which initTestCase() sets to German, so a duty of 0.375 is expected as
    // "37,5 %" with a decimal comma.
    const QLocale locale;
    // Whole ns first, then seconds: as exact as the sample period allows.
    const auto seconds = [&](double samples) { return samples * capture.Takt_Zeit / 1e9; };
    const QString none = QStringLiteral("–");
    QStringList cells{name, QString::number(m.rising), QString::number(m.falling)};
    // The frequency comes from the mean period. With a mean of 8 samples and a Takt_Zeit of 100
    // ns, seconds() gives 8 * 100 / 1e9 = 8e-7, and its reciprocal is 1.25 MHz. Without a complete
    // period there is no mean, and the cell is a dash.
    const auto periods = referenceStatistics(m.periods);
    cells << (periods ? frequencyText(1 / seconds(periods->mean), locale) : none);
    // Periods, high widths and low widths fill four cells each, in this order: minimum, mean,
    // maximum, deviation. An empty group must still add four dashes, or the cells after it would
    // slip into the wrong columns.
    for (const std::vector<int>* widths : {&m.periods, &m.highWidths, &m.lowWidths}) {
        if (const auto s = referenceStatistics(*widths)) {
            for (const double value : {s->min, s->mean, s->max, s->sd})
                cells << timeText(seconds(value), locale);
        } else {
            cells << none << none << none << none;
        }
    }
    cells << (m.duty ? locale.toString(*m.duty * 100, 'f', 1) + QStringLiteral(" %") : none);
    int glitches = 0;
    // Highs and lows both count, periods don't. The comparison is strict: with a glitchWidth of 3,
    // pulses of one and two samples are glitches and one of three is not.
    for (const std::vector<int>* widths : {&m.highWidths, &m.lowWidths})
        glitches += int(std::count_if(widths->begin(), widths->end(), [&](int w) { return w < glitchWidth; }));
    cells << QString::number(glitches);
    return cells;
}

/// The table's cells without the empty ones a row without edges leaves under its span.
QStringList withoutSpannedCells(QStringList cells)
{
    // value(1) gives an empty string when the row has fewer than two cells, where an index would
    // be out of range.
    if (cells.value(1) == QLatin1String("keine Flanke"))
        cells = cells.mid(0, 2);
    return cells;
}

/// The pulses of one kind, worked out sample by sample: first and last sample.
std::vector<PulseSpan> referenceSpans(const Capture& capture, int channel, PulseKind kind)
{
    const ReferenceMeasurement m(capture, channel, 0, capture.Sample_Anzahl - 1);
    // The shift binds tighter than &, so this takes the channel's bit from the sample and then
    // tests it.
    const auto high = [&](int i) { return (capture.shownSample(i) >> channel & 1) == 1; };
    std::vector<PulseSpan> spans;
    std::vector<int> rising;
    // An edge is the first sample at its new level, so a pulse runs from one edge to the sample
    // before the next. Edges at 8 (rising), 11 and 16 give a high pulse 8 to 10 and a low pulse 11
    // to 15. What lies before the first edge or after the last has no second bound and is left
    // out. Writing k + 1 < size() keeps the unsigned arithmetic right when there are no edges.
    for (size_t k = 0; k + 1 < m.edges.size(); ++k) {
        const bool isHigh = high(m.edges[k]);
        if (isHigh)
            rising.push_back(m.edges[k]);
        if ((kind == PulseKind::High && isHigh) || (kind == PulseKind::Low && !isHigh))
            spans.push_back({m.edges[k], m.edges[k + 1] - 1});
    }
    if (kind == PulseKind::Period) {
        // The loop above stops before the last edge. If that edge is rising, it still closes the
        // last period and has to be added here.
        if (!m.edges.empty() && high(m.edges.back()))
            rising.push_back(m.edges.back());
        // A period lasts from one rising edge to the sample before the next: rising edges at 8 and
        // 16 give 8 to 15, eight samples.
        for (size_t k = 0; k + 1 < rising.size(); ++k)
            spans.push_back({rising[k], rising[k + 1] - 1});
    }
    return spans;
}

// A pulse shorter than the width asked for; first and last both belong to it, so a glitch of one
// sample has them equal.
struct ReferenceGlitch {
    int channel;
    int first;
    int last;
};

// Goes channel by channel, so the result is sorted by channel and only then by sample; front() is
// the earliest glitch of the lowest channel that has one, not the earliest of all. Hidden channels
// are skipped according to their check boxes at the time of the call, so hide a channel first.
std::vector<ReferenceGlitch> referenceGlitches(const MeasureWindow& w, int width)
{
    std::vector<ReferenceGlitch> glitches;
    for (int k = 0; k < 8; ++k) {
        if (!w.shows(k))
            continue;
        const ReferenceMeasurement m(w.capture(), k, 0, w.capture().Sample_Anzahl - 1);
        for (size_t e = 0; e + 1 < m.edges.size(); ++e) {
            // The distance between two edges is the pulse's length: edges at 5000 and 5002 make a
            // glitch for a width of 3, but not for 2.
            if (m.edges[e + 1] - m.edges[e] < width)
                glitches.push_back({k, m.edges[e], m.edges[e + 1] - 1});
        }
    }
    return glitches;
}

// Given with its alpha byte, because QImage::pixel() returns that too and the comparison is on the
// whole value.
constexpr QRgb Magenta = 0xFFFF00FFu;

/// Pixel rows strictly between channel k's high line and the low line of the channel above it.
std::pair<int, int> gapRows(int channel, const DrawSurface& surface)
{
    const SurfaceScale scale = surface.pixelScale();
    const int highRow = int(scale.rowOf(TraceMapping::highY(channel)));
    // Channel 7 is the topmost and has none above it. The -1 lets its gap begin at row 0 of the
    // picture.
    const int aboveRow = channel == 7 ? -1 : int(scale.rowOf(TraceMapping::lowY(channel + 1)));
    // Both lines are excluded: rows 20 and 30 give the gap 21 to 29. With no room between them top
    // exceeds bottom, and loops over the gap do nothing.
    return {aboveRow + 1, highRow - 1};
}

// Stops when the button is disabled or a click no longer changes Zoom. The limit of 20 clicks ends
// the loop even if neither happens.
void zoomAllTheWayIn(MeasureWindow& w)
{
    for (int n = 0; n < 20 && w.ui.button(QStringLiteral("B_Zoom1"))->isEnabled(); ++n) {
        const int16_t zoom = w.view().Zoom;
        w.ui.click(QStringLiteral("B_Zoom1"));
        if (w.view().Zoom == zoom)
            break;
    }
}

}  // namespace

// Lets the test tables carry these enums in a QVariant. The macro has to stand at global scope,
// hence after the unnamed namespace has closed.
Q_DECLARE_METATYPE(Signal)
Q_DECLARE_METATYPE(PulseKind)

class TestMeasurementWindow : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this once before the other slots, so locale objects created later by default,
    // such as the one in expectedRow(), are German.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    void tableEqualsAPlainMeasurement_data();
    void tableEqualsAPlainMeasurement();
    void histogramBarLeadsToItsPulses_data();
    void histogramBarLeadsToItsPulses();
    void glitchMarksLieOverTheirSamples_data();
    void glitchMarksLieOverTheirSamples();
    void glitchKeysStepThroughTheGlitches();
    void glitchWidthChangesTheCount();
};

void TestMeasurementWindow::tableEqualsAPlainMeasurement_data()
{
    QTest::addColumn<Signal>("signal");
    QTest::addColumn<int>("samples");
    QTest::addColumn<int>("sampleTime");  // index of B_Sampletime
    QTest::newRow("demo, 4000 samples") << Signal::Demo << 4000 << 0;
    QTest::newRow("square waves, 8000 samples, second sample time") << Signal::Squares << 8000 << 1;
    QTest::newRow("square waves, 32000 samples, slow sample time") << Signal::Squares << 32000 << 9;
    QTest::newRow("sparse glitches, 16000 samples") << Signal::SparseGlitches << 16000 << 3;
    QTest::newRow("virtual module's signals, 16000 samples") << Signal::ModuleSignals << 16000 << 0;
}

void TestMeasurementWindow::tableEqualsAPlainMeasurement()
{
    QFETCH(Signal, signal);
    QFETCH(int, samples);
    QFETCH(int, sampleTime);
    MeasureWindow w(signal, samples, sampleTime);
    QVERIFY(w.identified && w.captured && w.opened);
    // expectedRow() divides by a time derived from Takt_Zeit, so zero must be ruled out first.
    QVERIFY(w.capture().Takt_Zeit > 0);

    // Walks the shown channels in ascending order; row advances only for those, so it stays in
    // step with the table. A QCOMPARE in here returns from the lambda alone, which is why the test
    // asks currentTestFailed() between the calls.
    const auto compareRows = [&](int from, int to) {
        QStringList expected;
        QStringList actual;
        int row = 0;
        for (int k = 0; k < 8; ++k) {
            if (!w.shows(k))
                continue;
            const QStringList cells = expectedRow(w.capture(), k, w.nameOf(k), from, to, DefaultGlitchWidth);
            expected << cells.join(QLatin1Char('|'));
            // Only a row without edges spans its cells, whatever the row showed before.
            QCOMPARE(w.table->columnSpan(row, 1) > 1, cells.value(1) == QLatin1String("keine Flanke"));
            actual << withoutSpannedCells(w.rowTexts(row++)).join(QLatin1Char('|'));
        }
        // By now row is the number of shown channels, so a surplus row at the end of the table is
        // noticed too.
        QCOMPARE(w.table->rowCount(), row);
        QCOMPARE(actual, expected);
    };

    QVERIFY(w.rangeText().startsWith(QStringLiteral("Ganze Aufzeichnung")));
    compareRows(0, samples - 1);
    if (QTest::currentTestFailed())
        return;

    // A hidden channel leaves the table.
    w.ui.click(QStringLiteral("Kanal(1)"));
    QVERIFY(w.settle());
    compareRows(0, samples - 1);
    if (QTest::currentTestFailed())
        return;

    // Both markers placed by clicks: the table measures between them.
    const double width = w.traceArea->userWidth();
    // The right button places one marker and the left button the other. The text is checked in
    // between, while just one exists.
    w.ui.pressAt(QStringLiteral("Samplebox"), Qt::RightButton, width * 0.62, 12);
    QVERIFY(w.rangeText().startsWith(QStringLiteral("Ganze Aufzeichnung")));  // one marker is not a range
    w.ui.pressAt(QStringLiteral("Samplebox"), Qt::LeftButton, width * 0.21, 12);
    QVERIFY(w.settle());
    const int m1 = w.view().Marker1_Pos;
    const int m2 = w.view().Marker2_Pos;
    // Position 0 stands for a marker that isn't set, so both clicks must have given something
    // else.
    QVERIFY(m1 != 0 && m2 != 0);
    QVERIFY2(w.rangeText().startsWith(QStringLiteral("Zwischen Marker 1 und Marker 2")), qPrintable(w.rangeText()));
    // Either marker may be the earlier one, and expectedRow() needs its range in ascending order.
    compareRows(std::min(m1, m2), std::max(m1, m2));
}

void TestMeasurementWindow::histogramBarLeadsToItsPulses_data()
{
    QTest::addColumn<Signal>("signal");
    QTest::addColumn<int>("samples");
    QTest::addColumn<int>("channel");
    QTest::addColumn<PulseKind>("kind");
    QTest::newRow("high widths of the virtual module's channel 0, 8000")
        << Signal::ModuleSignals << 8000 << 0 << PulseKind::High;
    QTest::newRow("low widths of the virtual module's channel 1, 8000")
        << Signal::ModuleSignals << 8000 << 1 << PulseKind::Low;
    QTest::newRow("periods of the demo's channel 3, 4000") << Signal::Demo << 4000 << 3 << PulseKind::Period;
    QTest::newRow("low widths of a dipping channel 3, 32000") << Signal::Squares << 32000 << 3 << PulseKind::Low;
    QTest::newRow("periods of square channel 6, 16000") << Signal::Squares << 16000 << 6 << PulseKind::Period;
}

void TestMeasurementWindow::histogramBarLeadsToItsPulses()
{
    QFETCH(Signal, signal);
    QFETCH(int, samples);
    QFETCH(int, channel);
    QFETCH(PulseKind, kind);
    MeasureWindow w(signal, samples);
    QVERIFY(w.identified && w.captured && w.opened);
    auto* channels = w.measurements->findChild<QComboBox*>(QStringLiteral("B_Histogramm_Kanal"));
    auto* kinds = w.measurements->findChild<QComboBox*>(QStringLiteral("B_Histogramm_Art"));
    // Entries are looked up by the data stored with them, so neither their order nor their
    // captions matter.
    channels->setCurrentIndex(channels->findData(channel));
    kinds->setCurrentIndex(kinds->findData(int(kind)));
    const std::vector<HistogramBin>& bins = w.histogram->histogram().bins;
    QVERIFY(!bins.empty());
    const std::vector<PulseSpan> spans = referenceSpans(w.capture(), channel, kind);
    // The bars together must hold as many pulses as the samples do; the loop below then checks
    // single bars.
    QCOMPARE(w.histogram->histogram().pulseCount(), int(spans.size()));

    const int trigger = w.capture().Trigger_Pos;
    // Marker 1 goes on the first sample of the pulse and marker 2 on the one after its last, so
    // their distance is the width: a pulse from 8 to 10 gives 8, 11 and a "Takte" of 3. That box
    // is compared only when neither marker fell on the trigger.
    const auto expectMarkersOn = [&](const PulseSpan& pulse) {
        // The window's own rule: a marker asked onto the trigger is removed.
        QCOMPARE(int(w.view().Marker1_Pos), pulse.first == trigger ? 0 : pulse.first);
        QCOMPARE(int(w.view().Marker2_Pos), pulse.last + 1 == trigger ? 0 : pulse.last + 1);
        if (pulse.first != trigger && pulse.last + 1 != trigger)
            QCOMPARE(w.ui.box(QStringLiteral("Takte"))->text(), QString::number(pulse.width()));
    };

    // First, middle and last bar. With a single bar the three indexes are 0, and the same bar is
    // tested three times.
    for (const size_t bin : {size_t(0), bins.size() / 2, bins.size() - 1}) {
        const int lowest = bins[bin].lowest;
        const int highest = bins[bin].highest;
        std::vector<PulseSpan> inBin;
        // Both bounds belong to the bar. copy_if keeps the order of spans, so inBin[0] is the
        // earliest pulse and the steps below can follow the indexes.
        std::copy_if(spans.begin(), spans.end(), std::back_inserter(inBin),
                     [&](const PulseSpan& s) { return lowest <= s.width() && s.width() <= highest; });
        QCOMPARE(bins[bin].count(), int(inBin.size()));
        if (inBin.empty())
            continue;
        QTest::mouseClick(w.histogram, Qt::LeftButton, {}, w.histogram->barRect(int(bin)).center());
        QVERIFY(w.settle());
        expectMarkersOn(inBin.front());
        // The bar stays chosen though the markers changed the measured range.
        QCOMPARE(w.histogram->histogram().bins.size(), bins.size());

        // "N" steps on and goes round at the end, Shift+N steps back, the button steps on.
        const size_t steps = std::min<size_t>(inBin.size(), 4);
        // At most four steps. A bar of three pulses is visited at 1, 2 and 0, so the way round the
        // end is covered; with more than four pulses the steps end at index 4 without going round.
        for (size_t step = 1; step <= steps; ++step) {
            QTest::keyClick(w.histogram, Qt::Key_N);
            expectMarkersOn(inBin[step % inBin.size()]);
        }
        QTest::keyClick(w.histogram, Qt::Key_N, Qt::ShiftModifier);
        // One step back from where the loop ended: with three pulses steps is 3, so (3 + 3 - 1) %
        // 3 = 2. The button then leads on to 3 % 3 = 0.
        expectMarkersOn(inBin[(steps + inBin.size() - 1) % inBin.size()]);
        QTest::mouseClick(w.measurements->findChild<QPushButton*>(QStringLiteral("B_Naechster_Puls")), Qt::LeftButton);
        expectMarkersOn(inBin[steps % inBin.size()]);
        if (QTest::currentTestFailed())
            return;
    }
}

void TestMeasurementWindow::glitchMarksLieOverTheirSamples_data()
{
    QTest::addColumn<int>("samples");
    QTest::addColumn<bool>("zoomedIn");
    QTest::addColumn<int>("hidden");  // a channel hidden, −1 for none
    // The two loops make four rows; the fifth, with a hidden channel, is added separately below.
    for (const int samples : {4000, 32000}) {
        for (const bool zoomedIn : {false, true}) {
            QTest::addRow("%d samples, %s", samples, zoomedIn ? "largest zoom" : "zoom 1") << samples << zoomedIn << -1;
        }
    }
    QTest::newRow("32000 samples, zoom 1, channel 3 hidden") << 32000 << false << 3;
}

void TestMeasurementWindow::glitchMarksLieOverTheirSamples()
{
    QFETCH(int, samples);
    QFETCH(bool, zoomedIn);
    QFETCH(int, hidden);
    MeasureWindow w(Signal::SparseGlitches, samples);
    QVERIFY(w.identified && w.captured && w.opened);
    // Has to come before the reference glitches are collected, as these depend on which channels
    // are shown.
    if (hidden >= 0) {
        w.ui.click(QStringLiteral("Kanal(%1)").arg(hidden));
        QVERIFY(w.settle());
    }
    const std::vector<ReferenceGlitch> glitches = referenceGlitches(w, DefaultGlitchWidth);
    QVERIFY(!glitches.empty());
    if (zoomedIn) {
        zoomAllTheWayIn(w);
        QVERIFY(w.view().Zoom > 1);
        // The cast keeps the index intact, since the longest capture here has 32000 samples and
        // int16_t reaches 32767.
        w.view().Anzeige_Pos = int16_t(glitches.front().first);
        w.ui.click(QStringLiteral("B_Zoom0"));
        w.ui.click(QStringLiteral("B_Zoom1"));  // redrawn around the first glitch
    }
    // The picture to compare with. It must be taken after zooming and before the marks are
    // switched on, so that the marks are the only difference.
    const QImage unmarked = w.traceArea->picture();
    QVERIFY(!w.ui.action(QStringLiteral("Glitches_Markieren"))->isChecked());

    w.ui.trigger(QStringLiteral("Glitches_Markieren"));
    QVERIFY(w.settle());
    const QImage marked = w.traceArea->picture();
    const SurfaceScale scale = w.traceArea->pixelScale();
    const TraceMapping mapping = TraceMapping::of(w.capture(), w.view());
    std::array<std::vector<std::pair<int, int>>, 8> spans;  // columns each channel's glitches cover
    int visible = 0;
    for (const ReferenceGlitch& g : glitches) {
        const int left = int(scale.columnOf(mapping.xOf(g.first)));
        // The columns run up to the one before the next sample's, but at least one is kept:
        // columns 40 and 48 give 40 to 47, while at a small zoom 40 and 40 still give 40.
        const int right = std::max(left, int(scale.columnOf(mapping.xOf(g.last + 1))) - 1);
        spans[g.channel].push_back({left, right});
        if (left < 0 || left >= marked.width())
            continue;
        ++visible;
        // Every glitch in the window shows at the column of its first sample, in its channel's gap.
        const auto [top, bottom] = gapRows(g.channel, *w.traceArea);
        // Counts over the full height of the gap, as only the presence of a mark is asked for, not
        // which rows it takes.
        int magentaRows = 0;
        for (int y = top; y <= bottom; ++y)
            magentaRows += marked.pixel(left, y) == Magenta ? 1 : 0;
        QVERIFY2(magentaRows > 0,
                 qPrintable(
                     QStringLiteral("no mark over the glitch of channel %1 at sample %2").arg(g.channel).arg(g.first)));
    }
    // Glitches outside the picture are passed over above, so without this the loop could succeed
    // having checked nothing.
    QVERIFY(visible > 0);

    // Nothing else changed: outside the gaps and the marks' columns the pictures are equal.
    for (int y = 0; y < marked.height(); ++y) {
        // Stays -1 on rows that belong to no gap, such as those of the signal lines themselves; a
        // change there fails the test.
        int channelOfGap = -1;
        for (int k = 0; k < 8; ++k) {
            const auto [top, bottom] = gapRows(k, *w.traceArea);
            if (top <= y && y <= bottom)
                channelOfGap = k;
        }
        for (int x = 0; x < marked.width(); ++x) {
            if (marked.pixel(x, y) == unmarked.pixel(x, y))
                continue;
            QVERIFY2(channelOfGap >= 0 && marked.pixel(x, y) == Magenta,
                     qPrintable(QStringLiteral("pixel (%1, %2) changed outside the marks").arg(x).arg(y)));
            // The mark covered background only, and lies over a glitch of that channel.
            QVERIFY(unmarked.pixel(x, y) == qRgb(0, 0, 0));
            // The index is valid only because the check above has already returned for a
            // channelOfGap of -1.
            const auto& covered = spans[channelOfGap];
            QVERIFY2(
                std::any_of(covered.begin(), covered.end(),
                            [x](const std::pair<int, int>& s) { return s.first <= x && x <= s.second; }),
                qPrintable(QStringLiteral("mark at column %1 over no glitch of channel %2").arg(x).arg(channelOfGap)));
        }
    }

    // Off again: exactly the picture as before.
    w.ui.trigger(QStringLiteral("Glitches_Markieren"));
    QVERIFY(w.settle());
    QVERIFY(w.traceArea->picture() == unmarked);
}

void TestMeasurementWindow::glitchKeysStepThroughTheGlitches()
{
    MeasureWindow w(Signal::SparseGlitches, 32000);
    QVERIFY(w.identified && w.captured && w.opened);
    zoomAllTheWayIn(w);
    const int start = w.view().Anzeige_Pos;

    // While marking is off, G does nothing.
    w.press(Qt::Key_G);
    QCOMPARE(int(w.view().Anzeige_Pos), start);

    w.ui.trigger(QStringLiteral("Glitches_Markieren"));
    // A set, because the keys step by position in time: channels 0 and 3 both have a glitch at the
    // same sample, which is one step and not two. It also sorts across channels, which
    // referenceGlitches() doesn't.
    std::set<int> firsts;
    for (const ReferenceGlitch& g : referenceGlitches(w, DefaultGlitchWidth))
        firsts.insert(g.first);
    // Works on a copy of the view state, leaving the real view alone. The expected position is
    // what updateViewWindow() makes of first, including an adjustment it may apply.
    const auto centreFor = [&](int first) {
        ViewState v = w.view();
        v.Anzeige_Pos = int16_t(first);
        updateViewWindow(w.capture(), v);
        return int(v.Anzeige_Pos);
    };
    // upper_bound() leaves out a glitch exactly at start, so the list begins with the first one
    // truly later.
    const std::vector<int> after(firsts.upper_bound(start), firsts.end());
    QVERIFY(after.size() >= 2);
    for (const int first : after) {
        w.press(Qt::Key_G);
        QCOMPARE(int(w.view().Anzeige_Pos), centreFor(first));
        // The glitch is in the window, and marked.
        const TraceMapping mapping = TraceMapping::of(w.capture(), w.view());
        QVERIFY(mapping.W <= first && first < mapping.W + mapping.b);
    }
    w.press(Qt::Key_G);  // none left: the view stays
    QCOMPARE(int(w.view().Anzeige_Pos), centreFor(after.back()));
    // The view is on the last glitch now, so going back begins with the one before it. The walk
    // ends at the very first glitch, passing those that lay before start as well.
    for (auto back = std::next(firsts.rbegin()); back != firsts.rend(); ++back) {
        w.press(Qt::Key_G, Qt::ShiftModifier);
        QCOMPARE(int(w.view().Anzeige_Pos), centreFor(*back));
    }
}

void TestMeasurementWindow::glitchWidthChangesTheCount()
{
    MeasureWindow w(Signal::SparseGlitches, 8000);
    QVERIFY(w.identified && w.captured && w.opened);
    auto* width = w.measurements->findChild<QSpinBox*>(QStringLiteral("B_Glitch_Breite"));
    auto* count = w.measurements->findChild<QLabel*>(QStringLiteral("L_Glitches"));
    QCOMPARE(width->value(), DefaultGlitchWidth);
    // The widths take in different pulses: 2 counts single samples only, 3 adds channel 7's pulse
    // of two samples, and 160 also reaches channel 5, whose halves last 150.
    for (const int samples : {2, 3, 160}) {
        // With the old number selected, the digits typed next replace it instead of being added to
        // it.
        width->selectAll();
        QTest::keyClicks(width, QString::number(samples));
        QCOMPARE(width->value(), samples);
        // The trailing space makes the number end there; otherwise an expected 4 would also accept
        // a label starting with 42.
        QVERIFY2(count->text().startsWith(QString::number(referenceGlitches(w, samples).size()) + QLatin1Char(' ')),
                 qPrintable(count->text()));
    }
}

QTEST_MAIN(TestMeasurementWindow)
#include "tst_measurementwindow.moc"
