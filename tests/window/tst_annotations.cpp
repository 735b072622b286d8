// "Analyse" → "Auf den Spuren zeigen" and the search of the protocol list,
// through the window (offscreen, fake port, captures of our own samples): the
// boxes of the decoded words over their samples at several zooms, their
// colours, the picture without them, the hits against a scan of the words
// and F3 / Shift+F3 through them.
#include "BusSignals.h"
#include "CaptureWindow.h"

#include "decode/BusDecoding.h"
#include "history/HistoryStore.h"
#include "view/AnnotationBoxes.h"
#include "view/TraceMapping.h"
#include "view/ViewWindow.h"
#include "window/ProtocolList.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableView>

#include <set>

namespace {

// The sample count of a 4k capture. The window, the delivered transfers and the I²C signal all
// have to use the same one.
constexpr int Samples = 4000;

/// A bus on the capture: the protocol list's choices and the samples it carries.
struct Bus {
    QString protocol;
    // Pairs of a combo box's object name and the entry to choose in it, so the count must be even.
    QStringList choices;  // list, entry, list, entry …
    // Must name the same channels as `choices`: the list decodes by the one and the tests by the
    // other, and the results are compared.
    BusOptions options;
    std::vector<uint8_t> samples;
    int baud = 0;  ///< UART: the baud rate at the window's sample period
};

Bus spiBus()
{
    SpiBusOptions spi;
    spi.sck = 2;
    spi.mosi = 1;
    spi.miso = 0;
    spi.cs = 3;
    Bus bus{"SPI", {"B_SCK", "Kanal 2", "B_MOSI", "Kanal 1", "B_MISO", "Kanal 0", "B_CS", "Kanal 3"}, spi, {}};
    for (int i = 0; i < 10; ++i) {
        const auto transfer
            = spiTransfer(spi, {{0x47, 0x11}, {0x09, uint8_t(i)}, {uint8_t(0x40 + i), 0x3C}, {0x47, 0x09}});
        bus.samples.insert(bus.samples.end(), transfer.begin(), transfer.end());
    }
    // A byte cut short by CS: an error.
    const auto cut = spiTransfer(spi, {{0x55, 0xAA}}, 5);
    bus.samples.insert(bus.samples.end(), cut.begin(), cut.end());
    return bus;
}

/// Ten samples a bit; the baud rate follows from the capture's sample period.
Bus uartBus()
{
    UartOptions uart;
    uart.rx = 4;
    Bus bus{"UART", {"B_RX", "Kanal 4"}, uart, {}};
    std::vector<UartFrame> frames;
    // "AT" occurs four times in this text, and twice it is followed by "+", a letter and a
    // carriage return. The tests of the search build on both counts.
    for (const char c : QByteArray("AT+X\rOK\nAT+Y\rAT\rATZ"))
        frames.push_back({uint16_t(uint8_t(c))});
    // Frame 3 is the "X" of the first command, so the fault lies outside every "AT".
    frames[3].lowStopBit = true;  // a framing error
    bus.samples = uartLine(uart, frames, 10, 3);
    return bus;
}

/// The virtual module's I²C bus on channels 4 (SCL) and 5 (SDA).
Bus i2cBus()
{
    // The signal comes from the module's own generator, so the tests take the words and the
    // address from the decoding and assume none.
    return {"I²C", {"B_SCL", "Kanal 4", "B_SDA", "Kanal 5"}, I2cOptions{4, 5}, moduleSignals(0, Samples, true)};
}

/// The channels whose strips carry the words of `options`, and whether the MISO byte.
std::vector<std::pair<int, bool>> lanesOf(const BusOptions& options)
{
    // SPI words are drawn on two strips, MOSI first; tests that probe a single pixel use the first
    // entry. I²C words stand on SDA and not on SCL.
    if (const auto* spi = std::get_if<SpiBusOptions>(&options))
        return {{spi->mosi, false}, {spi->miso, true}};
    if (const auto* uart = std::get_if<UartOptions>(&options))
        return {{uart->rx, false}};
    return {{std::get<I2cOptions>(options).sda, false}};
}

uint32_t expectedColour(const DecodedWord& word)
{
    // An error outranks the kind of word: an address with an error is shown in the error colour.
    // The default below takes data bytes and the words of SPI and UART, which have no I²C event.
    if (word.errors)
        return uint32_t(AnnotationColour::Error);
    switch (word.event) {
    case I2cEvent::Start:
    case I2cEvent::RepeatedStart:
        return uint32_t(AnnotationColour::Start);
    case I2cEvent::Stop:
        return uint32_t(AnnotationColour::Stop);
    case I2cEvent::Address:
        return uint32_t(AnnotationColour::Address);
    case I2cEvent::Ack:
        return uint32_t(AnnotationColour::Ack);
    case I2cEvent::Nack:
        return uint32_t(AnnotationColour::Nack);
    default:
        return uint32_t(AnnotationColour::Word);
    }
}

// Finds a control by its object name, at any depth below `window`. The result is null when the
// name or the type does not fit.
template <typename T> T* in(QWidget* window, const char* name)
{
    return window->findChild<T*>(QLatin1String(name));
}

/// The window with a capture of `bus` and the protocol list decoding it.
struct BusWindow : CaptureWindow {
    // The capture has to be complete before the list is opened, so that the list has samples to
    // decode. Nothing is decoded yet; a test calls decode() for that, and checks `identified`
    // first.
    explicit BusWindow(const Bus& b)
        : CaptureWindow(Samples)
        , bus(b)
    {
        startCapture();
        deliver(transfersOf(bus.samples, Samples));
        settle();
        ui.child<QAction>(QStringLiteral("LA_Protokoll_Liste"))->trigger();
        // The list is a window of its own and is looked up among the top-level widgets. decode()
        // checks it for null.
        list = WindowControls::topLevel<QWidget>(QStringLiteral("Protokoll_Liste"));
    }

