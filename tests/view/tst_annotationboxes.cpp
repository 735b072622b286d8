// The boxes of decoded words on the trace area, worked out without widgets:
// their labels in each radix, where they lie against the traces' columns and
// rows, the labels of narrow and cut boxes, hits and the range drawn.
#include "view/AnnotationBoxes.h"

#include "view/TraceMapping.h"

#include <QTest>

// `addColumn` and `QFETCH` pass these types through QVariant; the macro has to stand at global
// scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(DecodedWord)
Q_DECLARE_METATYPE(WordRadix)

namespace {

// `last` is inclusive: `word(1990, 1990, v)` is one sample long. Errors and the MISO value keep
// their defaults.
DecodedWord word(int first, int last, uint16_t value, int bits = 8)
{
    DecodedWord w;
    w.first = first;
    w.last = last;
    w.value = value;
    w.bits = bits;
    return w;
}

DecodedWord i2c(I2cEvent event, uint16_t value = 0, bool read = false)
{
    DecodedWord w = word(10, 20, value);
    w.event = event;
    w.read = read;
    return w;
}

/// A 4000-sample capture seen at `zoom`, centred on `centre`.
struct Shown {
    Capture capture;
    ViewState view;
    SurfaceScale scale;
    TraceMapping mapping;
};

// The order counts: the mapping is worked out from the capture and view fields set before it, and
// the scale takes its user width from the mapping.
Shown shown(int zoom, int centre, int pixelWidth = 881)
{
    Shown s;
    s.capture.Sample_Anzahl = 4000;
    s.capture.Flag_Daten = true;
    s.view.Zoom = int16_t(zoom);
    s.view.Anzeige_Pos = int16_t(centre);
    s.mapping = TraceMapping::of(s.capture, s.view);
    s.scale = {double(s.mapping.width()), double(TraceMapping::Height), pixelWidth, 401};
    return s;
}

/// Every label as wide as six pixels a character.
int sixEach(const QString& label)
{
    // Widths are thus known without a font: "$41" asks for 18 pixels, which decides whether a
    // narrow or cut box keeps its label.
    return 6 * int(label.size());
}

std::vector<AnnotationBox> boxesOf(const Shown& s, const std::vector<DecodedWord>& words, const BusOptions& options,
                                   std::span<const WordHit> hits = {}, int from = 0, int to = 3999)
{
    // `from` and `to` are the samples to draw, both included; by default they span the whole
    // capture, so only the view cuts boxes.
    return annotationBoxes({words, options, hits, WordRadix::Hex}, s.capture, s.view, from, to, s.scale, sixEach);
}

// The channel plays no part where this is used: those tests check columns, labels, colours and the
// number of boxes, one per visible word.
const BusOptions uartOn3 = UartOptions{};

}  // namespace

class TestAnnotationBoxes : public QObject {
    Q_OBJECT
private slots:
    void labelOfAWord_data();
    void labelOfAWord();
    void boxLiesInTheColumnsOfItsSamples_data();
    void boxLiesInTheColumnsOfItsSamples();
    void boxLiesBetweenTheTracesOfItsChannel_data();
    void boxLiesBetweenTheTracesOfItsChannel();
    void wordsBackToBackKeepTheirOwnColumns();
    void narrowBoxShowsNoLabel();
    void wordCutByTheEdgeKeepsItsLabelOnTheVisiblePart();
    void hitsAndErrorsHaveTheirColours();
    void onlyTheColumnsOfTheRangeDrawnAreTouched();
    void pixelsFillEachBox();
};

