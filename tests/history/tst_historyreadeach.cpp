#include "history/HistoryStore.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "HistoryCaptures.h"

using Access = HistoryStore::Access;

namespace {

/// Runs `sql` on the file with the sqlite3 shell, as another program would
/// change it; the shell's error text, empty when it succeeded.
QString changeWithShell(const QString& path, const QString& sql)
{
    QProcess shell;
    shell.start(QStringLiteral("sqlite3"), {path, sql});
    if (!shell.waitForFinished(60000) || shell.exitCode() != 0)
        return QStringLiteral("sqlite3 failed: ") + QString::fromUtf8(shell.readAllStandardError());
    return {};
}

/// What readEach handed over.
struct Visited {
    QList<HistoryEntry> entries;
    QList<Capture> captures;
};

Visited readEach(const HistoryStore& store, bool& read)
{
    Visited visited;
    read = store.readEach([&visited](const HistoryEntry& entry, const Capture& capture) {
        visited.entries.append(entry);
        visited.captures.append(capture);
    });
    return visited;
}

}  // namespace

/// One pass over every capture of a history gives what the list and the
/// reads of each capture give, and stops at a damaged record.
class TestHistoryReadEach : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_path = m_dir->filePath(QStringLiteral("verlauf.sqlite"));
    }

    void sameAsEntriesAndReads_data();
    void sameAsEntriesAndReads();
    void damagedRecord_data();
    void damagedRecord();

private:
    /// A history at m_path of `count` captures of `samples`, the second
    /// removed, the third pinned and labelled, the fourth flagged and the
    /// reference; closed again.
    void makeHistory(int samples, int count);

    QString m_path;
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestHistoryReadEach::makeHistory(int samples, int count)
{
    HistoryStore store;
    QCOMPARE(store.create(m_path), QString());
    for (int i = 0; i < count; ++i) {
        const ModuleClock clock = i % 2 ? ModuleClock::MHz50 : ModuleClock::MHz80;
        const Capture capture
            = moduleCapture(samples, clock, static_cast<uint8_t>(i % 15), static_cast<uint64_t>(i), i % 3 == 0);
        QVERIFY(store.append(capture).stored());
    }
    if (count >= 4) {
        QVERIFY(store.remove(2));
        QVERIFY(store.setPinned(3, true));
        QVERIFY(store.setLabel(3, QStringLiteral("Übertragung ohne Antwort")));
        QVERIFY(store.setFlagged(4, true, QStringLiteral("Regel: SPI-Wort fehlt")));
        QVERIFY(store.setReference(4));
    }
}

void TestHistoryReadEach::sameAsEntriesAndReads_data()
{
    QTest::addColumn<int>("samples");
    QTest::addColumn<int>("count");
    for (const int samples : ModuleSampleCounts) {
        QTest::addRow("one capture of %d samples", samples) << samples << 1;
        QTest::addRow("six captures of %d samples with marks and a gap", samples) << samples << 6;
    }
    QTest::newRow("no capture") << 4000 << 0;
}

void TestHistoryReadEach::sameAsEntriesAndReads()
{
    QFETCH(int, samples);
    QFETCH(int, count);
    makeHistory(samples, count);
    HistoryStore store;
    QCOMPARE(store.open(m_path, Access::ReadOnly), QString());
    bool read = false;
    const Visited visited = readEach(store, read);
    QVERIFY2(read, qPrintable(store.lastError()));
    QCOMPARE(store.lastError(), QString());
    QCOMPARE(visited.entries, store.entries());
    for (qsizetype i = 0; i < visited.entries.size(); ++i)
        QCOMPARE(visited.captures[i], store.read(visited.entries[i].number));
}

void TestHistoryReadEach::damagedRecord_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("message");
    const QString capture3 = QStringLiteral("Die Aufnahme 3 im Verlauf %1 ist beschädigt.");
    const QString history = QStringLiteral("Der Verlauf %1 ist beschädigt.");
    QTest::newRow("samples missing") << "DELETE FROM capture_samples WHERE number = 3" << capture3;
    QTest::newRow("samples no zlib stream")
        << "UPDATE capture_samples SET zlib = x'789c0102' WHERE number = 3" << capture3;
    QTest::newRow("samples of another size")
        << "UPDATE capture_samples SET byte_count = 100 WHERE number = 3" << capture3;
    QTest::newRow("a set-up out of range") << "UPDATE captures SET data_offset = 1e10 WHERE number = 3" << capture3;
    QTest::newRow("a pin neither 0 nor 1") << "UPDATE captures SET pinned = 7 WHERE number = 3" << history;
    QTest::newRow("a sample time beyond a byte")
        << "UPDATE captures SET sampletime_code = 300 WHERE number = 3" << history;
}

/// The captures before the damaged one are handed over, then it stops with
/// the message a read of it gives.
void TestHistoryReadEach::damagedRecord()
{
    QFETCH(QString, damage);
    QFETCH(QString, message);
    makeHistory(8000, 6);
    QCOMPARE(changeWithShell(m_path, damage), QString());
    HistoryStore store;
    QCOMPARE(store.open(m_path, Access::ReadOnly), QString());
    bool read = true;
    const Visited visited = readEach(store, read);
    QVERIFY(!read);
    QCOMPARE(store.lastError(), message.arg(m_path));
    QCOMPARE(visited.entries.size(), 1);
    QCOMPARE(visited.entries.first().number, 1);
}

QTEST_GUILESS_MAIN(TestHistoryReadEach)
#include "tst_historyreadeach.moc"