    /// Chooses the bus in the list and decodes; false when a control is missing.
    bool decode()
    {
        if (!list || !capture().Flag_Daten)
            return false;
        // findText() gives -1 for an entry the box does not have; that ends decode() with false
        // and not with a wrong choice.
        const auto choose = [this](const QString& name, const QString& entry) {
            auto* box = list->findChild<QComboBox*>(name);
            if (!box || box->findText(entry) < 0)
                return false;
            box->setCurrentIndex(box->findText(entry));
            return true;
        };
        if (!choose(QStringLiteral("B_Protokoll"), bus.protocol))
            return false;
        for (int i = 0; i < bus.choices.size(); i += 2) {
            if (!choose(bus.choices[i], bus.choices[i + 1]))
                return false;
        }
        // With a sample period of 500 ns a bit takes 5000 ns, which gives 200000 baud. The rate is
        // stored in the window's own copy of the options, so decodeBus() below works with the same
        // rounded number as the list.
        if (auto* uart = std::get_if<UartOptions>(&bus.options)) {
            // Ten samples a bit at the capture's sample period.
            uart->baud = int(std::lround(1e9 / (capture().Takt_Zeit * 10)));
            in<QSpinBox>(list, "B_Baud")->setValue(uart->baud);
        }
        QTest::mouseClick(in<QPushButton>(list, "B_Decode"), Qt::LeftButton);
        // Decodes the same capture a second time, past the list. These words are what the tests
        // hold the table and the picture against.
        words = decodeBus(capture(), bus.options);
        return !words.empty();
    }

    // The menu entry toggles, so it is triggered only when its state differs; asking twice for the
    // same state changes nothing.
    void showAnnotations(bool on)
    {
        auto* entry = ui.child<QAction>(QStringLiteral("Auf_Spuren_Zeigen"));
        if (entry->isChecked() != on)
            entry->trigger();
    }

    /// "+" until the zoom is `zoom`, or as far as it goes for 0.
    void zoomTo(int zoom)
    {
        // Only zooms in: a target at or below the present zoom does nothing. The loop ends at the
        // target, at the first click that no longer changes the zoom, or after 12 clicks at the
        // latest.
        for (int i = 0; i < 12 && (zoom == 0 || view().Zoom < zoom); ++i) {
            const int16_t before = view().Zoom;
            ui.click(QStringLiteral("B_Zoom1"));
            if (view().Zoom == before)
                break;
        }
    }

    /// Double-clicks the row of word `index` in the table: the view centres on it.
    void centreOnWord(int index)
    {
        // Takes the row number as the index of the word, which holds as long as the list shows
        // every word.
        auto* table = in<QTableView>(list, "Tabelle");
        const QModelIndex cell = table->model()->index(index, 0);
        // A row outside the visible part has its rectangle outside the viewport too, so without
        // scrolling the clicks would miss it.
        table->scrollTo(cell);
        const QPoint centre = table->visualRect(cell).center();
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseRelease(table->viewport(), Qt::LeftButton, {}, centre);
    }

