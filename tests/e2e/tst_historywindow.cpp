// The capture history of the window: auto captures from the virtual module
// over a real pseudo-terminal go into the history file, stepping back and
// forth shows each as it was, the marks of the differences from a reference
// lie exactly where the module varied the signals, and the program goes on
// without a history it cannot have.
#include "ModuleTestValues.h"
#include "ModuleWindow.h"
#include "WaitLimit.h"
#include "WindowFixture.h"

#include "core/Protocol.h"
#include "history/HistoryMessages.h"
#include "history/HistoryStore.h"
#include "view/TraceMapping.h"
#include "window/DrawSurface.h"

#include <QAction>
#include <QLabel>
#include <QProcess>
#include <QSpinBox>
#include <QTableView>
#include <QTest>

#include <cmath>
#include <set>

namespace {

// The name has no folder, so it means the file in the current directory. A test must be in its own
// folder before a window is made, or windows would share one history.
const QString historyFile = QStringLiteral("Quennix-Verlauf.sqlite");
// Fully opaque, so it can be compared directly with the value of a pixel.
constexpr QRgb Magenta = 0xFFFF00FF;

/// The capture frame that made `capture`.
vmodule::CommandFrame frameOf(const Capture& capture)
{
    // Puts the command together again from the settings kept in the capture. vmodule::variedRanges
    // needs it to work out which samples the module changed for that command.
    return {Protocol::Capture,
            capture.triggerPattern,
            capture.triggerMask,
            capture.sampleTimeCode,
            capture.pretriggerCode,
            0,
            0};
}

/// The capture numbers as the sqlite3 shell reads them from the file.
QStringList numbersInFile(const QString& path)
{
    // A separate program reads the file, so the check does not depend on HistoryStore, the code
    // that wrote it.
    QProcess shell;
    shell.start(QStringLiteral("sqlite3"),
                {QStringLiteral("-readonly"), path, QStringLiteral("SELECT number FROM captures ORDER BY number")});
    // A failure comes back as a list with the error text as its only entry. The caller's
    // comparison then fails and shows the reason. A shell that cannot be started ends up here too.
    if (!shell.waitForFinished(WaitLimitMs) || shell.exitCode() != 0)
        return {QStringLiteral("sqlite3 failed: ") + QString::fromUtf8(shell.readAllStandardError())};
    // The output ends with a line break, and skipping empty parts drops the empty entry after it:
    // "1\n2\n" becomes "1" and "2".
    return QString::fromUtf8(shell.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

/// (channel, pixel column) of the marks of a difference in a trace-area
/// picture, the trigger line's column left out: the line is drawn over them.
std::set<std::pair<int, int>> markedColumns(const QImage& picture, const SurfaceScale& scale)
{
    // A set, because a mark covers several pixel rows of one column and must count once.
    std::set<std::pair<int, int>> marked;
    for (int x = 0; x < picture.width(); ++x) {
        // The trigger line is recognized by its red pixel in the top row.
        if (picture.pixel(x, 0) == QColor(Qt::red).rgb())
            continue;
        for (int y = 0; y < picture.height(); ++y) {
            if (picture.pixel(x, y) != Magenta)
                continue;
            for (int channel = 0; channel < 8; ++channel) {
                // A channel's marks lie in a band two units high that begins at its low level. The
                // band is converted to pixel rows, its end excluded, and magenta outside all bands
                // is ignored.
                if (y >= scale.rowOf(TraceMapping::lowY(channel)) && y < scale.rowOf(TraceMapping::lowY(channel) + 2))
                    marked.insert({channel, x});
            }
        }
    }
    return marked;
}

/// The columns a range of samples touches at zoom 1 (at least one each).
std::set<std::pair<int, int>> expectedColumns(const std::vector<vmodule::SampleRange>& ranges, const QImage& picture,
                                              const SurfaceScale& scale)
{
    std::set<std::pair<int, int>> expected;
    for (const vmodule::SampleRange& range : ranges) {
        // With 800 pixels for 4000 units, samples 105 up to but not including 115 give left 21 and
        // right 23, so columns 21 and 22. The single sample 100 gives left 20 and right 21, so
        // column 20.
        const int left = int(std::floor(range.first * scale.pixelWidth / scale.userWidth));
        const int right = std::max(left + 1, int(std::ceil(range.end * scale.pixelWidth / scale.userWidth)));
        for (int x = left; x < right; ++x) {
            // Leaves out the same columns as markedColumns. Otherwise the two sets would differ
            // wherever a range crosses the trigger line.
            if (picture.pixel(x, 0) != QColor(Qt::red).rgb())
                expected.insert({range.channel, x});
        }
    }
    return expected;
}

/// The main window on a fake port, made in a folder of its own after
/// `prepare` has run there (to put a history file in place).
struct WindowAfter {
    // Takes any callable, so each test can pass a lambda that uses its own variables.
    template <typename Prepare>
    explicit WindowAfter(Prepare prepare)
        : previous(QDir::currentPath())
    {
        // The order matters: first the folder, so that `prepare` writes its file there, then
        // `prepare`, and the window last, because it looks for the history when it is made.
        QDir::setCurrent(folder.path());
        prepare();
        window = std::make_unique<Start>(session, dialogs);
    }
    ~WindowAfter()
    {
        // The window goes first, while the current directory is still the one with its history.
        // The folder is removed only after this body, together with the other members.
        window.reset();
        QDir::setCurrent(previous);
    }

    /// A demo capture of a 4000-sample module (identified first, the first time).
    bool demoCapture()
    {
        WindowControls ui(*window);
        // No samples means that no module has been identified yet. Demo_Mode is triggered on this
        // first call only; later calls go straight to the capture.
        if (session.capture().Sample_Anzahl == 0) {
            serial.replyTo(0, WindowFixture::identification4k());
            // On a timeout the method returns false, and the caller's QVERIFY turns that into a
            // failed test.
            if (!QTest::qWaitFor([this] { return session.capture().Sample_Anzahl == 4000; }, WaitLimitMs))
                return false;
            ui.trigger(QStringLiteral("Demo_Mode"));
        }
        ui.click(QStringLiteral("B_Start"));
        // Can be read without waiting, since a demo capture is complete when the click returns.
        return session.capture().Flag_Daten;
    }

    // The order of the members is needed: they are destroyed from the last to the first, so the
    // folder outlives all that works in it, and `serial` can only be bound after `session` exists.
    QTemporaryDir folder;
    QString previous;
    CaptureSession session{std::make_unique<FakeSerialComm>()};
    // The cast is right because the session was given a FakeSerialComm in the line above. It lets
    // the tests send replies as the module would.
    FakeSerialComm& serial = static_cast<FakeSerialComm&>(session.serial());
    RecordingDialogs dialogs;
    std::unique_ptr<Start> window;
};

}  // namespace

class TestHistoryWindow : public QObject {
    Q_OBJECT

private slots:
    void autoCapturesAreKeptShownAndCompared_data();
    void autoCapturesAreKeptShownAndCompared();
    void steppedBackTheViewWaitsForTheUser();
    void withoutHistoryTheProgramGoesOn_data();
    void withoutHistoryTheProgramGoesOn();
    void removalsAreToldOncePerRun();
    void aLoadedFileGoesIn();
    void theSizeLimitIsASettingOfTheFile();
};

void TestHistoryWindow::autoCapturesAreKeptShownAndCompared_data()
{
    // The options are used twice: to start the module and to work out on the test's side what that
    // module must have changed.
    QTest::addColumn<QStringList>("moduleOptions");
    QTest::newRow("4k, a glitch every 5th capture") << QStringList{"--glitch-every", "5"};
    QTest::newRow("8k, an SPI byte changed every 7th capture")
        << QStringList{"--memory", "8k", "--spi-change-every", "7"};
}

void TestHistoryWindow::autoCapturesAreKeptShownAndCompared()
{
    QFETCH(QStringList, moduleOptions);
    // The leading :: is needed because the local variable from QFETCH hides the function of the
    // same name.
    const vmodule::ModuleOptions options = ::moduleOptions(moduleOptions);
    ModuleWindow s(moduleOptions);
    QVERIFY(s.linked);
    s.window->show();
    QVERIFY(QTest::qWaitForWindowActive(s.window.get()));
    QVERIFY(s.identified());
    s.ui.trigger(QStringLiteral("LA_Verlauf"));
    auto* historyWindow = WindowControls::topLevel<QWidget>(QStringLiteral("Verlauf"));
    QVERIFY(historyWindow);
    // The history window has just been opened and may have become the active one. The main window
    // is made active again before the test goes on with it.
    s.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(s.window.get()));

    // Each capture's picture as it was drawn when it arrived.
    DrawSurface* samplebox = s.ui.surface(QStringLiteral("Samplebox"));
    QList<QImage> pictures;
    QList<Capture> captures;
    // Direct slots run in the order in which they were connected. This one comes after those
    // connected when the window was made, so the new picture is already drawn.
    connect(&s.session, &CaptureSession::captureReady, samplebox, [&](const Capture& capture) {
        // The signal can also come with a capture that holds no data. Such a capture is left out,
        // so that entry k - 1 of both lists belongs to capture number k.
        if (capture.Flag_Daten) {
            // A deep copy, so that later drawing on the surface cannot change the stored picture.
            pictures << samplebox->picture().copy();
            captures << capture;
        }
    });
    s.ui.click(QStringLiteral("B_Auto"));
    s.ui.click(QStringLiteral("B_Start"));
    // Twenty captures contain several 5th ones and at least two 7th ones, so both rows of the
    // table meet their variations.
    QTRY_VERIFY_WITH_TIMEOUT(captures.size() >= 20, 4 * WaitLimitMs);
    s.ui.click(QStringLiteral("B_Stop"));
    // A capture under way when B_Stop is clicked may still arrive. The number taken is final only
    // when the window is idle.
    QTRY_VERIFY_WITH_TIMEOUT(s.idle(), WaitLimitMs);
    const qsizetype taken = captures.size();

    // Every capture once, in order, as the window's list and the file say.
    auto* list = historyWindow->findChild<QTableView*>(QStringLiteral("Verlauf_Liste"));
    QCOMPARE(list->model()->rowCount(), int(taken));
    QStringList numbers;
    for (int k = 1; k <= taken; ++k)
        numbers << QString::number(k);
    QCOMPARE(numbersInFile(historyFile), numbers);
    // Opened for reading only, since the window still has the same file in use.
    HistoryStore reader;
    QCOMPARE(reader.open(historyFile, HistoryStore::Access::ReadOnly), QString());
    for (int k = 1; k <= taken; ++k)
        QCOMPARE(reader.read(k), std::optional(captures[k - 1]));
    reader.close();

    // Stepping shows each capture exactly as it was drawn when it arrived.
    QTest::keyClick(s.window.get(), Qt::Key_Home, Qt::ControlModifier);
    // Ctrl+Home goes to capture 1, the starting point of the walk forward.
    QCOMPARE(samplebox->picture(), pictures[0]);
    for (int k = 2; k <= taken; ++k) {
        // Both keys go one capture forward and take turns: Ctrl+Right for even numbers, Page Down
        // for odd ones. The way back does the same with Ctrl+Left and Page Up.
        QTest::keyClick(s.window.get(), k % 2 ? Qt::Key_PageDown : Qt::Key_Right,
                        k % 2 ? Qt::NoModifier : Qt::ControlModifier);
        QVERIFY2(samplebox->picture() == pictures[k - 1], qPrintable(QStringLiteral("capture %1").arg(k)));
    }
    // Begins one before the newest, which is already shown, and ends on capture 1. The comparison
    // below relies on capture 1 being in view.
    for (int k = int(taken) - 1; k >= 1; --k) {
        QTest::keyClick(s.window.get(), k % 2 ? Qt::Key_PageUp : Qt::Key_Left,
                        k % 2 ? Qt::NoModifier : Qt::ControlModifier);
        QVERIFY2(samplebox->picture() == pictures[k - 1], qPrintable(QStringLiteral("capture %1").arg(k)));
    }

    // Capture 1 as the reference: the marks lie where the module varied the signals.
    QTest::mouseClick(historyWindow->findChild<QPushButton*>(QStringLiteral("Verlauf_Referenz")), Qt::LeftButton);
    // The click went to the history window, so the main window is made active again for the keys.
    s.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(s.window.get()));
    auto* comparison = historyWindow->findChild<QLabel*>(QStringLiteral("Verlauf_Vergleich"));
    const SurfaceScale scale = samplebox->pixelScale();
    for (int k = 1; k <= taken; ++k) {
        // Capture 1 is already shown, so the first pass sends no key.
        if (k > 1)
            QTest::keyClick(s.window.get(), Qt::Key_PageDown);
        const Capture& capture = captures[k - 1];
        // Works out the expected ranges from the options, the capture number and the command,
        // without looking at the samples. This fits because the history numbers the captures from
        // 1 in the order the module sent them.
        const std::vector<vmodule::SampleRange> named
            = vmodule::variedRanges(options, uint64_t(k), frameOf(capture), capture.Daten_Offset);
        const QImage& picture = samplebox->picture();
        // The sets must be equal, so a missing mark fails as well as one too many. Where the
        // module changed nothing, no mark at all may appear.
        QVERIFY2(markedColumns(picture, scale) == expectedColumns(named, picture, scale),
                 qPrintable(QStringLiteral("capture %1: %2").arg(k).arg(rangesText(named))));
        QVERIFY(comparison->text().contains(QStringLiteral(": %1 Unterschiede").arg(named.size())));
        if (named.empty())
            continue;
        // D goes to each place where a difference begins, in order; Shift+D back.
        std::set<int> starts;
        // Several channels can begin to differ at the same sample. They count as separate
        // differences in the text above, but D stops there once: two ranges that start at 500 give
        // one stop.
        for (const vmodule::SampleRange& range : named)
            starts.insert(range.first);
        for (int start : starts) {
            QTest::keyClick(s.window.get(), Qt::Key_D);
            // The blank after the number is part of the search text; without it, sample 50 would
            // also be found in "500".
            QVERIFY2(comparison->text().contains(QStringLiteral("Unterschied bei Sample %1 ").arg(start)),
                     qPrintable(comparison->text()));
        }
        // The view stands at the last place, so the way back begins at the one before it. With a
        // single place the loop has no pass.
        for (auto start = std::next(starts.rbegin()); start != starts.rend(); ++start) {
            QTest::keyClick(s.window.get(), Qt::Key_D, Qt::ShiftModifier);
            QVERIFY(comparison->text().contains(QStringLiteral("Unterschied bei Sample %1 ").arg(*start)));
        }
    }
    // The newest again: Ctrl+End.
    QTest::keyClick(s.window.get(), Qt::Key_End, Qt::ControlModifier);
    // Rows count from 0 and captures from 1, so the newest is in row taken - 1.
    QCOMPARE(list->selectionModel()->selectedRows().value(0).row(), int(taken) - 1);
}