void TestAnnotationBoxes::labelOfAWord_data()
{
    QTest::addColumn<DecodedWord>("word");
    QTest::addColumn<bool>("miso");
    QTest::addColumn<WordRadix>("radix");
    QTest::addColumn<QString>("label");
    QTest::newRow("hex") << word(0, 1, 0xA5) << false << WordRadix::Hex << "$A5";
    QTest::newRow("decimal") << word(0, 1, 0xA5) << false << WordRadix::Decimal << "165";
    QTest::newRow("binary, a digit per data bit") << word(0, 1, 0x05) << false << WordRadix::Binary << "00000101";
    // The digit count follows `bits`: 0x41 in seven bits has no leading zero, while 0x05 in eight
    // bits above gets five.
    QTest::newRow("binary of seven bits") << word(0, 1, 0x41, 7) << false << WordRadix::Binary << "1000001";
    QTest::newRow("nine bits in hex") << word(0, 1, 0x1A5, 9) << false << WordRadix::Hex << "$1A5";
    QTest::newRow("ASCII character") << word(0, 1, 'A') << false << WordRadix::Ascii << "A";
    QTest::newRow("ASCII of a control character: hex") << word(0, 1, 0x0D) << false << WordRadix::Ascii << "$0D";
    QTest::newRow("ASCII of a blank: hex") << word(0, 1, ' ') << false << WordRadix::Ascii << "$20";
    DecodedWord spi = word(0, 1, 0x11);
    // The lanes hold different values, so a label taken from the wrong one would read "$11".
    spi.misoValue = 0x3C;
    QTest::newRow("SPI MISO lane") << spi << true << WordRadix::Hex << "$3C";
    DecodedWord cut = word(0, 1, 0x03, 3);
    cut.errors = WordError::Incomplete;
    QTest::newRow("incomplete: no value") << cut << false << WordRadix::Hex << "?";
    DecodedWord framing = word(0, 1, 0x51);
    framing.errors = WordError::Framing;
    QTest::newRow("framing error keeps its value") << framing << false << WordRadix::Hex << "$51";
    QTest::newRow("I²C start") << i2c(I2cEvent::Start) << false << WordRadix::Hex << "S";
    QTest::newRow("I²C repeated start") << i2c(I2cEvent::RepeatedStart) << false << WordRadix::Hex << "Sr";
    QTest::newRow("I²C stop") << i2c(I2cEvent::Stop) << false << WordRadix::Hex << "P";
    QTest::newRow("I²C ACK") << i2c(I2cEvent::Ack) << false << WordRadix::Hex << "A";
    // Decimal here, unlike the events above, shows that an event's letter does not depend on the
    // radix.
    QTest::newRow("I²C NACK") << i2c(I2cEvent::Nack) << false << WordRadix::Decimal << "N";
    QTest::newRow("I²C address read") << i2c(I2cEvent::Address, 0x50, true) << false << WordRadix::Hex << "$50 R";
    QTest::newRow("I²C address write, decimal")
        << i2c(I2cEvent::Address, 0x50) << false << WordRadix::Decimal << "80 W";
    QTest::newRow("I²C data") << i2c(I2cEvent::Data, 0x42, true) << false << WordRadix::Hex << "$42";
}

void TestAnnotationBoxes::labelOfAWord()
{
    QFETCH(DecodedWord, word);
    QFETCH(bool, miso);
    QFETCH(WordRadix, radix);
    QFETCH(QString, label);
    QCOMPARE(wordLabel(word, miso, radix), label);
}

void TestAnnotationBoxes::boxLiesInTheColumnsOfItsSamples_data()
{
    QTest::addColumn<int>("zoom");
    QTest::addColumn<int>("centre");
    QTest::addColumn<int>("pixelWidth");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    for (int zoom : {1, 4, 64}) {
        for (int pixelWidth : {881, 1000}) {
            // Words of 1, 13 and 31 samples, all close enough to the centre 2000 to stay inside
            // the window at zoom 64, where it shows about 62 samples. At zoom 1 several samples
            // share a pixel.
            for (auto [first, last] : {std::pair{1990, 1990}, {1991, 2003}, {1995, 2025}}) {
                QTest::addRow("zoom %d, %d px, samples %d to %d", zoom, pixelWidth, first, last)
                    << zoom << 2000 << pixelWidth << first << last;
            }
        }
    }
}

void TestAnnotationBoxes::boxLiesInTheColumnsOfItsSamples()
{
    QFETCH(int, zoom);
    QFETCH(int, centre);
    QFETCH(int, pixelWidth);
    QFETCH(int, first);
    QFETCH(int, last);
    const Shown s = shown(zoom, centre, pixelWidth);
    const auto boxes = boxesOf(s, {word(first, last, 0x41)}, uartOn3);
    QCOMPARE(boxes.size(), size_t(1));
    // The level line of sample i covers the columns of x = i - W to x = i - W + 1.
    const auto column = [&](int sample) { return int(s.scale.columnOf(s.mapping.xOf(sample))); };
    QCOMPARE(boxes[0].left, column(first));
    // The right edge is checked as a range because a box may stop short of `column(last + 1)`,
    // where a following word begins. At zoom 64 and 881 pixels that leaves about 14 columns.
    QVERIFY2(boxes[0].right >= column(last) && boxes[0].right <= column(last + 1),
             qPrintable(QStringLiteral("right %1, last sample %2 to %3")
                            .arg(boxes[0].right)
                            .arg(column(last))
                            .arg(column(last + 1))));
    // Equal edges are allowed: both are inclusive, so a word narrower than a pixel still fills one
    // column.
    QVERIFY(boxes[0].left <= boxes[0].right);
}