    // Types the query key by key as a user does, so the field also passes through each unfinished
    // beginning of it. Clearing first keeps an earlier query from being extended.
    void search(const QString& text)
    {
        auto* field = in<QLineEdit>(list, "Suche");
        field->clear();
        QTest::keyClicks(field, text);
    }

    Bus bus;
    QWidget* list = nullptr;
    // Filled by decode() and not renewed by a later capture, so it keeps the words of the capture
    // that was decoded.
    std::vector<DecodedWord> words;
};

/// The pixel column of the left edge of sample `i`'s column on the trace area.
int columnOf(const SurfaceScale& scale, const TraceMapping& mapping, long long i)
{
    // Not limited to the picture: a sample to the left of it gives a negative column, one to the
    // right a column past the last. Callers that read pixels must limit it themselves.
    return int(scale.columnOf(double(i - mapping.W)));
}

}  // namespace

// Lets a Bus stand in a column of test data. The macro has to be used outside any namespace.
Q_DECLARE_METATYPE(Bus)

class TestAnnotations : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls the slots in this order and takes a name ending in "_data" as the table of the
    // test it belongs to. Each test builds its own window, so the order carries no state.
    void boxesLieOverTheSamplesOfTheirWords_data();
    void boxesLieOverTheSamplesOfTheirWords();
    void errorWordIsRedAtTheLargestZoom_data();
    void errorWordIsRedAtTheLargestZoom();
    void withoutAnnotationsThePictureIsAsBefore_data();
    void withoutAnnotationsThePictureIsAsBefore();
    void hitsEqualAScanOfTheWords_data();
    void hitsEqualAScanOfTheWords();
    void wrongQuerySaysWhyInGerman();
    void f3CentresTheViewOnEachHit();
    void ctrlFFocusesTheSearch();
    void listSpeaksGerman();
    void historySearchListsTheCapturesWithHits();
    void setUpStaysForTheNextCaptureWithTheListClosed();
};

void TestAnnotations::boxesLieOverTheSamplesOfTheirWords_data()
{
    QTest::addColumn<Bus>("bus");
    QTest::addColumn<int>("zoom");
    for (const Bus& bus : {spiBus(), uartBus(), i2cBus()}) {
        // Zoom 0 asks zoomTo() for the largest zoom there is.
        for (int zoom : {1, 4, 0})
            QTest::addRow("%s, zoom %s", qPrintable(bus.protocol), zoom ? qPrintable(QString::number(zoom)) : "largest")
                << bus << zoom;
    }
}