void TestHistoryWindow::steppedBackTheViewWaitsForTheUser()
{
    ModuleWindow s({});
    QVERIFY(s.linked);
    s.window->show();
    QVERIFY(QTest::qWaitForWindowActive(s.window.get()));
    QVERIFY(s.identified());
    s.ui.trigger(QStringLiteral("LA_Verlauf"));
    auto* historyWindow = WindowControls::topLevel<QWidget>(QStringLiteral("Verlauf"));
    auto* waiting = historyWindow->findChild<QLabel*>(QStringLiteral("Verlauf_Wartend"));
    auto* list = historyWindow->findChild<QTableView*>(QStringLiteral("Verlauf_Liste"));
    // Each control of the history window has to explain itself with a tooltip. The name serves as
    // the failure message and tells which one has none.
    for (const char* name :
         {"Verlauf_Datei", "Verlauf_Liste", "Verlauf_Wartend", "Verlauf_Vergleich", "Verlauf_Anheften",
          "Verlauf_Markieren", "Verlauf_Bezeichnung", "Verlauf_Referenz", "Verlauf_Grenze"})
        QVERIFY2(!historyWindow->findChild<QWidget*>(QLatin1String(name))->toolTip().isEmpty(), name);
    s.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(s.window.get()));
    DrawSurface* samplebox = s.ui.surface(QStringLiteral("Samplebox"));

    s.ui.click(QStringLiteral("B_Auto"));
    s.ui.click(QStringLiteral("B_Start"));
    // With three captures in the list, Ctrl+Home is a real step away from the newest.
    QTRY_VERIFY_WITH_TIMEOUT(list->model()->rowCount() >= 3, WaitLimitMs);
    QTest::keyClick(s.window.get(), Qt::Key_Home, Qt::ControlModifier);
    // A copy, because the auto run goes on and could draw on the surface again.
    const QImage first = samplebox->picture().copy();
    const int rowsThen = list->model()->rowCount();
    // The auto run goes on behind capture 1: the view stays, the note counts.
    QTRY_VERIFY_WITH_TIMEOUT(list->model()->rowCount() >= rowsThen + 2, WaitLimitMs);
    QCOMPARE(samplebox->picture(), first);
    // All captures except the first are newer than the one shown: 6 rows mean 5 waiting. No events
    // are handled between here and the check of the text, so the number cannot change in between.
    const int newer = list->model()->rowCount() - 1;
    QVERIFY2(waiting->text().startsWith(QStringLiteral("%1 neuere Aufzeichnungen warten").arg(newer)),
             qPrintable(waiting->text()));
    QVERIFY(historyWindow->windowTitle().contains(QStringLiteral("neuere Aufzeichnungen warten")));
    // The selection has to stay on capture 1 as well, although rows were added below it.
    QCOMPARE(list->selectionModel()->selectedRows().value(0).row(), 0);

    // Ctrl+End follows the newest again: each capture replaces the last.
    QTest::keyClick(s.window.get(), Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(waiting->text(), QString());
    QCOMPARE(historyWindow->windowTitle(), QStringLiteral("Verlauf"));
    // The row count is taken after Ctrl+End, so the wait below ends only with a capture that
    // arrived while the view was following.
    const int following = list->model()->rowCount();
    QTRY_VERIFY_WITH_TIMEOUT(list->model()->rowCount() > following, WaitLimitMs);
    QCOMPARE(list->selectionModel()->selectedRows().value(0).row(), list->model()->rowCount() - 1);
    QCOMPARE(waiting->text(), QString());
    s.ui.click(QStringLiteral("B_Stop"));
    QTRY_VERIFY_WITH_TIMEOUT(s.idle(), WaitLimitMs);
}

