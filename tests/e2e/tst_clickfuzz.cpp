// Random sessions: a few thousand clicks, list choices, mouse presses and
// module replies in any order, with a module of each size and clock and with
// none identified yet. Whatever the order, the window must not crash or hang,
// and after every step its state must still make sense: a zoom of at least 1,
// counters in their ranges, readouts that show the buffer's bytes at the
// marks, and a view window inside the capture. Reads outside the buffer show
// up as crashes here and as reports in the sanitizer build.
#include "WaitLimit.h"
#include "WindowFixture.h"

#include "acquisition/CaptureStart.h"
#include "core/Protocol.h"
#include "core/Rounding.h"
#include "window/DrawSurface.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <deque>

namespace {

/// Bytes of one transfer of the module with `sampleCount` samples; 0 before identification.
qsizetype transferLength(int sampleCount)
{
    for (const Protocol::MemoryRow& row : Protocol::MemoryRows) {
        if (row.sampleCount == sampleCount)
            return row.transferLength;
    }
    return 0;
}

/// The identification text of a module with the given clock ("50" or "80")
/// and memory field ("  4kB", " 8kB ", " 16kB", " 32kB").
QByteArray identification(const char* mhz, const char* memory)
{
    return QByteArray("Quennix ") + mhz + "MHz Hardware V1.2" + memory + " Firm. V2.0         \r\n";
}

const char* const memoryFields[] = {"  4kB", " 8kB ", " 16kB", " 32kB"};

/// An interval the one-shot timers never reach during a run: the fuzzer fires
/// them itself, so a run depends on its seed, not on the clock.
constexpr int NeverByItself = 24 * 3600 * 1000;

/// A receive error of the port other than a lost device (a parity error).
constexpr int LineError = 1009;

/// How far beside a drawing surface a press may land, in pixels: as far as
/// QTest's integer points reach without overflow, and far beyond the 16-bit
/// positions the surfaces map to.
constexpr double FarestPixel = 1e9;

/// Lets an active timer run out now rather than after its interval, which it
/// keeps: the handler runs from the event loop as for any other timeout.
void runOut(QTimer* timer)
{
    const int interval = timer->interval();
    QSignalSpy timeouts(timer, &QTimer::timeout);
    timer->start(0);
    // Something else on the event loop may stop the timer first.
    QVERIFY(QTest::qWaitFor([&] { return !timeouts.isEmpty() || !timer->isActive(); }));
    timer->setInterval(interval);
}

/// Drives one window with random user actions and module replies and checks
/// after each one what must always hold.
class ClickFuzzer {
public:
    ClickFuzzer(WindowFixture& fixture, quint32 seed)
        : f(fixture)
        , ui(fixture.ui)
        , random(seed)
    {
    }

    /// Scripts what a present module answers to each command.
    void answerLikeAModule()
    {
        f.serial.replyTo(Protocol::InputTestOpen, QByteArray("\x01\x55\x55", 3));
        f.serial.replyTo(Protocol::InputTestGround, QByteArray("\x02\x00\x10", 3));
        answerCaptures(true);
    }

    /// Performs `steps` random actions; fails at the first broken invariant.
    void run(int steps)
    {
        for (step = 0; step < steps; ++step) {
            act();
            if (QTest::currentTestFailed())
                return;
            QCoreApplication::processEvents();
            checkInvariants();
            if (QTest::currentTestFailed())
                return;
            f.dialogs.messages.clear();
        }
    }

private:
    /// One random action; `note` keeps the last few for the report of a failure.
    void act()
    {
        const int choice = int(random.bounded(100));
        if (choice < 30)
            clickSomeButton();
        else if (choice < 38)
            chooseInSomeList();
        else if (choice < 52)
            pressOnTraceArea();
        else if (choice < 56)
            pressOnOverview();
        else if (choice < 62)
            pressOnPositionBox();
        else if (choice < 74)
            chooseSomeMenuEntry();
        else if (choice < 88)
            moduleSpeaks();
        else if (choice < 94)
            fireSomeTimer();
        else
            letEverythingArrive();
    }

