/*
 * Tests HistoryStore on real SQLite files in a temporary folder. A test typically creates a
 * history at m_path, appends captures whose numbers then count up from 1, and checks the results
 * through the same store, a second one or the file opened again. Two outside views complete this:
 * execOn prepares or alters files over a plain Qt connection, and sqliteShell reads them with the
 * sqlite3 program. Messages are compared by their German text, so a change of wording in the store
 * has to be followed here.
 */
#include "history/HistoryStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <sys/stat.h>

#include "FileSizeLimit.h"
#include "HistoryCaptures.h"
#include "TestFiles.h"

using Access = HistoryStore::Access;

namespace {

/// Runs statements on a database file with a plain connection of its own,
/// as another program would; false when one fails.
bool execOn(const QString& path, const QStringList& statements)
{
    // The first failure clears this, and the remaining statements are then skipped; a file that
    // can't be opened runs none of them.
    bool done = true;
    {
        // The connection and the query live in a block of their own because Qt wants no object
        // using a connection left when removeDatabase is called; otherwise it warns that the
        // connection is still in use.
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("test-raw"));
        database.setDatabaseName(path);
        done = database.open();
        QSqlQuery query(database);
        for (const QString& statement : statements) {
            if (done && !query.exec(statement)) {
                qWarning() << statement << query.lastError().text();
                done = false;
            }
        }
    }
    // Frees the connection name, so that the next call can add a connection under it again.
    QSqlDatabase::removeDatabase(QStringLiteral("test-raw"));
    return done;
}

/// What the sqlite3 shell prints for `sql` on the file, opened read-only.
QString sqliteShell(const QString& path, const QString& sql)
{
    QProcess shell;
    // Needs sqlite3 on the search path. If it can't start, waitForFinished returns false and the
    // caller gets the failure text, which then shows up in the failed comparison.
    shell.start(QStringLiteral("sqlite3"), {QStringLiteral("-readonly"), path, sql});
    if (!shell.waitForFinished(60000) || shell.exitCode() != 0)
        return QStringLiteral("sqlite3 failed: ") + QString::fromUtf8(shell.readAllStandardError());
    // Trimmed because the shell ends its output with a newline; expected texts can then be written
    // without one.
    return QString::fromUtf8(shell.readAllStandardOutput()).trimmed();
}

// The capture numbers in the order of the entries, so that a comparison with a list checks the
// order as well as the contents.
QList<CaptureNumber> numbersOf(const QList<HistoryEntry>& entries)
{
    QList<CaptureNumber> numbers;
    for (const HistoryEntry& entry : entries)
        numbers.append(entry.number);
    return numbers;
}

}  // namespace

// Qt Test runs the private slots as tests and pairs a slot ending in _data with the one of the
// same name, which then runs once for each row. The helpers stand outside the slots so that they
// aren't run as tests.
class TestHistoryStore : public QObject {
    Q_OBJECT

private:
    QString m_path;
    // Owns the folder that m_path points into; replacing or destroying it deletes the folder with
    // the files left in it.
    std::unique_ptr<QTemporaryDir> m_dir;

    /// A new history at m_path holding `captures`, left open for writing.
    void createWith(HistoryStore& store, const QList<Capture>& captures)
    {
        // A failed check in here returns from this helper only. The test is recorded as failed,
        // but its function goes on after the call.
        QCOMPARE(store.create(m_path), QString());
        for (const Capture& capture : captures)
            QVERIFY2(store.append(capture).stored(), qPrintable(store.lastError()));
    }