void TestAnnotationBoxes::boxLiesBetweenTheTracesOfItsChannel_data()
{
    QTest::addColumn<BusOptions>("options");
    QTest::addColumn<QList<int>>("channels");
    SpiBusOptions spi;
    // An SPI word gives two boxes, MOSI first and MISO second, and the test compares the channels
    // in that order.
    QTest::newRow("SPI: MOSI and MISO") << BusOptions(spi) << QList<int>{1, 0};
    spi.miso = -1;
    QTest::newRow("SPI without MISO") << BusOptions(spi) << QList<int>{1};
    UartOptions uart;
    uart.rx = 7;
    QTest::newRow("UART on channel 7") << BusOptions(uart) << QList<int>{7};
    QTest::newRow("I²C: SDA") << BusOptions(I2cOptions{4, 5}) << QList<int>{5};
}

void TestAnnotationBoxes::boxLiesBetweenTheTracesOfItsChannel()
{
    QFETCH(BusOptions, options);
    QFETCH(QList<int>, channels);
    const Shown s = shown(1, 2000);
    const auto boxes = boxesOf(s, {word(100, 300, 0x41)}, options);
    QCOMPARE(int(boxes.size()), channels.size());
    for (int i = 0; i < channels.size(); ++i) {
        // Rows count downward and channel k - 1 lies below channel k, so the free strip runs from
        // k's low row to the next high row.
        const int k = channels[i];
        const int lowRow = int(s.scale.rowOf(TraceMapping::lowY(k)));
        // The high row of the channel below, or the area's bottom under channel 0.
        const int nextHighRow = k > 0 ? int(s.scale.rowOf(TraceMapping::highY(k - 1))) : s.scale.pixelHeight;
        // Strict comparisons keep the box off both trace lines. Under channel 0 the limit is 401,
        // so row 400 is the lowest allowed.
        QVERIFY2(boxes[i].top > lowRow && boxes[i].bottom < nextHighRow && boxes[i].top < boxes[i].bottom,
                 qPrintable(QStringLiteral("channel %1: rows %2 to %3 between %4 and %5")
                                .arg(k)
                                .arg(boxes[i].top)
                                .arg(boxes[i].bottom)
                                .arg(lowRow)
                                .arg(nextHighRow)));
    }
}

void TestAnnotationBoxes::wordsBackToBackKeepTheirOwnColumns()
{
    // At the largest zoom a sample spans many columns; two words that follow
    // without a gap must not share one.
    const Shown s = shown(64, 2000);
    // The level line of sample 1994 reaches the x where sample 1995 begins, so the first box must
    // give up that column to the second.
    const auto boxes = boxesOf(s, {word(1990, 1994, 1), word(1995, 1999, 2)}, uartOn3);
    QCOMPARE(boxes.size(), size_t(2));
    QVERIFY(boxes[0].right < boxes[1].left);
}

void TestAnnotationBoxes::narrowBoxShowsNoLabel()
{
    const Shown s = shown(1, 2000);
    // At zoom 1 nine samples take about 2 of the 881 columns, too few for the 18 pixels of "$41";
    // 201 samples take about 44. The narrow word loses its text but keeps its box.
    const auto boxes = boxesOf(s, {word(100, 108, 0x41), word(200, 400, 0x42)}, uartOn3);
    QCOMPARE(boxes.size(), size_t(2));
    QCOMPARE(boxes[0].label, QString());
    QCOMPARE(boxes[1].label, QStringLiteral("$42"));
}

void TestAnnotationBoxes::wordCutByTheEdgeKeepsItsLabelOnTheVisiblePart()
{
    // Zoom 64: 62 samples across; the window starts near sample 1970.
    const Shown s = shown(64, 2000);
    // W is the sample at x = 0, the left edge. Of the word from W - 30 to W + 20, 21 samples are
    // visible, about 300 columns, so the label still fits.
    const int W = s.mapping.W;
    const auto wide = boxesOf(s, {word(W - 30, W + 20, 0x41)}, uartOn3);
    QCOMPARE(wide.size(), size_t(1));
    QCOMPARE(wide[0].left, 0);
    QCOMPARE(wide[0].label, QStringLiteral("$41"));
    // Only a sliver shows: the box without a label.
    const auto sliver = boxesOf(s, {word(W - 30, W, 0x41)}, uartOn3);
    // Only sample W is visible, about 14 columns, less than the label's 18 pixels. The word ending
    // at W - 2 further down stops at x = -1 and so misses the window altogether.
    QCOMPARE(sliver.size(), size_t(1));
    QCOMPARE(sliver[0].label, QString());
    // A word wholly outside the window has no box.
    QCOMPARE(boxesOf(s, {word(W - 30, W - 2, 0x41)}, uartOn3).size(), size_t(0));
}