// Checks both directions: a pixel that is not background must lie over a word, and each word in
// view must have its box at both ends. Either check alone would miss boxes that are too many or
// too few.
void TestAnnotations::boxesLieOverTheSamplesOfTheirWords()
{
    QFETCH(Bus, bus);
    QFETCH(int, zoom);
    BusWindow w(bus);
    QVERIFY(w.identified);
    QVERIFY(w.decode());
    w.showAnnotations(true);
    w.zoomTo(zoom);
    // Away from the edges, on a word in the middle of the capture.
    w.centreOnWord(int(w.words.size()) / 2);
    w.settle();

    const QImage& picture = w.traceArea->picture();
    const SurfaceScale scale = w.traceArea->pixelScale();
    const TraceMapping mapping = TraceMapping::of(w.capture(), w.view());
    const QRgb background = w.traceArea->background().rgb();
    // The trigger's line crosses the strips, so its column says nothing about the boxes and is
    // left out.
    const int trigger = columnOf(scale, mapping, w.capture().Trigger_Pos);
    // updateViewWindow() changes the state it is given, so it works on a copy and the window's own
    // view stays as it is.
    ViewState shownState = w.view();
    const DrawRange drawn = updateViewWindow(w.capture(), shownState);
    int wordsSeen = 0;
    for (const auto& [channel, miso] : lanesOf(bus.options)) {
        // A row near the top of the strip below the channel's low level: the
        // labels are centred below it.
        const int row = int(scale.rowOf(TraceMapping::lowY(channel) + 0.4));
        std::vector<bool> spanned(size_t(scale.pixelWidth), false);
        // Counts the words on each pixel column. At a small zoom neighbours can share a column,
        // and then its colour could be that of either.
        std::vector<int> owners(size_t(scale.pixelWidth), 0);
        for (const DecodedWord& word : w.words) {
            // Limited to the picture on both sides. For a word wholly outside it `from` is greater
            // than `to`, and the loop below marks nothing.
            const int from = std::max(columnOf(scale, mapping, word.first), 0);
            // The left edge of the sample after the last one is the right edge of the word. That
            // column is counted in, as the box may reach it.
            const int to = std::min(columnOf(scale, mapping, word.last + 1), scale.pixelWidth - 1);
            for (int c = from; c <= to; ++c) {
                spanned[size_t(c)] = true;
                ++owners[size_t(c)];
            }
        }
        for (int c = 0; c < scale.pixelWidth; ++c) {
            if (c != trigger && picture.pixel(c, row) != background)
                QVERIFY2(
                    spanned[size_t(c)],
                    qPrintable(QStringLiteral("column %1 of channel %2 holds a box over no word").arg(c).arg(channel)));
        }
        for (const DecodedWord& word : w.words) {
            // Words in the samples drawn, or in part of them (at the largest zoom a word can be wider).
            if (word.last < drawn.X_Anfang || word.first > drawn.X_Ende)
                continue;
            ++wordsSeen;
            // At the largest zoom a word can begin before the drawn samples or end after them, so
            // its ends are moved to the part that is drawn.
            const int left = columnOf(scale, mapping, std::max(word.first, drawn.X_Anfang));
            const int right = columnOf(scale, mapping, std::min(word.last, drawn.X_Ende));
            for (int c : {left, right})
                QVERIFY2(picture.pixel(c, row) != background,
                         qPrintable(QStringLiteral("word at %1 to %2: column %3 of channel %4 is empty")
                                        .arg(word.first)
                                        .arg(word.last)
                                        .arg(c)
                                        .arg(channel)));
            // The colour is compared only where one word alone owns the column and the trigger's
            // line does not cover it. The comparison drops the alpha byte, which the expected
            // colours do not have.
            if (owners[size_t(left)] == 1 && left != trigger)
                QCOMPARE(picture.pixel(left, row) & 0xFFFFFF, expectedColour(word));
        }
    }
    // If no word were in view, the checks in the loop would never have run.
    QVERIFY(wordsSeen > 0);
}

void TestAnnotations::errorWordIsRedAtTheLargestZoom_data()
{
    // Only these two buses are built with a faulty word, which the search for one in the test
    // needs.
    QTest::addColumn<Bus>("bus");
    QTest::newRow("SPI byte cut short") << spiBus();
    QTest::newRow("UART framing error") << uartBus();
}

void TestAnnotations::errorWordIsRedAtTheLargestZoom()
{
    QFETCH(Bus, bus);
    BusWindow w(bus);
    QVERIFY(w.identified);
    QVERIFY(w.decode());
    w.showAnnotations(true);
    w.zoomTo(0);
    const auto error
        = std::find_if(w.words.begin(), w.words.end(), [](const DecodedWord& x) { return bool(x.errors); });
    QVERIFY(error != w.words.end());
    // The distance from the first word is the index, and so the row in the table.
    w.centreOnWord(int(error - w.words.begin()));
    w.settle();
    const SurfaceScale scale = w.traceArea->pixelScale();
    const TraceMapping mapping = TraceMapping::of(w.capture(), w.view());
    // One pixel inside the left edge, to be in the box and not on its border. A word wider than
    // the picture starts to the left of it; the limit then gives column 0, which the box still
    // covers.
    const int column = std::clamp(columnOf(scale, mapping, error->first) + 1, 0, scale.pixelWidth - 1);
    const int row = int(scale.rowOf(TraceMapping::lowY(lanesOf(bus.options).front().first) + 0.4));
    QCOMPARE(w.traceArea->picture().pixel(column, row) & 0xFFFFFF, uint32_t(AnnotationColour::Error));
}

void TestAnnotations::withoutAnnotationsThePictureIsAsBefore_data()
{
    QTest::addColumn<Bus>("bus");
    QTest::addColumn<int>("zoom");
    for (const Bus& bus : {spiBus(), uartBus(), i2cBus()}) {
        for (int zoom : {1, 0})
            QTest::addRow("%s, zoom %s", qPrintable(bus.protocol), zoom ? "1" : "largest") << bus << zoom;
    }
}

