#include "TestCaptures.h"
#include "view/TraceColumns.h"
#include "view/TraceMapping.h"
#include "view/TracePixels.h"
#include "view/TraceSegments.h"
#include "view/ViewWindow.h"

#include <QTest>

#include <algorithm>
#include <vector>

using Bytes = std::vector<uint8_t>;
Q_DECLARE_METATYPE(Bytes)
Q_DECLARE_METATYPE(TestView)

namespace {

constexpr ChannelSelection AllChannels{true, true, true, true, true, true, true, true};
constexpr uint32_t Black = 0xFF000000;
constexpr uint32_t Grey = 0xFF808080;

/// A picture as a surface of `scale` holds it, row by row, without widgets.
struct Picture {
    Picture(const SurfaceScale& s, uint32_t background)
        : scale(s)
        , pixels(size_t(s.pixelWidth) * size_t(s.pixelHeight), background)
    {
    }

    /// Draws lines as the surface does: from pixel to pixel, both ends
    /// included, clipped at the edges, a later line over an earlier one.
    void drawLines(const std::vector<TraceSegment>& segments)
    {
        for (const TraceSegment& s : segments) {
            const int left = clampedColumn(std::min(s.x1, s.x2));
            const int right = clampedColumn(std::max(s.x1, s.x2));
            const int top = int(scale.rowOf(std::min(s.y1, s.y2)));
            const int bottom = int(scale.rowOf(std::max(s.y1, s.y2)));
            for (int r = std::max(top, 0); r <= std::min(bottom, scale.pixelHeight - 1); ++r)
                for (int c = std::max(left, 0); c <= std::min(right, scale.pixelWidth - 1); ++c)
                    pixels[size_t(r) * size_t(scale.pixelWidth) + size_t(c)] = 0xFF000000u | uint32_t(s.colour);
        }
    }

    /// Copies runs as the surface does.
    void writeRuns(const PixelRuns& runs)
    {
        for (const PixelRun& run : runs.runs)
            for (int r = std::max(run.top, 0); r <= std::min(run.bottom, scale.pixelHeight - 1); ++r)
                for (int c = std::max(run.left, 0); c < std::min(run.left + run.length, scale.pixelWidth); ++c)
                    pixels[size_t(r) * size_t(scale.pixelWidth) + size_t(c)]
                        = runs.pixels[run.offset + size_t(c - run.left)];
    }

    /// "row r column c" of the first pixel where two pictures differ.
    QString firstDifference(const Picture& other) const
    {
        const auto [mine, theirs] = std::mismatch(pixels.begin(), pixels.end(), other.pixels.begin());
        if (mine == pixels.end())
            return {};
        const auto index = size_t(mine - pixels.begin());
        return QStringLiteral("row %1 column %2: %3 instead of %4")
            .arg(index / size_t(scale.pixelWidth))
            .arg(index % size_t(scale.pixelWidth))
            .arg(*mine, 8, 16)
            .arg(*theirs, 8, 16);
    }

    int clampedColumn(int x) const { return int(std::clamp(scale.columnOf(x), -1.0, double(scale.pixelWidth))); }

    SurfaceScale scale;
    std::vector<uint32_t> pixels;
};

/// A capture of `bytes` from buffer index 0, b samples wide at zoom 1, with
/// the window starting at sample 0 (W = 0).
ViewedCapture smallCapture(Bytes bytes, int b)
{
    ViewedCapture state;
    state.capture.Sample_Anzahl = int16_t(b);
    state.view.Zoom = 1;
    state.view.Anzeige_Pos = int16_t(b / 2 - 1);
    state.capture.Sample_Daten = std::move(bytes);
    return state;
}

}  // namespace