void TestAnnotationBoxes::hitsAndErrorsHaveTheirColours()
{
    const Shown s = shown(1, 2000);
    std::vector<DecodedWord> words;
    for (int i = 0; i < 6; ++i)
        words.push_back(word(100 * i, 100 * i + 50, uint16_t(i)));
    words[1].errors = WordError::Parity;
    words[4].errors = WordError::Framing;
    // A hit gives its first word, the number of words and the first sample: {2, 2, 200} covers
    // words 2 and 3, {4, 1, 400} word 4 alone. Word 1 has no hit and keeps the error colour.
    const std::vector<WordHit> hits{{2, 2, 200}, {4, 1, 400}};
    const auto boxes = boxesOf(s, words, uartOn3, hits);
    QCOMPARE(boxes.size(), words.size());
    const auto colour = [](AnnotationColour c) { return uint32_t(c); };
    QCOMPARE(boxes[0].colour, colour(AnnotationColour::Word));
    QCOMPARE(boxes[1].colour, colour(AnnotationColour::Error));
    QCOMPARE(boxes[2].colour, colour(AnnotationColour::Hit));
    QCOMPARE(boxes[3].colour, colour(AnnotationColour::Hit));
    QCOMPARE(boxes[4].colour, colour(AnnotationColour::Hit));  // a hit shows as one even with an error
    QCOMPARE(boxes[5].colour, colour(AnnotationColour::Word));
}

void TestAnnotationBoxes::onlyTheColumnsOfTheRangeDrawnAreTouched()
{
    // A marker's repaint draws a few samples: the boxes stay within their columns.
    const Shown s = shown(4, 2000);
    const auto column = [&](int sample) { return int(s.scale.columnOf(s.mapping.xOf(sample))); };
    // Only the middle word meets samples 2000 to 2010. Its `wordIndex` counts in the words handed
    // in, so it is 1 although its box is the first.
    const auto boxes
        = boxesOf(s, {word(1800, 1900, 1), word(1950, 2100, 2), word(2200, 2300, 3)}, uartOn3, {}, 2000, 2010);
    QCOMPARE(boxes.size(), size_t(1));
    QCOMPARE(boxes[0].wordIndex, 1);
    QCOMPARE(boxes[0].left, column(2000));
    // The line of sample 2010, the last one drawn, ends where sample 2011 begins, so that column
    // is still included.
    QCOMPARE(boxes[0].right, column(2011));
}

void TestAnnotationBoxes::pixelsFillEachBox()
{
    constexpr uint32_t Blue = 0x123456;
    constexpr uint32_t Red = 0xD01010;
    // Strip A (rows 10 to 12): two touching blue boxes, then red over blue, then
    // blue apart; strip B (rows 20 to 21) in between.
    const std::vector<AnnotationBox> boxes{{3, 5, 10, 12, Blue, {}, 0}, {20, 20, 20, 21, Red, {}, 0},
                                           {6, 7, 10, 12, Blue, {}, 1}, {7, 8, 10, 12, Red, {}, 2},
                                           {8, 9, 10, 12, Blue, {}, 3}, {12, 12, 10, 12, Blue, {}, 4}};
    // The order of the boxes matters, as a later one covers an earlier one: in strip A column 7
    // turns from blue to red and column 8 from red to blue.
    const PixelRuns pixels = annotationPixels(boxes);
    // Paint the runs onto rows of a small picture and compare with the boxes painted one by one.
    const auto paint = [](const auto& fill) {
        std::vector<uint32_t> picture(30 * 30, 0);
        fill([&picture](int top, int bottom, int left, int right, uint32_t colour) {
            for (int y = top; y <= bottom; ++y)
                for (int x = left; x <= right; ++x)
                    picture[size_t(30 * y + x)] = colour;
        });
        return picture;
    };
    const auto byRuns = paint([&](auto put) {
        // A run stores a single row of colours, beginning at `offset` in the shared pixel list and
        // repeated from `top` to `bottom`.
        for (const PixelRun& run : pixels.runs) {
            for (int i = 0; i < run.length; ++i)
                put(run.top, run.bottom, run.left + i, run.left + i, pixels.pixels[run.offset + size_t(i)]);
        }
    });
    const auto byBoxes = paint([&](auto put) {
        for (const AnnotationBox& box : boxes)
            put(box.top, box.bottom, box.left, box.right, 0xFF000000u | box.colour);
    });
    QVERIFY(byRuns == byBoxes);
    // The touching blue boxes share a run: five runs for six boxes.
    QCOMPARE(pixels.runs.size(), size_t(5));
}

// No application object is made: `sixEach` measures the labels, so the tests need neither fonts
// nor a display.
QTEST_APPLESS_MAIN(TestAnnotationBoxes)
#include "tst_annotationboxes.moc"
