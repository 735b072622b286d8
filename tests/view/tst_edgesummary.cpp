// The edge summary of long captures: the same columns and pixels as reading
// every sample, and the same changes for any range of samples; a long
// capture's repaint gives the columns of the full redraw.
#include "view/EdgeSummary.h"
#include "view/TraceColumns.h"
#include "view/TracePixels.h"
#include "view/TraceMapping.h"
#include "view/ViewWindow.h"

#include <QRandomGenerator>
#include <QTest>

namespace {

enum class Signal { RandomBytes, SlowCounter, OneGlitch, BlockEndGlitch, QuietChannels, Constant };

constexpr ChannelSelection AllChannels{true, true, true, true, true, true, true, true};

/// `count` samples of the signal from buffer index `offset` on; the buffer
/// ends `missing` samples before the capture does.
Capture captureOf(Signal signal, int count, int offset, int missing)
{
    Capture capture;
    capture.Sample_Anzahl = count;
    capture.Puffer_Groesse = count;
    capture.Daten_Offset = offset;
    capture.Flag_Daten = true;
    capture.Sample_Daten.assign(static_cast<size_t>(offset + count - missing), 0x5a);
    QRandomGenerator random(17);
    for (size_t i = 0; i < capture.Sample_Daten.size(); ++i) {
        uint8_t& byte = capture.Sample_Daten[i];
        switch (signal) {
        case Signal::RandomBytes:
            byte = static_cast<uint8_t>(random.bounded(256));
            break;
        case Signal::SlowCounter:
            byte = static_cast<uint8_t>(i / 777);
            break;
        case Signal::OneGlitch:
            byte = i == size_t(offset) + 54'321 ? 0x10 : 0;
            break;
        case Signal::BlockEndGlitch:
            // One sample high on the last sample of a block of the summary.
            byte = i == size_t(offset) + 65'535 ? 0x80 : 0;
            break;
        case Signal::QuietChannels:
            // Channels 0 to 3 random, 4 to 7 steady (two high, two low).
            byte = static_cast<uint8_t>(random.bounded(16) | 0x50);
            break;
        case Signal::Constant:
            break;
        }
    }
    return capture;
}

/// The OR of the edges of samples from … to − 1, one sample at a time.
uint8_t changesOneByOne(const Capture& capture, long long from, long long to)
{
    uint8_t changed = 0;
    for (long long i = from; i < to; ++i)
        changed |= capture.shownSample(i) ^ capture.shownSample(i - 1);
    return changed;
}

}  // namespace

Q_DECLARE_METATYPE(Signal)

class TestEdgeSummary : public QObject {
    Q_OBJECT
private slots:
    void columnsAreTheSame_data();
    void columnsAreTheSame();
    void rangesGiveTheirChanges_data();
    void rangesGiveTheirChanges();
    void repaintsAreWholeColumns_data();
    void repaintsAreWholeColumns();
    void belongsToItsCapture();
};

void TestEdgeSummary::columnsAreTheSame_data()
{
    QTest::addColumn<Signal>("signal");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("missing");
    QTest::addColumn<int>("zoom");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<int>("centre");
    const struct {
        const char* name;
        Signal signal;
    } signals_[] = {{"random", Signal::RandomBytes},       {"counter", Signal::SlowCounter},
                    {"one glitch", Signal::OneGlitch},     {"glitch at a block's end", Signal::BlockEndGlitch},
                    {"quiet channels", Signal::QuietChannels}, {"constant", Signal::Constant}};
    for (const auto& s : signals_) {
        for (int zoom : {1, 2, 16, 512}) {
            for (int pixels : {870, 333}) {
                QTest::addRow("%s, zoom %d, %d columns", s.name, zoom, pixels)
                    << s.signal << 200'000 << 0 << 0 << zoom << pixels << 123'457;
            }
        }
        QTest::addRow("%s, an offset and samples missing at the end", s.name)
            << s.signal << 200'000 << 37 << 1000 << 1 << 870 << 123'457;
        // Lengths around a block's end and around a power of two of blocks
        // (the table's rows), scrolled to either end and between.
        for (int count : {65'537, 131'071, 131'072, 131'073, 131'104, 131'105}) {
            for (int centre : {0, count / 3, count}) {
                QTest::addRow("%s, %d samples, zoom 2 centred at %d", s.name, count, centre)
                    << s.signal << count << 0 << 0 << 2 << 870 << centre;
            }
            QTest::addRow("%s, %d samples, zoom 1", s.name, count) << s.signal << count << 0 << 0 << 1 << 611 << 0;
        }
    }
}