void TestAnnotations::withoutAnnotationsThePictureIsAsBefore()
{
    QFETCH(Bus, bus);
    QFETCH(int, zoom);
    BusWindow w(bus);
    QVERIFY(w.identified);
    // The zoom is set before the first picture and the view is not moved afterwards, so the
    // pictures can differ only by the annotations.
    w.zoomTo(zoom);
    w.settle();
    // A deep copy: picture() refers to the trace area's own image, which is drawn anew below.
    const QImage before = w.traceArea->picture().copy();
    QVERIFY(w.decode());
    w.settle();
    QCOMPARE(w.traceArea->picture(), before);  // decoded, not shown
    w.showAnnotations(true);
    w.settle();
    // Shows that the boxes would be noticed at this place and zoom; without it the last comparison
    // could pass with nothing ever drawn.
    QVERIFY(w.traceArea->picture() != before);
    w.showAnnotations(false);
    w.settle();
    QCOMPARE(w.traceArea->picture(), before);
}

namespace {

/// Word ranges (first index, count) of a scan for `values` (−1: any) in the
/// words' values, without overlaps, as a plain loop; I²C keeps to the data
/// bytes of each transfer.
std::vector<std::pair<int, int>> scanValues(const std::vector<DecodedWord>& words, const std::vector<int>& values)
{
    std::vector<std::pair<int, int>> found;
    std::vector<int> data;  // indexes of the words that patterns look at, in order
    // Searches the run of words collected so far and empties it. It is called at every start and
    // stop, so no match reaches from one I²C transfer into the next. SPI and UART have no such
    // events and are searched as one run.
    const auto flush = [&] {
        // Adding on the left avoids a subtraction, which would wrap in size_t for a run shorter
        // than the pattern. `values` must hold at least one entry, or `i` would not advance after
        // a match.
        for (size_t i = 0; i + values.size() <= data.size();) {
            bool match = true;
            for (size_t k = 0; k < values.size() && match; ++k) {
                const DecodedWord& x = words[size_t(data[i + k])];
                // A word cut short matches nothing, not even the wildcard -1.
                match = !x.errors.testFlag(WordError::Incomplete) && (values[k] < 0 || x.value == values[k]);
            }
            if (match) {
                // The count is measured in the full list of words, not in the pattern. Two I²C
                // data bytes at indexes 5 and 7 with an acknowledge between them give (5, 3).
                found.emplace_back(data[i], data[i + values.size() - 1] - data[i] + 1);
                // Continues behind the match, so hits never overlap: the pattern 47 47 in 47 47 47
                // is found once.
                i += values.size();
            } else {
                ++i;
            }
        }
        data.clear();
    };
    for (int i = 0; i < int(words.size()); ++i) {
        // Address, acknowledge and not-acknowledge words are neither collected nor do they end the
        // run; a pattern passes over them.
        const I2cEvent event = words[size_t(i)].event;
        if (event == I2cEvent::Start || event == I2cEvent::RepeatedStart || event == I2cEvent::Stop)
            flush();
        else if (event == I2cEvent::None || event == I2cEvent::Data)
            data.push_back(i);
    }
    // The last run has no start or stop behind it; for SPI and UART this call does the whole
    // search.
    flush();
    return found;
}

/// I²C transfers to `address`: from its address word to the last word before the next start or stop.
std::vector<std::pair<int, int>> scanAddress(const std::vector<DecodedWord>& words, int address, bool read)
{
    std::vector<std::pair<int, int>> found;
    for (int i = 0; i < int(words.size()); ++i) {
        const DecodedWord& x = words[size_t(i)];
        if (x.event != I2cEvent::Address || x.value != address || x.read != read)
            continue;
        // `end` is the first index that no longer belongs to the transfer: an address at 1 and a
        // stop at 8 give (1, 7). If the capture ends first, the end of the list takes the place of
        // the stop.
        int end = i + 1;
        while (end < int(words.size()) && words[size_t(end)].event != I2cEvent::Start
               && words[size_t(end)].event != I2cEvent::RepeatedStart && words[size_t(end)].event != I2cEvent::Stop)
            ++end;
        found.emplace_back(i, end - i);
    }
    return found;
}

// For ASCII text only: where char is signed, bytes from 0x80 on would become negative, and 0xFF
// would turn into the wildcard -1.
std::vector<int> asValues(const QByteArray& text)
{
    return {text.begin(), text.end()};
}

}  // namespace