    void note(const QString& action)
    {
        history.push_back(QStringLiteral("%1: %2").arg(step).arg(action));
        if (history.size() > 25)
            history.pop_front();
    }

    QString historyText() const
    {
        QStringList lines(history.begin(), history.end());
        return QStringLiteral("after these actions:\n  ") + lines.join(QStringLiteral("\n  "));
    }

    int pick(int count) { return int(random.bounded(count)); }

    void clickSomeButton()
    {
        QStringList buttons{"B_Start", "B_Stop",  "B_Zoom0",         "B_Zoom1",      "B_ZoomX",
                            "B_For",   "B_Rev",   "B_Clear_Trigger", "B_Kanal_alle", "B_Auto",
                            "B_HW(1)", "B_HW(2)", "B_HE_Abbruch",    "B_Info_Close"};
        for (int n = 0; n < 8; ++n)
            buttons << QStringLiteral("Kanal(%1)").arg(n);
        const QString name = buttons[pick(int(buttons.size()))];
        auto* button = ui.child<QAbstractButton>(name);
        if (!button->isEnabled() || !button->isVisibleTo(&ui.window()))
            return;
        note(QStringLiteral("click ") + name);
        const bool redraws = name.startsWith(QLatin1String("Kanal(")) || name == QLatin1String("B_Kanal_alle")
                             || name == QLatin1String("B_ZoomX");
        ui.click(name);
        if (redraws)
            checkRedrawnView();
    }

    void chooseInSomeList()
    {
        QStringList lists{"B_Pretrigger", "B_Sampletime", "B_Triggertime"};
        for (int n = 0; n < 8; ++n)
            lists << QStringLiteral("T_Kanal(%1)").arg(n);
        QComboBox* list = ui.list(lists[pick(int(lists.size()))]);
        if (!list->isEnabled() || list->count() == 0)
            return;
        const int index = pick(list->count());
        note(QStringLiteral("choose %1 in %2").arg(index).arg(list->objectName()));
        list->setCurrentIndex(index);
    }

    /// A user coordinate: mostly in or near the area, sometimes far outside it.
    double someCoordinate(double extent)
    {
        switch (pick(6)) {
        case 0:
            return -1e12;
        case 1:
            return 1e12;
        case 2:
            return (random.generateDouble() - 0.5) * 200000;
        default:
            return (random.generateDouble() * 3 - 1) * extent;
        }
    }

    Qt::MouseButton someButton()
    {
        const Qt::MouseButton buttons[] = {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton};
        return buttons[pick(3)];
    }

    /// The pixel of a drawing surface that holds a point of its user
    /// coordinates, held within `FarestPixel`.
    static QPoint pixelOf(const DrawSurface& surface, double x, double y)
    {
        const QPointF pixel = surface.toPixel(x, y);
        return QPoint(int(std::clamp(pixel.x(), -FarestPixel, FarestPixel)),
                      int(std::clamp(pixel.y(), -FarestPixel, FarestPixel)));
    }

    /// Presses and releases a mouse button on a drawing surface at a pixel
    /// (QTest takes (0, 0) for the middle: the pixel below it stands in).
    /// Returns the pixel pressed.
    QPoint press(DrawSurface* surface, Qt::MouseButton button, QPoint pixel)
    {
        if (pixel.isNull())
            pixel.setY(1);
        note(QStringLiteral("press %1 on %2 at pixel %3,%4")
                 .arg(int(button))
                 .arg(surface->objectName())
                 .arg(pixel.x())
                 .arg(pixel.y()));
        QTest::mousePress(surface, button, {}, pixel);
        QTest::mouseRelease(surface, button, {}, pixel);
        return pixel;
    }