void TestEdgeSummary::columnsAreTheSame()
{
    QFETCH(Signal, signal);
    QFETCH(int, count);
    QFETCH(int, offset);
    QFETCH(int, missing);
    QFETCH(int, zoom);
    QFETCH(int, pixels);
    QFETCH(int, centre);
    const Capture capture = captureOf(signal, count, offset, missing);
    const EdgeSummary summary(capture);
    ViewState view;
    view.Zoom = zoom;
    view.Anzeige_Pos = centre;
    const DrawRange window = updateViewWindow(capture, view);
    SurfaceScale scale;
    scale.userWidth = TraceMapping::of(capture, view).width();
    scale.userHeight = TraceMapping::Height;
    scale.pixelWidth = pixels;
    scale.pixelHeight = 401;
    // The whole window, and the stretch a moved marker repaints, also beyond the ends.
    const DrawRange ranges[] = {window,
                                {window.X_Anfang + 100, window.X_Anfang + 140},
                                {window.X_Anfang - 20, window.X_Anfang + 20},
                                {window.X_Ende - 20, window.X_Ende + 20}};
    for (const DrawRange& range : ranges) {
        const TraceColumns read = traceColumns(capture, view, range.X_Anfang, range.X_Ende, scale);
        const TraceColumns summarised = traceColumns(capture, view, range.X_Anfang, range.X_Ende, scale, &summary);
        QCOMPARE(summarised.firstColumn, read.firstColumn);
        QCOMPARE(summarised.lastSample, read.lastSample);
        QCOMPARE(summarised.edges, read.edges);
        // And so the pixels, on a blank surface and on a drawn one.
        for (const std::optional<uint32_t> blank : {std::optional<uint32_t>(0xFF000000u), std::optional<uint32_t>()}) {
            const PixelRuns fromSamples = tracePixels(read, AllChannels, scale, blank);
            const PixelRuns fromSummary = tracePixels(summarised, AllChannels, scale, blank);
            QCOMPARE(fromSummary.runs, fromSamples.runs);
            QCOMPARE(fromSummary.pixels, fromSamples.pixels);
        }
    }
}

void TestEdgeSummary::rangesGiveTheirChanges_data()
{
    QTest::addColumn<Signal>("signal");
    QTest::newRow("random") << Signal::RandomBytes;
    QTest::newRow("counter") << Signal::SlowCounter;
    QTest::newRow("one glitch") << Signal::OneGlitch;
    QTest::newRow("glitch at a block's end") << Signal::BlockEndGlitch;
    QTest::newRow("quiet channels") << Signal::QuietChannels;
}