void TestAnnotations::hitsEqualAScanOfTheWords_data()
{
    QTest::addColumn<Bus>("bus");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("scan");  // "values" with the pattern in `values`, or "address"
    QTest::addColumn<QList<int>>("values");
    QTest::newRow("SPI hex sequence") << spiBus() << "47 09"
                                      << "values" << QList<int>{0x47, 0x09};
    QTest::newRow("SPI wildcard") << spiBus() << "09 ?? 47"
                                  << "values" << QList<int>{0x09, -1, 0x47};
    // 71 is 0x47, so this query must find the same words as the hex sequence above.
    QTest::newRow("SPI decimal") << spiBus() << "dez:71 9"
                                 << "values" << QList<int>{71, 9};
    QTest::newRow("UART text") << uartBus() << "\"AT\""
                               << "values" << QList<int>{'A', 'T'};
    // Finds "AT+X" and "AT+Y" with their carriage returns. The bare "AT" behind them has its
    // carriage return too early and must not be found.
    QTest::newRow("UART text and hex") << uartBus() << "\"AT\" ?? ?? 0D"
                                       << "values" << QList<int>{'A', 'T', -1, -1, 0x0D};
    // The query is /A.\+/: the dot stands for any byte and becomes -1, the escaped plus is the
    // character itself.
    QTest::newRow("UART regex") << uartBus() << "/A.\\+/"
                                << "values" << QList<int>{'A', -1, '+'};
    // Only the beginning of the query; the test adds the address and the direction found on the
    // bus.
    QTest::newRow("I²C address") << i2cBus() << "@"
                                 << "address" << QList<int>{};
}

void TestAnnotations::hitsEqualAScanOfTheWords()
{
    QFETCH(Bus, bus);
    QFETCH(QString, query);
    QFETCH(QString, scan);
    QFETCH(QList<int>, values);
    BusWindow w(bus);
    QVERIFY(w.identified);
    QVERIFY(w.decode());
    std::vector<std::pair<int, int>> expected;
    if (scan == QLatin1String("values")) {
        expected = scanValues(w.words, {values.begin(), values.end()});
    } else {
        // The first address on the bus, in the direction it is used.
        const auto address = std::find_if(w.words.begin(), w.words.end(),
                                          [](const DecodedWord& x) { return x.event == I2cEvent::Address; });
        QVERIFY(address != w.words.end());
        // Address 0x50 being read gives "@50:R", the number in hex without a prefix.
        query += QString::number(address->value, 16) + (address->read ? QStringLiteral(":R") : QStringLiteral(":W"));
        expected = scanAddress(w.words, address->value, address->read);
    }
    // With nothing expected, a search that finds nothing would pass.
    QVERIFY(!expected.empty());
    w.search(query);

    auto* table = in<QTableView>(w.list, "Tabelle");
    // The search shows its hits as the selection of the table, so the selected rows are compared
    // with the words of all expected hits.
    std::set<int> selected;
    for (const QModelIndex& index : table->selectionModel()->selectedRows())
        selected.insert(index.row());
    std::set<int> scanned;
    for (const auto& [first, count] : expected) {
        for (int i = first; i < first + count; ++i)
            scanned.insert(i);
    }
    QCOMPARE(selected, scanned);
    // The label counts hits and not words: four times "AT" makes eight selected rows but "4
    // Treffer".
    QCOMPARE(in<QLabel>(w.list, "L_Suche")->text(), QStringLiteral("%1 Treffer").arg(expected.size()));

    // The hits' boxes on the traces take the hit colour.
    w.showAnnotations(true);
    w.zoomTo(0);
    w.centreOnWord(expected.front().first);
    w.settle();
    const SurfaceScale scale = w.traceArea->pixelScale();
    const TraceMapping mapping = TraceMapping::of(w.capture(), w.view());
    const DecodedWord& hit = w.words[size_t(expected.front().first)];
    // One pixel inside the box again, and limited to the picture for a word that begins to the
    // left of it.
    const int column = std::clamp(columnOf(scale, mapping, hit.first) + 1, 0, scale.pixelWidth - 1);
    const int row = int(scale.rowOf(TraceMapping::lowY(lanesOf(bus.options).front().first) + 0.4));
    // The hit colour takes the place of the one the word has by its kind.
    QCOMPARE(w.traceArea->picture().pixel(column, row) & 0xFFFFFF, uint32_t(AnnotationColour::Hit));
}

void TestAnnotations::wrongQuerySaysWhyInGerman()
{
    BusWindow w(uartBus());
    QVERIFY(w.identified);
    QVERIFY(w.decode());
    // "zz" is no hex byte, so the query as a whole is invalid although it begins with a valid one.
    w.search(QStringLiteral("47 zz"));
    const QString note = in<QLabel>(w.list, "L_Suche")->text();
    // A plain count such as "0 Treffer" is not enough here; the label has to hold some other text.
    QVERIFY2(!note.isEmpty() && !note.contains(QStringLiteral("Treffer")), qPrintable(note));
    QVERIFY(in<QTableView>(w.list, "Tabelle")->selectionModel()->selectedRows().isEmpty());
}

