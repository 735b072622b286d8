// The history as the window walks it: the list it shows is the file's, steps
// lead to the nearest captures still held, and a held capture is the stored one.
#include "HistoryCaptures.h"

#include "history/HistoryBrowser.h"
#include "history/HistoryMessages.h"

#include <QTemporaryDir>
#include <QTest>

class TestHistoryBrowser : public QObject {
    Q_OBJECT

private slots:
    void theListIsTheFiles();
    void stepsFromTheShownCapture_data();
    void stepsFromTheShownCapture();
    void stepsGoOnAroundRemovedCaptures();
    void anotherWriterIsRefused();
};

namespace {

/// A history of `count` numbered captures, the last one live.
struct Filled {
    explicit Filled(int count)
    {
        error = browser.openOrCreate(folder.filePath(QStringLiteral("v.sqlite")));
        for (int k = 1; k <= count; ++k)
            browser.append(numberedCapture(k));
    }
    QList<HistoryEntry> fileEntries() const
    {
        HistoryStore reader;
        reader.open(browser.path(), HistoryStore::Access::ReadOnly);
        return reader.entries();
    }
    QTemporaryDir folder;
    HistoryBrowser browser;
    QString error;
};

}  // namespace

void TestHistoryBrowser::theListIsTheFiles()
{
    Filled f(6);
    QCOMPARE(f.error, QString());
    QVERIFY(f.browser.setPinned(2, true));
    QVERIFY(f.browser.setFlagged(3, true));
    QVERIFY(f.browser.setLabel(4, QStringLiteral("Überlauf")));
    QVERIFY(f.browser.setReference(5));
    QVERIFY(f.browser.setReference(1));
    QCOMPARE(f.browser.entries(), f.fileEntries());
    // Under a tiny limit every append removes what it may: the list follows.
    QVERIFY(!f.browser.setPinned(99, true));
    HistoryStore limiter;
    f.browser.close();
    QCOMPARE(limiter.open(f.folder.filePath(QStringLiteral("v.sqlite")), HistoryStore::Access::Write), QString());
    QVERIFY(limiter.setSizeLimit(1));
    limiter.close();
    QCOMPARE(f.browser.open(f.folder.filePath(QStringLiteral("v.sqlite"))), QString());
    const HistoryAppend appended = f.browser.append(numberedCapture(7));
    QVERIFY(!appended.removed.isEmpty());
    QCOMPARE(f.browser.entries(), f.fileEntries());
    QCOMPARE(f.browser.entries().constLast().number, 7);
}

void TestHistoryBrowser::stepsFromTheShownCapture_data()
{
    QTest::addColumn<int>("held");  // 0: the live capture, the newest
    QTest::addColumn<int>("previous");
    QTest::addColumn<int>("next");
    QTest::addColumn<int>("newer");
    QTest::newRow("following the newest") << 0 << 4 << 0 << 0;
    QTest::newRow("back at the first") << 1 << 0 << 2 << 4;
    QTest::newRow("in the middle") << 3 << 2 << 4 << 2;
    QTest::newRow("the newest held is following again") << 5 << 4 << 0 << 0;
}

void TestHistoryBrowser::stepsFromTheShownCapture()
{
    QFETCH(int, held);
    QFETCH(int, previous);
    QFETCH(int, next);
    QFETCH(int, newer);
    Filled f(5);
    QVERIFY(f.browser.isLive(5));
    if (held && f.browser.isLive(held)) {
        f.browser.follow();
    } else if (held) {
        const Capture* shown = f.browser.hold(held);
        QVERIFY(shown);
        QCOMPARE(*shown, numberedCapture(held));
    }
    QCOMPARE(f.browser.shown(), std::optional<CaptureNumber>(held ? held : 5));
    QCOMPARE(f.browser.previous().value_or(0), previous);
    QCOMPARE(f.browser.next().value_or(0), next);
    QCOMPARE(f.browser.newerCount(), newer);
    QCOMPARE(f.browser.following(), newer == 0);
    QCOMPARE(f.browser.first(), std::optional<CaptureNumber>(1));
    QCOMPARE(f.browser.last(), std::optional<CaptureNumber>(5));
    // A live capture that is no capture of the history: a step back is the newest.
    f.browser.follow();
    f.browser.liveReplaced();
    QCOMPARE(f.browser.previous(), std::optional<CaptureNumber>(5));
    QCOMPARE(f.browser.next(), std::nullopt);
}

void TestHistoryBrowser::stepsGoOnAroundRemovedCaptures()
{
    Filled f(5);
    QVERIFY(f.browser.setPinned(1, true));
    QVERIFY(f.browser.hold(3));
    f.browser.close();
    HistoryStore limiter;
    QCOMPARE(limiter.open(f.folder.filePath(QStringLiteral("v.sqlite")), HistoryStore::Access::Write), QString());
    QVERIFY(limiter.setSizeLimit(1));
    limiter.close();
    QCOMPARE(f.browser.open(f.folder.filePath(QStringLiteral("v.sqlite"))), QString());
    QVERIFY(f.browser.hold(4));
    f.browser.append(numberedCapture(6));  // removes 2 to 5 but not the pinned 1
    QCOMPARE(f.browser.entries().size(), 2);
    // Capture 4 stays shown though it left the file; its neighbours are 1 and 6.
    QCOMPARE(f.browser.shown(), std::optional<CaptureNumber>(4));
    QCOMPARE(f.browser.previous(), std::optional<CaptureNumber>(1));
    QCOMPARE(f.browser.next(), std::optional<CaptureNumber>(6));
    QCOMPARE(f.browser.newerCount(), 1);
    QVERIFY(!f.browser.hold(3));
    QVERIFY(!f.browser.lastError().isEmpty());
}

void TestHistoryBrowser::anotherWriterIsRefused()
{
    Filled f(1);
    HistoryBrowser second;
    QCOMPARE(second.openOrCreate(f.browser.path()), HistoryMessages::busy(f.browser.path()));
    QVERIFY(!second.isOpen());
    QCOMPARE(second.append(numberedCapture(2)).stored(), false);
}

QTEST_GUILESS_MAIN(TestHistoryBrowser)
#include "tst_historybrowser.moc"