void TestHistoryWindow::withoutHistoryTheProgramGoesOn_data()
{
    // The expected texts come from HistoryMessages, so the test follows a change of their wording.
    // Only the beginning of the shown message is compared with them.
    QTest::addColumn<bool>("heldByAnotherProgram");
    QTest::addColumn<QString>("message");
    QTest::newRow("held by another program") << true << HistoryMessages::busy(historyFile);
    QTest::newRow("a file that is no history") << false << HistoryMessages::notHistory(historyFile);
}

void TestHistoryWindow::withoutHistoryTheProgramGoesOn()
{
    QFETCH(bool, heldByAnotherProgram);
    QFETCH(QString, message);
    QProcess holder;
    WindowAfter w([&] {
        if (heldByAnotherProgram) {
            // A proper history is made and closed first, so that the lock of the other program is
            // the only obstacle.
            HistoryStore made;
            QCOMPARE(made.create(historyFile), QString());
            made.close();
            // flock runs the command only once it has the lock, so the line "held" tells that the
            // file is locked. Making the window before that line arrives would leave the outcome
            // to chance.
            holder.start(QStringLiteral("flock"),
                         {historyFile, QStringLiteral("-c"), QStringLiteral("echo held; sleep 60")});
            QVERIFY(holder.waitForReadyRead(WaitLimitMs));
        } else {
            // The QFile object ends with this branch, which writes and closes the file before the
            // window looks at it.
            QFile file(historyFile);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("not a database, just text\n");
        }
    });
    // One message while the window is made, and no more. The program has to start all the same.
    QCOMPARE(w.dialogs.messages.size(), 1);
    QVERIFY2(w.dialogs.messages.first().startsWith(message), qPrintable(w.dialogs.messages.first()));
    w.dialogs.messages.clear();
    QVERIFY(w.demoCapture());
    QVERIFY(w.demoCapture());
    // After two captures only the identification is in the list, so the missing history is not
    // reported again for each capture.
    QCOMPARE(w.dialogs.messages, QStringList{QString::fromLatin1(WindowFixture::identification4k())});
    if (heldByAnotherProgram) {
        // Ends the holder at once instead of leaving it to its 60 seconds, and waits until the
        // process is gone.
        holder.kill();
        holder.waitForFinished();
    }
}