    /// The files in the history's folder but SQLite's log and index of a
    /// file in write-ahead-log mode, which a reader may leave there.
    QStringList filesBeside() const
    {
        // The two side files are left out because opening a history for reading may create them,
        // and badFiles would otherwise take them for a change to the folder.
        QStringList files = QDir(m_dir->path()).entryList(QDir::Files);
        files.removeIf([](const QString& name) { return name.endsWith(u"-wal") || name.endsWith(u"-shm"); });
        return files;
    }

private slots:
    // Qt Test calls this before each test function and before each data row, so no test finds a
    // history left by the one before.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_path = m_dir->filePath(QStringLiteral("verlauf.sqlite"));
    }

    void roundTrip_data()
    {
        QTest::addColumn<int>("samples");
        QTest::addColumn<ModuleClock>("clock");
        QTest::addColumn<int>("code");
        for (const int samples : ModuleSampleCounts) {
            for (const ModuleClock clock : {ModuleClock::MHz50, ModuleClock::MHz80}) {
                // Codes count from 0, so the highest valid one is one below the number of codes
                // for this clock. The rows take the lowest, one in between and the highest.
                const int last = sampleTimeCodes(clock) - 1;
                for (const int code : {0, 6, last}) {
                    QTest::addRow("%d samples, %s, %g ns", samples, clock == ModuleClock::MHz50 ? "50 MHz" : "80 MHz",
                                  samplePeriodNs(clock, static_cast<uint8_t>(code)))
                        << samples << clock << code;
                }
            }
        }
    }

    /// A capture read back is the capture appended, time and sample period
    /// included, in the writing store and after the file was opened again.
    void roundTrip()
    {
        QFETCH(int, samples);
        QFETCH(ModuleClock, clock);
        QFETCH(int, code);
        // The two captures differ only in their last argument. Two records in one file make sure
        // that a read picks its record by number.
        const QList<Capture> captures{moduleCapture(samples, clock, static_cast<uint8_t>(code), 1),
                                      moduleCapture(samples, clock, static_cast<uint8_t>(code), 2)};
        {
            // The block ends the writing store's life before the reader opens the file, so the
            // second half of the test depends on what is in the file.
            HistoryStore store;
            createWith(store, captures);
            QCOMPARE(store.read(1), captures[0]);
            QCOMPARE(store.read(2), captures[1]);
        }
        HistoryStore reader;
        QCOMPARE(reader.open(m_path, Access::ReadOnly), QString());
        QCOMPARE(reader.read(1), captures[0]);
        QCOMPARE(reader.read(2), captures[1]);
        // Only 1 and 2 were given out. Reading a number that isn't there yields no capture and
        // leaves a message naming the number.
        QVERIFY(!reader.read(3));
        QVERIFY(reader.lastError().contains(QStringLiteral("keine Aufnahme 3")));
    }

    void roundTripOfOtherCaptures_data()
    {
        QTest::addColumn<Capture>("capture");
        // One variable serves all rows: streaming it into a row stores a copy, so later changes to
        // it don't reach the rows already added.
        Capture capture = moduleCapture(8000, ModuleClock::MHz80, 3, 5);
        capture.arrivedAt = QDateTime();
        QTest::newRow("no arrival time") << capture;
        capture = moduleCapture(8000, ModuleClock::MHz80, 3, 5);
        // 999 ms shows whether the arrival time keeps its milliseconds; a time stored in whole
        // seconds would come back as 12:00:00.000.
        capture.arrivedAt = QDateTime(QDate(2027, 6, 30), QTime(12, 0, 0, 999), Qt::UTC);
        QTest::newRow("arrival at UTC") << capture;
        // The offset is in seconds: 5 * 3600 + 1800 = 19800, which is UTC+05:30. Storing whole
        // hours only would lose the half hour. The other fields are still those of the row above.
        capture.arrivedAt = QDateTime(QDate(2027, 6, 30), QTime(12, 0, 0, 1), QTimeZone(5 * 3600 + 1800));
        QTest::newRow("arrival half an hour off the hour") << capture;
        // Starts from a default capture, so that only the two sizes set below differ from the
        // defaults and the sample buffer stays as the default leaves it.
        capture = Capture();
        capture.Sample_Anzahl = 8000;
        capture.Puffer_Groesse = 8400;
        QTest::newRow("cleared buffer, no samples, no module") << capture;
        capture = moduleCapture(4000, ModuleClock::MHz50, 0, 9);
        capture.Daten_Offset = -40;
        capture.Flag_Daten = false;
        capture.HW_Version = QStringLiteral("Prüfmodul ä");
        QTest::newRow("offset before the buffer, not aligned, umlaut") << capture;
        capture = moduleCapture(32000, ModuleClock::MHz80, 0, 11);
        // The buffer is 20 bytes longer than the sample count, so the round trip has to bring back
        // the whole buffer and not just Sample_Anzahl bytes of it.
        capture.Sample_Anzahl = 1'000'000;
        capture.Sample_Daten.resize(1'000'020);
        // Random bytes hardly compress, so this row also covers a record that stays about as large
        // as its buffer. The bytes differ from run to run.
        for (size_t i = 0; i < capture.Sample_Daten.size(); ++i)
            capture.Sample_Daten[i] = static_cast<uint8_t>(QRandomGenerator::global()->bounded(256));
        capture.Trigger_Pos = 654'321;
        QTest::newRow("imported million random samples") << capture;
    }

    void roundTripOfOtherCaptures()
    {
        QFETCH(Capture, capture);
        HistoryStore store;
        createWith(store, {capture});
        store.close();
        QCOMPARE(store.open(m_path, Access::ReadOnly), QString());
        QCOMPARE(store.read(1), capture);
        // The arrival time is checked in the list too, since entries() hands it out separately
        // from the capture. value(0) gives a default entry if the list is empty, where an index
        // would be out of range.
        QCOMPARE(store.entries().value(0).arrivedAt, capture.arrivedAt);
    }

    /// The light list names each capture's set-up as the capture has it.
    void entriesDescribeTheCaptures()
    {
        // The two captures differ in each argument, so an entry filled from the wrong row would
        // show.
        const Capture first = moduleCapture(16000, ModuleClock::MHz50, 14, 3);
        const Capture second = moduleCapture(4000, ModuleClock::MHz80, 0, 4);
        HistoryStore store;
        createWith(store, {first, second});
        const QList<HistoryEntry> entries = store.entries();
        QCOMPARE(entries.size(), 2);
        for (int i = 0; i < 2; ++i) {
            const Capture& capture = i == 0 ? first : second;
            const HistoryEntry& entry = entries[i];
            QCOMPARE(entry.number, i + 1);
            QCOMPARE(entry.arrivedAt, capture.arrivedAt);
            // Checked on its own because QDateTime compares points in time: 12:00 at UTC+05:30
            // equals 06:30 UTC, so the comparison above would pass with the offset lost.
            QCOMPARE(entry.arrivedAt.offsetFromUtc(), capture.arrivedAt.offsetFromUtc());
            QCOMPARE(entry.triggerPattern, capture.triggerPattern);
            QCOMPARE(entry.triggerMask, capture.triggerMask);
            QCOMPARE(entry.sampleTimeCode, capture.sampleTimeCode);
            QCOMPARE(entry.pretriggerCode, capture.pretriggerCode);
            QCOMPARE(entry.Takt_Zeit, capture.Takt_Zeit);
            QCOMPARE(entry.Sample_Anzahl, capture.Sample_Anzahl);
            QCOMPARE(entry.Trigger_Pos, capture.Trigger_Pos);
            QVERIFY(!entry.pinned && !entry.flagged && !entry.reference);
        }
    }

    /// Numbers go up by one in arrival order and a removed number is not
    /// given again, not even the last one and not after the file was closed.
    void numbersAreNeverReused()
    {
        HistoryStore store;
        createWith(store, {});
        // An empty history has no first or last capture, which is told apart from a number by
        // nullopt.
        QCOMPARE(store.first(), std::nullopt);
        QCOMPARE(store.last(), std::nullopt);
        for (qint64 number = 1; number <= 5; ++number)
            QCOMPARE(store.append(numberedCapture(number)).number, number);
        // Removes the highest number on purpose: taking the highest one left plus one would give 5
        // again, while the append below has to get 6.
        QVERIFY(store.remove(5));
        QVERIFY(store.remove(2));
        // Removing a number twice is an error with a message, not a silent success.
        QVERIFY(!store.remove(2));
        QVERIFY(store.lastError().contains(QStringLiteral("keine Aufnahme 2")));
        QCOMPARE(store.append(numberedCapture(6)).number, 6);
        store.close();
        QCOMPARE(store.open(m_path, Access::Write), QString());
        QCOMPARE(store.append(numberedCapture(7)).number, 7);

        // Seven numbers were given out and 2 and 5 removed, which leaves these five.
        QCOMPARE(numbersOf(store.entries()), (QList<CaptureNumber>{1, 3, 4, 6, 7}));
        QCOMPARE(store.count(), 5);
        QCOMPARE(store.first(), 1);
        QCOMPARE(store.last(), 7);
        // Neighbours are found across gaps: after 1 comes 3 because 2 is gone, and after 4 comes 6
        // because 5 is gone. Beyond either end there is nullopt.
        QCOMPARE(store.next(1), 3);
        QCOMPARE(store.next(4), 6);
        QCOMPARE(store.previous(6), 4);
        QCOMPARE(store.previous(3), 1);
        QCOMPARE(store.previous(1), std::nullopt);
        QCOMPARE(store.next(7), std::nullopt);
        QCOMPARE(store.read(6), numberedCapture(6));
        QVERIFY(!store.read(2));
    }

    /// Pins, flags with their reason, labels and the reference are in the
    /// file: a reader opened later sees them.
    void userMarksPersist()
    {
        {
            HistoryStore store;
            createWith(store, {numberedCapture(1), numberedCapture(2), numberedCapture(3), numberedCapture(4)});
            QVERIFY(store.setPinned(1, true));
            QVERIFY(store.setFlagged(2, true, QStringLiteral("Glitch auf Kanal 3, über 2 µs")));
            QVERIFY(store.setFlagged(3, true, QStringLiteral("wird zurückgenommen")));
            // Withdrawing a flag has to clear its reason as well; the reader below expects an
            // empty reason for capture 3.
            QVERIFY(store.setFlagged(3, false));
            // Double quotes and a dash outside ASCII have to come back from the file unchanged.
            QVERIFY(store.setLabel(3, QStringLiteral("Messung \"A\", Kanal 0–7")));
            QVERIFY(store.setReference(4));
            QVERIFY(!store.setPinned(9, true));
            QVERIFY(store.lastError().contains(QStringLiteral("keine Aufnahme 9")));
            // A refused change of the reference leaves the old one in place, so it is still 4
            // afterwards.
            QVERIFY(!store.setReference(9));
            QCOMPARE(store.reference(), 4);
        }
        HistoryStore reader;
        QCOMPARE(reader.open(m_path, Access::ReadOnly), QString());
        const QList<HistoryEntry> entries = reader.entries();
        QCOMPARE(entries.size(), 4);
        QVERIFY(entries[0].pinned && !entries[0].flagged);
        QVERIFY(entries[1].flagged && !entries[1].pinned);
        QCOMPARE(entries[1].reason, QStringLiteral("Glitch auf Kanal 3, über 2 µs"));
        QVERIFY(!entries[2].flagged);
        QCOMPARE(entries[2].reason, QString());
        QCOMPARE(entries[2].label, QStringLiteral("Messung \"A\", Kanal 0–7"));
        QVERIFY(entries[3].reference && !entries[2].reference);
        QCOMPARE(reader.reference(), 4);
    }

    void referenceIsClearedWithItsCapture()
    {
        HistoryStore store;
        createWith(store, {numberedCapture(1), numberedCapture(2)});
        QVERIFY(store.setReference(2));
        // Being the reference keeps a capture from the size limit's removal, but not from an
        // explicit remove, which takes the reference away with it.
        QVERIFY(store.remove(2));
        QCOMPARE(store.reference(), std::nullopt);
        QVERIFY(store.setReference(1));
        // Passing nullopt drops the reference and leaves the capture in the history.
        QVERIFY(store.setReference(std::nullopt));
        QCOMPARE(store.reference(), std::nullopt);
    }

    /// A reader changes nothing: every change is refused with its reason.
    void readerChangesNothing()
    {
        // The writer stays open throughout, so reader and writer hold the same file at once.
        HistoryStore writer;
        createWith(writer, {numberedCapture(1)});
        HistoryStore reader;
        QCOMPARE(reader.open(m_path, Access::ReadOnly), QString());
        QVERIFY(!reader.isWritable());
        const QString readOnly = QStringLiteral("nur zum Lesen");
        QVERIFY(reader.append(numberedCapture(2)).error.contains(readOnly));
        QVERIFY(!reader.setPinned(1, true));
        QVERIFY(reader.lastError().contains(readOnly));
        QVERIFY(!reader.remove(1));
        QVERIFY(!reader.setSizeLimit(5));
        QVERIFY(!reader.setReference(1));
        // What the writer appends meanwhile is there for the reader.
        QVERIFY(writer.append(numberedCapture(2)).stored());
        // The reader sees the new capture without being opened again.
        QCOMPARE(reader.count(), 2);
        QCOMPARE(reader.read(2), numberedCapture(2));
        QVERIFY(!reader.entries()[0].pinned);
    }

    void sizeLimit_data()
    {
        QTest::addColumn<int>("samples");
        for (const int samples : ModuleSampleCounts)
            QTest::addRow("%d samples", samples) << samples;
    }

    /// Over the limit, the oldest captures that are neither pinned, flagged
    /// nor the reference go, oldest first, until the history fits; each
    /// append says which went.
    void sizeLimit()
    {
        QFETCH(int, samples);
        HistoryStore store;
        createWith(store, {});
        QCOMPARE(store.sizeLimit(), HistoryStore::DefaultSizeLimit);
        // In a fresh history the numbers follow the order of appending, so here each capture's
        // number equals its seed; the checks further down rely on that.
        for (uint64_t seed = 1; seed <= 3; ++seed)
            QVERIFY(store.append(moduleCapture(samples, ModuleClock::MHz80, 0, seed)).stored());
        QVERIFY(store.setPinned(1, true));
        QVERIFY(store.setFlagged(2, true, QStringLiteral("Regel")));
        QVERIFY(store.setReference(3));
        // Room for the three kept ones and about four more.
        for (uint64_t seed = 4; seed <= 7; ++seed)
            QVERIFY(store.append(moduleCapture(samples, ModuleClock::MHz80, 0, seed)).stored());
        // The limit is what seven captures take up: the three kept ones and four that may go.
        // Further appends then have to push out old ones to stay within it.
        const qint64 limit = *store.storedBytes();
        QVERIFY(store.setSizeLimit(limit));

        QList<CaptureNumber> removed;
        for (uint64_t seed = 8; seed <= 40; ++seed) {
            const HistoryAppend result = store.append(moduleCapture(samples, ModuleClock::MHz80, 0, seed));
            QVERIFY2(result.stored(), qPrintable(result.error));
            // An append may remove older captures to make room, but not the one it has just
            // stored.
            QVERIFY(!result.removed.contains(result.number));
            removed += result.removed;
            QVERIFY2(*store.storedBytes() <= limit, qPrintable(QString::number(*store.storedBytes())));
        }
        QVERIFY(!removed.isEmpty());
        QList<CaptureNumber> expected;
        // Since 1 to 3 are kept, removal has to begin at 4 and go on without a gap. Had 33
        // captures gone, the list would run from 4 to 36.
        for (CaptureNumber number = 4; number < 4 + removed.size(); ++number)
            expected.append(number);
        QCOMPARE(removed, expected);
        const QList<CaptureNumber> kept = numbersOf(store.entries());
        QCOMPARE(kept.mid(0, 3), (QList<CaptureNumber>{1, 2, 3}));
        QCOMPARE(kept.last(), 40);
        for (const CaptureNumber number : removed)
            QVERIFY(!store.read(number));
        QCOMPARE(store.read(40), moduleCapture(samples, ModuleClock::MHz80, 0, 40));

        // The limit is the file's: a program that opens it later keeps it.
        store.close();
        QCOMPARE(store.open(m_path, Access::Write), QString());
        QCOMPARE(store.sizeLimit(), limit);
    }

    /// When only kept captures are left, the new capture stays all the same.
    void sizeLimitBelowTheKeptCaptures()
    {
        HistoryStore store;
        createWith(store, {numberedCapture(1), numberedCapture(2)});
        QVERIFY(store.setPinned(1, true));
        // One byte can't be met by any capture. Setting the limit removes nothing by itself:
        // capture 2 is still there until the next append reports it as removed.
        QVERIFY(store.setSizeLimit(1));
        HistoryAppend result = store.append(numberedCapture(3));
        QCOMPARE(result.removed, QList<CaptureNumber>{2});
        // Capture 3 was spared as the newest one before; now it is the oldest that isn't kept, so
        // it goes and 4 stays.
        result = store.append(numberedCapture(4));
        QCOMPARE(result.removed, QList<CaptureNumber>{3});
        QCOMPARE(numbersOf(store.entries()), (QList<CaptureNumber>{1, 4}));
        // With a limit of 0 an append removes nothing, so 1, 4 and 5 remain.
        QVERIFY(store.setSizeLimit(0));
        QVERIFY(store.append(numberedCapture(5)).removed.isEmpty());
        QCOMPARE(store.count(), 3);
    }

    /// One writer at a time: a second store that wants to write the file is
    /// told who holds it, one that reads is let in; once the first closes, the
    /// second may write.
    void oneWriterAtATime()
    {
        HistoryStore first;
        createWith(first, {numberedCapture(1)});
        HistoryStore second;
        // A refused open leaves the store closed but usable: the same object is opened for reading
        // next.
        QCOMPARE(second.open(m_path, Access::Write),
                 QStringLiteral("Der Verlauf %1 wird von einem anderen Quennix-Programm benutzt.").arg(m_path));
        QVERIFY(!second.isOpen());
        QCOMPARE(second.open(m_path, Access::ReadOnly), QString());
        QCOMPARE(second.read(1), numberedCapture(1));
        // The refusal left the first writer's file usable.
        QCOMPARE(first.append(numberedCapture(2)).number, 2);
        first.close();
        // The second store is still open for reading here; opening it again for writing needs no
        // close() before it.
        QCOMPARE(second.open(m_path, Access::Write), QString());
        QCOMPARE(second.append(numberedCapture(3)).number, 3);
    }

    void createRefusesAnExistingFile()
    {
        writeFile(m_path, "meine Notizen");
        HistoryStore store;
        QVERIFY(store.create(m_path).contains(QStringLiteral("gibt es schon")));
        QCOMPARE(contentsOf(m_path), QByteArray("meine Notizen"));
        // The folder fehlt doesn't exist, and create doesn't make it but reports that the file
        // can't be created.
        QVERIFY(store.create(m_dir->filePath(QStringLiteral("fehlt/verlauf.sqlite")))
                    .contains(QStringLiteral("kann nicht angelegt werden")));
    }

    void badFiles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("whenRead");  ///< part of the message when opened for reading; empty: it opens
        QTest::addColumn<QString>("whenWritten");
        const QString notHistory = QStringLiteral("ist kein Quennix-Verlauf");
        // Schema 2 matches the value that the "newer" kind writes into the meta table in badFiles.
        const QString newer = QStringLiteral("neueren Quennix-Version (Schema 2)");
        const QString damaged = QStringLiteral("ist beschädigt");
        QTest::newRow("random bytes") << "random" << notHistory << notHistory;
        QTest::newRow("empty file") << "empty" << notHistory << notHistory;
        QTest::newRow("another program's database") << "foreign" << notHistory << notHistory;
        QTest::newRow("a meta table of another program") << "foreign meta" << notHistory << notHistory;
        QTest::newRow("a history's names on tables of another shape") << "lookalike" << damaged << damaged;
        QTest::newRow("a newer schema") << "newer" << newer << newer;
        QTest::newRow("a file cut in half") << "truncated" << damaged << damaged;
        QTest::newRow("a file without its last page") << "last page missing" << damaged << damaged;
        QTest::newRow("a read-only history") << "read-only" << QString() << QStringLiteral("ist schreibgeschützt");
        QTest::newRow("a folder") << "folder" << notHistory << notHistory;
        QTest::newRow("no file") << "missing" << QStringLiteral("gibt es nicht") << QStringLiteral("gibt es nicht");
    }

    /// Each kind of file that is no history of ours is refused with its own
    /// message and left exactly as it was.
    void badFiles()
    {
        QFETCH(QString, kind);
        QFETCH(QString, whenRead);
        QFETCH(QString, whenWritten);
        if (kind == QLatin1String("random")) {
            QByteArray noise(20000, Qt::Uninitialized);
            for (char& byte : noise)
                byte = static_cast<char>(QRandomGenerator::global()->bounded(256));
            writeFile(m_path, noise);
        } else if (kind == QLatin1String("empty")) {
            writeFile(m_path, {});
        } else if (kind == QLatin1String("foreign")) {
            QVERIFY(execOn(m_path, {"CREATE TABLE parts (name TEXT)", "INSERT INTO parts VALUES ('R1')"}));
        } else if (kind == QLatin1String("foreign meta")) {
            // The table name and the schema version fit a history, but the format value doesn't.
            // The format decides whether the file counts as a history.
            QVERIFY(execOn(m_path, {"CREATE TABLE meta (key TEXT PRIMARY KEY, value)",
                                    "INSERT INTO meta VALUES ('format', 'kicad-cache'), ('schema_version', 1)"}));
        } else if (kind == QLatin1String("lookalike")) {
            // The format and version are right this time, so the file passes as a history, but
            // captures lacks columns and capture_samples is a view. The expected message is
            // therefore damage, not a foreign file.
            QVERIFY(execOn(m_path, {"CREATE TABLE meta (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID",
                                    "INSERT INTO meta VALUES ('format', 'quennix-history'), ('schema_version', 1), "
                                    "('size_limit', 0)",
                                    "CREATE TABLE captures (number TEXT, label TEXT)",
                                    "CREATE VIEW capture_samples AS SELECT number, 0 AS byte_count, x'' AS zlib "
                                    "FROM captures"}));
        } else if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(m_path));
        } else if (kind != QLatin1String("missing")) {
            {
                // The remaining kinds start from a sound history of two captures. The block ends
                // the store's life before the file is altered below.
                HistoryStore store;
                createWith(store, {moduleCapture(32000, ModuleClock::MHz80, 0, 1),
                                   moduleCapture(32000, ModuleClock::MHz80, 0, 2)});
            }
            if (kind == QLatin1String("newer"))
                QVERIFY(execOn(m_path, {"UPDATE meta SET value = 2 WHERE key = 'schema_version'"}));
            else if (kind == QLatin1String("truncated"))
                QVERIFY(QFile::resize(m_path, QFileInfo(m_path).size() / 2));
            else if (kind == QLatin1String("last page missing"))
                QVERIFY(QFile::resize(m_path, QFileInfo(m_path).size() - 4096));
            else if (kind == QLatin1String("read-only"))
                QVERIFY(QFile::setPermissions(m_path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        }
        // Taken before the first open, so that anything either open changes in the file or adds
        // beside it shows in the comparisons at the end.
        const QByteArray before = contentsOf(m_path);
        const QStringList besideBefore = filesBeside();

        // Both ways of opening are tried in turn on the same file, so the attempt to write also
        // meets whatever the reading one left behind.
        for (const Access access : {Access::ReadOnly, Access::Write}) {
            const QString& expected = access == Access::ReadOnly ? whenRead : whenWritten;
            HistoryStore store;
            const QString message = store.open(m_path, access);
            if (expected.isEmpty()) {
                QCOMPARE(message, QString());
                QCOMPARE(store.count(), 2);
            } else {
                QVERIFY2(message.contains(expected), qPrintable(message));
                QVERIFY(message.contains(m_path));
                QVERIFY(!store.isOpen());
            }
        }
        QCOMPARE(contentsOf(m_path), before);
        QCOMPARE(filesBeside(), besideBefore);
    }

    /// A full disk refuses the capture with a message; every capture before it
    /// stays readable and the next program can append again.
    void fullDisk()
    {
        HistoryStore store;
        createWith(store, {moduleCapture(32000, ModuleClock::MHz80, 0, 1)});
        QString error;
        CaptureNumber stored = 1;
        {
            // Allows the present size of the database and its log plus 100,000 bytes, so that
            // appends soon run into the limit. It holds for this block only; the append after the
            // block has to succeed.
            const FileSizeLimit full(static_cast<rlim_t>(
                QFileInfo(m_path).size() + QFileInfo(m_path + QStringLiteral("-wal")).size() + 100'000));
            // Ends at the first refusal, or after 198 captures if none comes, in which case the
            // check of the message fails. The last number stored is remembered for the checks
            // below.
            for (uint64_t seed = 2; seed < 200 && error.isEmpty(); ++seed) {
                const HistoryAppend result = store.append(moduleCapture(32000, ModuleClock::MHz80, 0, seed));
                error = result.error;
                if (result.stored())
                    stored = result.number;
            }
        }
        QVERIFY2(error.contains(QStringLiteral("Das Laufwerk ist voll")), qPrintable(error));
        QVERIFY(store.append(moduleCapture(32000, ModuleClock::MHz80, 0, 500)).stored());
        store.close();
        QCOMPARE(store.open(m_path, Access::ReadOnly), QString());
        // The refused capture must leave no row behind. If 1 to 5 were stored before the refusal,
        // the count is 6: those five and the one appended afterwards.
        QCOMPARE(store.count(), stored + 1);
        for (CaptureNumber number = 1; number <= stored; ++number)
            QCOMPARE(store.read(number), moduleCapture(32000, ModuleClock::MHz80, 0, static_cast<uint64_t>(number)));
    }

    /// The sqlite3 shell reads the file as it is being written: in
    /// write-ahead-log mode, with the captures' rows and numbers.
    void sqliteShellReadsTheFile()
    {
        HistoryStore store;
        createWith(store, {numberedCapture(1), numberedCapture(2), numberedCapture(3), numberedCapture(4)});
        QVERIFY(store.remove(2));
        // The inner SELECT sorts the numbers before group_concat joins them, so the text can be
        // compared as it stands.
        const QString query = QStringLiteral(
            "PRAGMA journal_mode; SELECT count(*) FROM captures; "
            "SELECT group_concat(number) FROM (SELECT number FROM captures ORDER BY number); "
            "SELECT count(*) FROM capture_samples; SELECT value FROM meta WHERE key = 'schema_version'; "
            "PRAGMA integrity_check;");
        // One line for each statement: the journal mode, three captures left of four, their
        // numbers, three sample rows because remove(2) took the samples too, the schema version
        // and the result of the integrity check.
        const QString expected = QStringLiteral("wal\n3\n1,3,4\n3\n1\nok");
        QCOMPARE(sqliteShell(m_path, query), expected);
        store.close();
        // The same answer is expected once the store is closed, since write-ahead-log mode is
        // recorded in the file itself.
        QCOMPARE(sqliteShell(m_path, query), expected);
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestHistoryStore)
#include "tst_historystore.moc"
