// "Analyse" → "Trend …" through the window (offscreen, fake port): a history
// of module captures opened for reading, one dot per capture where a plain
// measurement puts it, a click on a dot naming its capture, and captures
// appended meanwhile.
#include "HistoryCaptures.h"
#include "ReferenceMeasurement.h"
#include "WindowFixture.h"

#include "history/HistoryStore.h"
#include "window/TrendView.h"
#include "window/TrendWindow.h"

#include <QComboBox>
#include <QSignalSpy>

namespace {

/// A history of captures of every memory size and both clocks, arriving one after another.
QString writeHistory(const QString& path, std::vector<Capture>& captures, int count)
{
    HistoryStore store;
    if (!store.create(path).isEmpty())
        return {};
    for (int n = 0; n < count; ++n) {
        Capture capture = moduleCapture(ModuleSampleCounts[n % 4], n % 2 ? ModuleClock::MHz50 : ModuleClock::MHz80,
                                        uint8_t(n % 6), uint64_t(n));
        capture.arrivedAt = QDateTime(QDate(2026, 12, 24), QTime(8, 0)).addSecs(n * n);
        captures.push_back(capture);
        if (!store.append(capture).stored())
            return {};
    }
    return path;
}

/// The duty cycle of channel `channel`, plainly.
std::optional<double> plainDuty(const Capture& capture, int channel)
{
    return ReferenceMeasurement(capture, channel, 0, capture.Sample_Anzahl - 1).duty;
}

/// The trend window opened from the menu on the history at `path`.
TrendWindow* openTrend(WindowFixture& f, const QString& path)
{
    f.dialogs.fileAnswers << path;
    f.ui.trigger(QStringLiteral("LA_Trend"));
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* trend = qobject_cast<TrendWindow*>(window); trend && trend->isVisible())
            return QTest::qWaitForWindowExposed(trend) ? trend : nullptr;
    }
    return nullptr;
}

/// The main window with the trend open on a history of `count` captures.
struct TrendFixture : WindowFixture {
    explicit TrendFixture(int count)
        : path(writeHistory(folder.filePath(QStringLiteral("verlauf.sqlite")), captures, count))
        , trend(path.isEmpty() ? nullptr : openTrend(*this, path))
        , view(trend ? trend->findChild<TrendView*>(QStringLiteral("Trend")) : nullptr)
    {
    }

    std::vector<Capture> captures;
    QString path;
    TrendWindow* trend;
    TrendView* view;
};

}  // namespace

class TestTrendWindow : public QObject {
    Q_OBJECT
private slots:
    void dotsLieWhereThePlainMeasurementPutsThem_data();
    void dotsLieWhereThePlainMeasurementPutsThem();
    void aClickNamesTheCapture();
    void cancelOpensNothing();
    void readingAgainShowsNewCaptures();
};

void TestTrendWindow::dotsLieWhereThePlainMeasurementPutsThem_data()
{
    QTest::addColumn<int>("channel");
    for (const int channel : {0, 3, 6})
        QTest::addRow("duty of channel %d", channel) << channel;
}

void TestTrendWindow::dotsLieWhereThePlainMeasurementPutsThem()
{
    QFETCH(int, channel);
    TrendFixture f(12);
    QVERIFY(f.trend);
    TrendWindow* trend = f.trend;
    const std::vector<Capture>& captures = f.captures;
    QCOMPARE(f.dialogs.openFilters, QStringList{QStringLiteral("Verlauf (*.sqlite)")});
    auto* channels = trend->findChild<QComboBox*>(QStringLiteral("B_Trend_Kanal"));
    QTest::keyClick(channels, Qt::Key_Home);
    for (int n = 0; n < channel; ++n)
        QTest::keyClick(channels, Qt::Key_Down);
    QCOMPARE(channels->currentData().toInt(), channel);

    const TrendView* view = f.view;
    QCOMPARE(view->points().size(), captures.size());
    for (size_t i = 0; i < captures.size(); ++i) {
        QCOMPARE(view->points()[i].number, qint64(i + 1));
        const std::optional<double> duty = plainDuty(captures[i], channel);
        QCOMPARE(view->dotOf(i).has_value(), duty.has_value());
        if (!duty)
            continue;
        for (size_t j = 0; j < i; ++j) {
            const std::optional<double> other = plainDuty(captures[j], channel);
            if (!other)
                continue;
            // Later captures lie to the right, larger values higher up.
            QVERIFY(view->dotOf(j)->x() < view->dotOf(i)->x());
            if (*other < *duty - 1e-9)
                QVERIFY(view->dotOf(j)->y() >= view->dotOf(i)->y());
            if (*other > *duty + 1e-9)
                QVERIFY(view->dotOf(j)->y() <= view->dotOf(i)->y());
        }
    }
}

void TestTrendWindow::aClickNamesTheCapture()
{
    TrendFixture f(8);
    QVERIFY(f.trend);
    TrendView* view = f.view;
    QSignalSpy chosen(f.trend, &TrendWindow::captureChosen);
    int clicked = 0;
    for (size_t i = 0; i < view->points().size(); ++i) {
        if (const std::optional<QPoint> dot = view->dotOf(i)) {
            QTest::mouseClick(view, Qt::LeftButton, {}, *dot + QPoint(2, -1));
            QCOMPARE(chosen.size(), ++clicked);
            QCOMPARE(chosen.last().at(0).toLongLong(), view->points()[i].number);
        }
    }
    QVERIFY(clicked > 0);
    // Far from every dot, a click chooses nothing.
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(2, 2));
    QCOMPARE(chosen.size(), clicked);
}

void TestTrendWindow::cancelOpensNothing()
{
    WindowFixture f;
    f.dialogs.fileAnswers << QString();
    f.ui.trigger(QStringLiteral("LA_Trend"));
    for (QWidget* window : QApplication::topLevelWidgets())
        QVERIFY(!qobject_cast<TrendWindow*>(window));
}

void TestTrendWindow::readingAgainShowsNewCaptures()
{
    TrendFixture f(3);
    QVERIFY(f.trend);
    QCOMPARE(f.view->points().size(), size_t(3));
    {
        // Another program appends while the trend is open.
        HistoryStore writer;
        QVERIFY(writer.open(f.path, HistoryStore::Access::Write).isEmpty());
        QVERIFY(writer.append(moduleCapture(8000, ModuleClock::MHz80, 2, 99)).stored());
    }
    QTest::mouseClick(f.trend->findChild<QPushButton*>(QStringLiteral("B_Trend_Neu")), Qt::LeftButton);
    QCOMPARE(f.view->points().size(), size_t(4));
}

QTEST_MAIN(TestTrendWindow)
#include "tst_trendwindow.moc"