    void pressOnTraceArea()
    {
        DrawSurface* samplebox = ui.surface("Samplebox");
        const Qt::MouseButton button = someButton();
        const int code = button == Qt::LeftButton ? 1 : button == Qt::RightButton ? 2 : 4;
        const int16_t markerBefore = markerOf(code);
        const long long windowStart = viewWindowStart();
        // Somewhere on or beside the area, or at a user coordinate that may lie far outside it.
        QPoint at;
        if (pick(2) == 0) {
            at = QPoint(int((random.generateDouble() * 1.4 - 0.2) * samplebox->width()),
                        int((random.generateDouble() * 1.4 - 0.2) * samplebox->height()));
        } else {
            const double x = someCoordinate(f.capture().Sample_Anzahl + 1.0);
            at = pixelOf(*samplebox, x, someCoordinate(25));
        }
        const double x = samplebox->toUser(press(samplebox, button, at)).x();
        // A marker moved by a press beside the area lies on that side of the
        // window (or is held at the 16-bit limit there): a position that
        // wrapped round would land on the other.
        const int16_t marker = markerOf(code);
        if (marker != markerBefore && marker != 0) {
            const bool sideKept = x < 0 ? marker <= std::max<long long>(windowStart, INT16_MIN)
                                        : marker >= std::min<long long>(windowStart, INT16_MAX);
            QVERIFY2(sideKept, qPrintable(QStringLiteral("marker at %1 ").arg(marker) + historyText()));
        }
        checkRedrawnView(false);
    }

    /// The position of marker 1 or 2 for a press with that button code; 0 for the middle button.
    int16_t markerOf(int code) const { return code == 1 ? f.view().Marker1_Pos : code == 2 ? f.view().Marker2_Pos : 0; }

    /// The sample index at the left edge of the trace area, worked out from
    /// the centre and the zoom.
    long long viewWindowStart() const
    {
        const ViewedCapture st = f.shown();
        return roundHalfEven(st.view.Anzeige_Pos - st.capture.Sample_Anzahl / std::max<int>(st.view.Zoom, 1) / 2.0 + 1);
    }

    void pressOnOverview()
    {
        DrawSurface* slider = ui.surface("Slider");
        const Qt::MouseButton button = someButton();
        press(slider, button, pixelOf(*slider, someCoordinate(f.capture().Sample_Anzahl), 4));
        if (button == Qt::LeftButton)
            checkRedrawnView();
    }

    void pressOnPositionBox()
    {
        const char* boxes[] = {"T_Pos", "C_1_Pos", "C_2_Pos"};
        QLineEdit* box = ui.box(QLatin1String(boxes[pick(3)]));
        note(QStringLiteral("press on ") + box->objectName());
        const bool enabled = box->isEnabled();
        QTest::mouseClick(box, Qt::LeftButton);
        if (enabled)
            checkRedrawnView();
    }

    void chooseSomeMenuEntry()
    {
        const QStringList entries{"Demo_Mode",
                                  "LA_Pattern",
                                  "Projekt_Laden",
                                  "LA_Info",
                                  "LA_Hardware",
                                  "LA_Reset",
                                  "LA_Load",
                                  "LA_Save",
                                  QStringLiteral("Com(%1)").arg(1 + pick(9)),
                                  "Debug_Einstellungen",
                                  "Laden_Einstellungen"};
        QAction* entry = ui.action(entries[pick(int(entries.size()))]);
        if (!entry->isEnabled())
            return;
        // The file dialogs find no answer queued: they are cancelled.
        note(QStringLiteral("menu ") + entry->objectName());
        entry->trigger();
    }