void TestHistoryWindow::removalsAreToldOncePerRun()
{
    WindowAfter w([] {
        HistoryStore made;
        QCOMPARE(made.create(historyFile), QString());
        QVERIFY(made.setSizeLimit(1));  // every new capture makes room
    });
    // Opening a history with such a small limit is not worth a message; only a removal is.
    QCOMPARE(w.dialogs.messages, QStringList());
    for (int k = 0; k < 4; ++k)
        QVERIFY(w.demoCapture());
    // The list also holds the identification, so only messages with the word for the size limit
    // are counted. Four captures must bring exactly one.
    const QStringList told = w.dialogs.messages.filter(QStringLiteral("Größengrenze"));
    QCOMPARE(told.size(), 1);
    QVERIFY(told.first().contains(historyFile));
}

void TestHistoryWindow::aLoadedFileGoesIn()
{
    WindowFixture f;
    f.demoCaptureWithout(3);
    // Two answers for two dialogs: the first goes to the save, the second to the load.
    f.dialogs.fileAnswers << QStringLiteral("demo.qnd") << QStringLiteral("demo.qnd");
    f.ui.trigger(QStringLiteral("LA_Save"));
    f.ui.trigger(QStringLiteral("LA_Load"));
    // A copy, because the window is destroyed before the comparison.
    const Capture loaded = f.capture();
    f.window.reset();  // gives up the history
    HistoryStore reader;
    QCOMPARE(reader.open(historyFile, HistoryStore::Access::ReadOnly), QString());
    // The demo capture is number 1. Loading its file adds a second entry and does not replace the
    // first.
    QCOMPARE(reader.count(), 2);
    QCOMPARE(reader.read(2), std::optional(loaded));
}