void TestEdgeSummary::rangesGiveTheirChanges()
{
    QFETCH(Signal, signal);
    const Capture capture = captureOf(signal, 100'000, 5, 300);
    const EdgeSummary summary(capture);
    QRandomGenerator random(4);
    for (int n = 0; n < 2000; ++n) {
        const long long from = random.bounded(-50, 100'050);
        const long long to = from + random.bounded(0, n % 2 ? 100 : 100'000);
        QCOMPARE(summary.changesWithin(capture, from, to), changesOneByOne(capture, from, to));
    }
    // Ranges of 2^k blocks and one sample more or less, where the table's
    // rows change, from random places.
    for (long long blocks = 1; blocks * EdgeSummary::blockSize < 100'000; blocks *= 2) {
        for (int more : {-1, 0, 1, EdgeSummary::blockSize - 1, EdgeSummary::blockSize + 1}) {
            const long long from = random.bounded(-50, 50'000);
            const long long to = from + blocks * EdgeSummary::blockSize + more;
            QCOMPARE(summary.changesWithin(capture, from, to), changesOneByOne(capture, from, to));
        }
    }
    // Neighbouring ranges, as a redraw's columns lie, of widths around a block
    // and far longer, with empty ones among them.
    for (int width : {1, 31, 32, 33, 64, 65, 97, 1000, 33'333}) {
        std::vector<long long> bounds{random.bounded(-40, 40)};
        while (bounds.back() < 100'040)
            bounds.push_back(bounds.back() + random.bounded(width / 2, width + 1));
        bounds.insert(bounds.begin() + 3, bounds[2]);
        std::vector<uint8_t> changes(bounds.size() - 1);
        summary.changesBetween(capture, bounds, changes.data());
        for (size_t i = 0; i < changes.size(); ++i)
            QCOMPARE(changes[i], changesOneByOne(capture, bounds[i], bounds[i + 1]));
    }
    // Around the glitch: its two edges, and nothing just beside them.
    QCOMPARE(summary.changesWithin(capture, 0, 54'321), changesOneByOne(capture, 0, 54'321));
    QCOMPARE(summary.changesWithin(capture, 54'322, 54'323), changesOneByOne(capture, 54'322, 54'323));
}

void TestEdgeSummary::repaintsAreWholeColumns_data()
{
    QTest::addColumn<Signal>("signal");
    QTest::addColumn<int>("zoom");
    QTest::newRow("random, zoom 1") << Signal::RandomBytes << 1;
    QTest::newRow("one glitch, zoom 1") << Signal::OneGlitch << 1;
    QTest::newRow("counter, zoom 4") << Signal::SlowCounter << 4;
    QTest::newRow("random, zoom 2048: columns of a few samples") << Signal::RandomBytes << 2048;
}

void TestEdgeSummary::repaintsAreWholeColumns()
{
    QFETCH(Signal, signal);
    QFETCH(int, zoom);
    // Longer than 16 bits count: a repaint covers whole columns.
    const Capture capture = captureOf(signal, 100'000, 0, 0);
    const EdgeSummary summary(capture);
    ViewState view;
    view.Zoom = zoom;
    view.Anzeige_Pos = 54'000;
    const DrawRange window = updateViewWindow(capture, view);
    SurfaceScale scale;
    scale.userWidth = TraceMapping::of(capture, view).width();
    scale.userHeight = TraceMapping::Height;
    scale.pixelWidth = 769;
    scale.pixelHeight = 200;
    const TraceColumns full = shownColumns(capture, view, window.X_Anfang, window.X_Ende, scale, &summary);
    QRandomGenerator random(9);
    for (int n = 0; n < 300; ++n) {
        // A marker's repaint: 20 samples either side, also past the window's ends.
        const int marker = window.X_Anfang + random.bounded(-30, window.X_Ende - window.X_Anfang + 30);
        const TraceColumns repaint = shownColumns(capture, view, marker - 20, marker + 20, scale, &summary);
        QVERIFY(repaint.columnCount() > 0 || marker + 20 < window.X_Anfang || marker - 20 > window.X_Ende);
        for (int c = 0; c < repaint.columnCount(); ++c) {
            const size_t inFull = size_t(repaint.firstColumn + c - full.firstColumn);
            QVERIFY(inFull < full.lastSample.size());
            QCOMPARE(repaint.lastSample[size_t(c)], full.lastSample[inFull]);
            QCOMPARE(repaint.edges[size_t(c)], full.edges[inFull]);
        }
    }
}

void TestEdgeSummary::belongsToItsCapture()
{
    Capture capture = captureOf(Signal::SlowCounter, 50'000, 0, 0);
    const EdgeSummary summary(capture);
    QVERIFY(summary.summarises(capture));
    Capture copy = capture;
    QVERIFY(!summary.summarises(copy));
    capture.Daten_Offset = 1;
    QVERIFY(!summary.summarises(capture));
}

QTEST_GUILESS_MAIN(TestEdgeSummary)
#include "tst_edgesummary.moc"