/// The column summary of the traces and the pixel rows made from it, which
/// the window draws in place of the per-sample lines.
class TestTraceColumns : public QObject {
    Q_OBJECT

private slots:
    void summaryOfSmallRanges_data()
    {
        QTest::addColumn<Bytes>("bytes");
        QTest::addColumn<int>("b");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<int>("firstColumn");
        QTest::addColumn<Bytes>("lastSample");
        QTest::addColumn<Bytes>("edges");

        // b = 12 on 3 columns: x 0..4 lie in column 0, 5..8 in column 1, 9..12 in column 2.
        const Bytes pulse{0, 0, 0, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0};
        QTest::newRow("several samples a column: the last one's byte and the channels changing inside")
            << pulse << 12 << 3 << 0 << 11 << 0 << Bytes{0, 1, 0} << Bytes{0, 1, 1};
        QTest::newRow("the first sample of a range draws no edge, its line reaches the next column")
            << pulse << 12 << 3 << 5 << 8 << 1 << Bytes{1, 1} << Bytes{0, 0};
        QTest::newRow("an edge and a change back in one column")
            << Bytes{0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0} << 12 << 3 << 0 << 11 << 0 << Bytes{0, 0, 0}
            << Bytes{0, 1, 0};
        // b = 2 on 9 columns: sample 0 covers columns 0..3, sample 1 columns 3..6.
        QTest::newRow("a sample wider than a column fills every column its line reaches")
            << Bytes{0, 3} << 2 << 9 << 0 << 1 << 0 << Bytes{0, 0, 0, 3, 3, 3, 3} << Bytes{0, 0, 0, 3, 0, 0, 0};
        QTest::newRow("samples outside the buffer are low")
            << Bytes{0xFF, 0xFF} << 12 << 3 << 0 << 11 << 0 << Bytes{0, 0, 0} << Bytes{0xFF, 0, 0};
        QTest::newRow("samples left of the area are cut off at column 0")
            << pulse << 12 << 3 << -8 << 6 << 0 << Bytes{0, 1} << Bytes{0, 1};
        QTest::newRow("a range ending before it starts covers nothing")
            << pulse << 12 << 3 << 6 << 5 << 0 << Bytes{} << Bytes{};
    }
    void summaryOfSmallRanges()
    {
        QFETCH(Bytes, bytes);
        QFETCH(int, b);
        QFETCH(int, columns);
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(int, firstColumn);
        QFETCH(Bytes, lastSample);
        QFETCH(Bytes, edges);
        const ViewedCapture state = smallCapture(bytes, b);

        const TraceColumns summary
            = traceColumns(state.capture, state.view, first, last, SurfaceScale{double(b + 1), 25, columns, 25});

        QCOMPARE(summary.lastSample, lastSample);
        QCOMPARE(summary.edges, edges);
        if (!lastSample.empty())
            QCOMPARE(summary.firstColumn, firstColumn);
    }

    void pixelsOfAColumnWithAndWithoutAnEdge()
    {
        // One column of 50 rows, two rows a unit of y: channel 0 is high at
        // row 44 and low at 46, channel 1 high at 38 and low at 40. Channel 0
        // ends high without an edge: its high pixel only. Channel 1 ends low
        // with an edge: its whole span white.
        TraceColumns summary;
        summary.lastSample = {0x01};
        summary.edges = {0x02};
        ChannelSelection shown{};
        shown[0] = shown[1] = true;

        const SurfaceScale scale{1, 25, 1, 50};
        Picture picture(scale, Grey);
        picture.writeRuns(tracePixels(summary, shown, scale, std::nullopt));

        std::vector<uint32_t> expected(50, Grey);
        expected[38] = expected[39] = expected[40] = 0xFFFFFFFF;
        expected[44] = 0xFFFFFF00;
        QCOMPARE(picture.pixels, expected);
    }

    /// The summary's pixels against the per-sample lines, over the view's
    /// range of captures, zooms, positions, hidden channels and repaints.
    void pixelsEqualTheLiteralLines_data()
    {
        QTest::addColumn<TestView>("view");
        QTest::addColumn<int>("marker");  ///< 0: the whole window; else the strip around this marker

        ChannelSelection someHidden = AllChannels;
        someHidden[0] = someHidden[3] = someHidden[7] = false;
        for (const TestView& view : viewGrid({4000, 32000}, {AllChannels, someHidden})) {
            for (int marker : {0, 1, view.centre + 7, view.samples + 1}) {
                const QString range = marker ? QStringLiteral("strip at %1").arg(marker) : QStringLiteral("window");
                QTest::addRow("%s, %s", qPrintable(view.name()), qPrintable(range)) << view << marker;
            }
        }
    }
    void pixelsEqualTheLiteralLines()
    {
        QFETCH(TestView, view);
        QFETCH(int, marker);
        ViewedCapture state = view.viewed();
        const ChannelSelection& shown = view.shown;
        const DrawRange window = updateViewWindow(state.capture, state.view);
        const DrawRange range = marker ? DrawRange{marker - 20, marker + 20} : window;
        const int width = TraceMapping::of(state.capture, state.view).width();

        const auto literal = traceSegments(state.capture, state.view, shown, range.X_Anfang, range.X_Ende);
        for (const SurfaceScale scale :
             {SurfaceScale{double(width), 25, 769, 401}, SurfaceScale{double(width), 25, 200, 25},
              SurfaceScale{double(width), 25, 4001, 60}}) {
            const TraceColumns summary = traceColumns(state.capture, state.view, range.X_Anfang, range.X_Ende, scale);
            // On a cleared surface, and over a picture whose every pixel the
            // drawing must either paint as the lines do or leave alone.
            for (const auto& [background, blank] :
                 {std::pair{Black, std::optional(Black)}, std::pair{Grey, std::optional<uint32_t>()}}) {
                Picture expected(scale, background);
                expected.drawLines(literal);
                Picture actual(scale, background);
                actual.writeRuns(tracePixels(summary, shown, scale, blank));
                const QString difference = actual.firstDifference(expected);
                QVERIFY2(difference.isEmpty(), qPrintable(QStringLiteral("%1 x %2 pixels, %3: %4")
                                                              .arg(scale.pixelWidth)
                                                              .arg(scale.pixelHeight)
                                                              .arg(blank ? "cleared" : "over a picture")
                                                              .arg(difference)));
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestTraceColumns)
#include "tst_tracecolumns.moc"