    /// Noise on the line, a lost device, a module that falls silent or answers
    /// again, a module of another size answering the next reset, replies in
    /// other chunks.
    void moduleSpeaks()
    {
        switch (pick(8)) {
        case 0:
        case 1:
        case 2: {
            const int length = pick(4) == 0 ? pick(40000) : pick(80);
            QByteArray noise(length, Qt::Uninitialized);
            for (char& byte : noise)
                byte = char(random.bounded(256));
            note(QStringLiteral("module sends %1 random bytes").arg(length));
            f.serial.deliver(noise);
            break;
        }
        case 3:
            note(QStringLiteral("device lost"));
            f.serial.injectError(SerialComm::CommEventDeviceLost);
            break;
        case 4:
            note(QStringLiteral("line error"));
            f.serial.injectError(LineError);
            break;
        case 5: {
            const bool answer = pick(2) == 0;
            note(answer ? QStringLiteral("module answers captures") : QStringLiteral("module falls silent"));
            answerCaptures(answer);
            break;
        }
        case 6: {
            const QByteArray text = identification(pick(2) ? "80" : "50", memoryFields[pick(4)]);
            note(QStringLiteral("next reset answered by ") + QString::fromLatin1(text.trimmed()));
            f.serial.replyTo(Protocol::Identify, text);
            break;
        }
        case 7: {
            const QList<QList<int>> chunkings{{}, {1}, {3, 100}, {4096}, {7000}};
            const int k = pick(int(chunkings.size()));
            note(QStringLiteral("replies arrive in chunking %1").arg(k));
            f.serial.setChunkSizes(chunkings[k]);
            break;
        }
        }
    }

    /// A capture reply as long as the module's transfer, with changing levels.
    QByteArray captureBytes()
    {
        QByteArray bytes(transferLength(f.session.identity().Sample_Anzahl), Qt::Uninitialized);
        uint8_t value = uint8_t(random.bounded(256));
        for (char& byte : bytes) {
            if (random.bounded(16) == 0)
                value = uint8_t(random.bounded(256));
            byte = char(value);
        }
        return bytes;
    }

    void answerCaptures(bool answer)
    {
        const QByteArray capture = answer ? captureBytes() : QByteArray();
        f.serial.replyTo(Protocol::Capture, capture);
        f.serial.replyTo(Protocol::TestPattern, capture);
        f.serial.replyToStop(capture);
    }

    void fireSomeTimer()
    {
        QTimer* timers[] = {f.sessionTimer("Timer_Auto"), ui.timer("Timer_Hardware"), f.sessionTimer("Trigger_Timer")};
        QTimer* timer = timers[pick(3)];
        if (!timer->isActive())
            return;
        note(QStringLiteral("timer ") + timer->objectName());
        runOut(timer);
    }

    void letEverythingArrive()
    {
        note(QStringLiteral("wait for the module"));
        for (int turn = 0; turn < 20000 && f.serial.deliveryPending(); ++turn)
            QCoreApplication::processEvents();
    }

    /// What must hold after any action in any state.
    void checkInvariants()
    {
        const ViewedCapture st = f.shown();
        QVERIFY2(st.view.Zoom >= 1, qPrintable(historyText()));
        QVERIFY2(st.view.Trigger_Anzahl >= 0, qPrintable(historyText()));
        QVERIFY2(st.view.Decode_Anzahl >= 1 && st.view.Decode_Anzahl <= 32768, qPrintable(historyText()));
        QVERIFY2(QList<int>({0, 4000, 8000, 16000, 32000}).contains(st.capture.Sample_Anzahl),
                 qPrintable(historyText()));
        for (const char* mark : {"T_", "C_1_", "C_2_"})
            checkValueBoxes(QLatin1String(mark));
    }

    /// The three value boxes of a mark ("T_", "C_1_", "C_2_") show one byte, or are all empty.
    void checkValueBoxes(const QString& mark)
    {
        const QLineEdit* dez = ui.box(mark + "Dez");
        const QLineEdit* hex = ui.box(mark + "Hex");
        const QLineEdit* bin = ui.box(mark + "Bin");
        if (dez->text().isEmpty() && hex->text().isEmpty() && bin->text().isEmpty())
            return;
        bool ok = false;
        const int value = dez->text().toInt(&ok);
        const QString shown = dez->text() + u' ' + hex->text() + u' ' + bin->text() + u' ';
        QVERIFY2(ok && value >= 0 && value <= 255, qPrintable(shown + historyText()));
        QVERIFY2(hex->text() == QStringLiteral("$%1").arg(value, 2, 16, QLatin1Char('0')).toUpper(),
                 qPrintable(shown + historyText()));
        QVERIFY2(bin->text() == QStringLiteral("%1").arg(value, 8, 2, QLatin1Char('0')),
                 qPrintable(shown + historyText()));
    }