void TestHistoryWindow::theSizeLimitIsASettingOfTheFile()
{
    WindowFixture f;
    f.ui.trigger(QStringLiteral("LA_Verlauf"));
    auto* historyWindow = WindowControls::topLevel<QWidget>(QStringLiteral("Verlauf"));
    auto* limit = historyWindow->findChild<QSpinBox*>(QStringLiteral("Verlauf_Grenze"));
    QCOMPARE(limit->value(), 1000);  // a new history keeps 1 GB
    // The box counts in millions of bytes: 5 is stored as 5,000,000, and 0 is stored as 0.
    for (const auto& [typed, bytes] :
         {std::pair{QStringLiteral("5"), qint64(5'000'000)}, {QStringLiteral("0"), qint64(0)}}) {
        // Selecting the text first makes the typed digits replace the old value; otherwise they
        // would be added to it.
        limit->selectAll();
        QTest::keyClicks(limit, typed);
        QTest::keyClick(limit, Qt::Key_Return);
        QCOMPARE(f.dialogs.messages, QStringList());
        // A new reader for each value, while the window is still open. This shows that the limit
        // is in the file at once and not only after closing.
        HistoryStore reader;
        QCOMPARE(reader.open(historyFile, HistoryStore::Access::ReadOnly), QString());
        QCOMPARE(reader.sizeLimit(), bytes);
    }
}

// As each test file has its own main(), this one is built as a program of its own.
QTEST_MAIN(TestHistoryWindow)
#include "tst_historywindow.moc"