void TestAnnotations::f3CentresTheViewOnEachHit()
{
    BusWindow w(uartBus());
    QVERIFY(w.identified);
    QVERIFY(w.decode());
    w.zoomTo(16);
    w.search(QStringLiteral("\"AT\""));
    const auto expected = scanValues(w.words, asValues("AT"));
    // The last steps go to the first, the last and the last but one hit, which must be three
    // different ones.
    QVERIFY(expected.size() >= 3);
    // Where the view goes when it is asked to centre on a sample: kept inside the capture.
    const auto centred = [&w](int sample) {
        // Works on a copy of the view and reads back the position after updateViewWindow() has
        // corrected it. Near the ends of the capture the view cannot centre on the sample itself,
        // so comparing with the bare index would fail there.
        ViewState state = w.view();
        state.Anzeige_Pos = int16_t(sample);
        updateViewWindow(w.capture(), state);
        return state.Anzeige_Pos;
    };
    const auto press
        = [](QWidget* window, Qt::KeyboardModifiers modifiers) { QTest::keyClick(window, Qt::Key_F3, modifiers); };
    // The first F3 goes to the first hit and does not skip it, although typing the query has
    // already selected the hits.
    for (size_t i = 0; i < expected.size(); ++i) {
        press(w.window.get(), Qt::NoModifier);
        QCOMPARE(w.view().Anzeige_Pos, centred(w.words[size_t(expected[i].first)].first));
    }
    // Round the end to the first hit, and back with Shift+F3, in the list too.
    press(w.window.get(), Qt::NoModifier);
    QCOMPARE(w.view().Anzeige_Pos, centred(w.words[size_t(expected.front().first)].first));
    // With four hits the view now goes from hit 1 back to 4 and then to 3. The key goes to the
    // list this time, which must step through the same position as the main window.
    press(w.list, Qt::ShiftModifier);
    QCOMPARE(w.view().Anzeige_Pos, centred(w.words[size_t(expected.back().first)].first));
    press(w.list, Qt::ShiftModifier);
    QCOMPARE(w.view().Anzeige_Pos, centred(w.words[size_t(expected[expected.size() - 2].first)].first));
}

void TestAnnotations::ctrlFFocusesTheSearch()
{
    BusWindow w(uartBus());
    QVERIFY(w.identified);
    QVERIFY(w.decode());
    // A widget has the keyboard focus only in an active window, so the check at the end would fail
    // without waiting for it.
    w.list->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.list));
    auto* table = in<QTableView>(w.list, "Tabelle");
    // The focus starts on the table, so only the shortcut can have moved it into the search field.
    table->setFocus();
    QTest::keyClick(table, Qt::Key_F, Qt::ControlModifier);
    QVERIFY(in<QLineEdit>(w.list, "Suche")->hasFocus());
}

void TestAnnotations::listSpeaksGerman()
{
    BusWindow w(spiBus());
    QVERIFY(w.identified);
    QCOMPARE(in<QPushButton>(w.list, "B_Decode")->text(), QStringLiteral("Dekodieren"));
    QCOMPARE(in<QPushButton>(w.list, "B_Export")->text(), QStringLiteral("Exportieren"));
    QCOMPARE(in<QCheckBox>(w.list, "B_Nur_Fehler")->text(), QStringLiteral("nur Fehler"));
    QVERIFY(!in<QLineEdit>(w.list, "Suche")->toolTip().isEmpty());
    // ASCII is for serial lines only.
    auto* radix = in<QComboBox>(w.list, "B_Darstellung");
    // The entry stays in the box and is only disabled, so its flags are read and not its presence.
    // Its row is the number of the enum value.
    const auto asciiOffered = [radix] {
        return bool(radix->model()->flags(radix->model()->index(int(WordRadix::Ascii), 0)) & Qt::ItemIsEnabled);
    };
    // decode() was not called, so this looks at the protocol the list opens with; the bus given
    // above only supplies the samples.
    QVERIFY(!asciiOffered());
    auto* protocol = in<QComboBox>(w.list, "B_Protokoll");
    protocol->setCurrentIndex(protocol->findText(QStringLiteral("UART")));
    QVERIFY(asciiOffered());
}