    /// After an action that refreshes the readouts of a shown capture: each
    /// mark's boxes show its position and the byte there (empty where the
    /// buffer holds none); a full redraw (`windowToo`) also keeps the view
    /// window inside the capture.
    void checkRedrawnView(bool windowToo = true)
    {
        const ViewedCapture st = f.shown();
        if (!st.capture.Flag_Daten || (windowToo && !st.view.Flag_Anzeige))
            return;
        checkMark("T_", st.capture.Trigger_Pos, true);
        checkMark("C_1_", st.view.Marker1_Pos, false);
        checkMark("C_2_", st.view.Marker2_Pos, false);
        if (!windowToo || st.capture.Sample_Anzahl == 0)
            return;
        const int b = st.capture.Sample_Anzahl / st.view.Zoom;
        const long long windowStart = viewWindowStart();
        QVERIFY2(windowStart >= 0 && windowStart + b <= st.capture.Sample_Anzahl,
                 qPrintable(QStringLiteral("window from %1, %2 samples ").arg(windowStart).arg(b) + historyText()));
    }

    void checkMark(const QString& mark, int16_t position, bool alwaysPlaced)
    {
        const QLineEdit* posBox = ui.box(mark + "Pos");
        const QLineEdit* dezBox = ui.box(mark + "Dez");
        if (!alwaysPlaced && position < 1) {
            QVERIFY2(posBox->text().isEmpty() && dezBox->text().isEmpty(), qPrintable(historyText()));
            return;
        }
        QCOMPARE(posBox->text(), QString::number(position));
        const auto value = f.capture().sampleAt(position);
        QVERIFY2(
            dezBox->text() == (value ? QString::number(*value) : QString()),
            qPrintable(QStringLiteral("mark at %1 shows \"%2\" ").arg(position).arg(dezBox->text()) + historyText()));
    }

    WindowFixture& f;
    const WindowControls& ui;
    QRandomGenerator random;
    int step = 0;
    std::deque<QString> history;
};

}  // namespace

class TestClickFuzz : public QObject {
    Q_OBJECT
private slots:
    void anySequenceOfActionsKeepsTheWindowSound_data();
    void anySequenceOfActionsKeepsTheWindowSound();
};

void TestClickFuzz::anySequenceOfActionsKeepsTheWindowSound_data()
{
    QTest::addColumn<QByteArray>("identificationText");
    QTest::addColumn<int>("samples");
    QTest::addColumn<quint32>("seed");

    const int sizes[] = {4000, 8000, 16000, 32000};
    quint32 seed = 1;
    for (const char* mhz : {"50", "80"}) {
        for (int m = 0; m < 4; ++m) {
            QTest::addRow("%dk module at %s MHz", sizes[m] / 1000, mhz)
                << identification(mhz, memoryFields[m]) << sizes[m] << seed++;
        }
    }
    QTest::newRow("no module identified yet") << QByteArray() << 0 << seed;
}

void TestClickFuzz::anySequenceOfActionsKeepsTheWindowSound()
{
    QFETCH(QByteArray, identificationText);
    QFETCH(int, samples);
    QFETCH(quint32, seed);

    WindowFixture f;
    QTimer* startUpTimer = f.ui.timer("Timer_Hardware");
    for (QTimer* timer : {startUpTimer, f.sessionTimer("Timer_Auto")})
        timer->setInterval(NeverByItself);
    if (!identificationText.isEmpty())
        f.serial.replyTo(Protocol::Identify, identificationText);
    runOut(startUpTimer);
    QTRY_COMPARE_WITH_TIMEOUT(int(f.capture().Sample_Anzahl), samples, WaitLimitMs);

    ClickFuzzer fuzzer(f, seed);
    if (samples != 0)
        fuzzer.answerLikeAModule();
    fuzzer.run(2500);
}

QTEST_MAIN(TestClickFuzz)
#include "tst_clickfuzz.moc"