void TestAnnotations::historySearchListsTheCapturesWithHits()
{
    BusWindow w(uartBus());
    QVERIFY(w.identified);
    QVERIFY(w.decode());
    // A history in the working directory: the capture shown, one without the
    // text, then the capture shown again.
    const Capture shown = w.capture();
    Capture without = shown;
    // All channels high at every sample is an idle serial line, which holds no byte and so no hit.
    std::fill(without.Sample_Daten.begin(), without.Sample_Daten.end(), uint8_t(0xFF));
    {
        // The store lives in a block of its own, so that it is closed before the list opens the
        // same file.
        HistoryStore store;
        QCOMPARE(store.create(w.folder.filePath(QStringLiteral("Suche.sqlite"))), QString());
        // Pointers spare copying the captures into the list. The first capture is stored twice, as
        // numbers 1 and 3.
        for (const Capture* capture : std::initializer_list<const Capture*>{&shown, &without, &shown})
            QVERIFY(store.append(*capture).stored());
    }
    w.search(QStringLiteral("\"AT\""));
    const int perCapture = int(scanValues(w.words, asValues("AT")).size());
    QVERIFY(perCapture > 0);
    // Another history than the window's own, typed beside the button.
    QTest::keyClicks(in<QLineEdit>(w.list, "Suche_Verlauf_Datei"), w.folder.filePath(QStringLiteral("Suche.sqlite")));
    WindowControls(*w.list).click(QStringLiteral("B_Verlauf"));
    auto* found = in<QListWidget>(w.list, "Verlaufstreffer");
    // Capture 2 has no hits and must be missing, not listed with a count of 0.
    QCOMPARE(found->count(), 2);
    for (int row = 0; row < 2; ++row) {
        // Each entry carries the number of its capture, which is not its row: row 1 stands for
        // capture 3.
        QCOMPARE(found->item(row)->data(Qt::UserRole).toLongLong(), qint64(row == 0 ? 1 : 3));
        QVERIFY2(found->item(row)->text().endsWith(QStringLiteral("%1 Treffer").arg(perCapture)),
                 qPrintable(found->item(row)->text()));
    }
    // Has to listen before the click below, as the signal is not repeated.
    QSignalSpy chosen(static_cast<ProtocolList*>(w.list), &ProtocolList::historyCaptureChosen);
    QTest::mouseClick(found->viewport(), Qt::LeftButton, {}, found->visualItemRect(found->item(1)).center());
    QCOMPARE(chosen.size(), 1);
    QCOMPARE(chosen.first().at(1).toLongLong(), qint64(3));
}

void TestAnnotations::setUpStaysForTheNextCaptureWithTheListClosed()
{
    BusWindow w(uartBus());
    QVERIFY(w.identified);
    QVERIFY(w.decode());
    w.showAnnotations(true);
    // From here on the boxes can come only from the set-up that was chosen, not from a list that
    // is open.
    w.list->close();
    // The same line 157 samples later: every word moves.
    std::vector<uint8_t> later = w.bus.samples;
    // Repeats the line's first level in front, so the shift adds no edge and no byte. 157 is no
    // multiple of the ten samples of a bit, so boxes left in their old places cannot fit the new
    // words.
    later.insert(later.begin(), 157, w.bus.samples.front());
    w.startCapture();
    w.deliver(transfersOf(later, Samples));
    w.settle();
    // The new capture is decoded here, as `w.words` still holds the words of the first one.
    const std::vector<DecodedWord> words = decodeBus(w.capture(), w.bus.options);
    // Makes sure that the words have really moved; otherwise old boxes would pass for new ones.
    QVERIFY(!words.empty() && words.front().first != w.words.front().first);
    const SurfaceScale scale = w.traceArea->pixelScale();
    const TraceMapping mapping = TraceMapping::of(w.capture(), w.view());
    const int row = int(scale.rowOf(TraceMapping::lowY(4) + 0.4));
    for (const DecodedWord& word : words) {
        const int column = columnOf(scale, mapping, word.first);
        const uint32_t colour = w.traceArea->picture().pixel(column, row) & 0xFFFFFF;
        // The trigger's line may cover the left edge of a word, so a word that begins there is let
        // through.
        QVERIFY2(colour == expectedColour(word) || column == columnOf(scale, mapping, w.capture().Trigger_Pos),
                 qPrintable(QStringLiteral("word at %1").arg(word.first)));
    }
}

// The windows need a full QApplication, which this macro creates.
QTEST_MAIN(TestAnnotations)
#include "tst_annotations.moc"
