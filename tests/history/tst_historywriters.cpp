// Several programs at one history file: the writer's lock, a reader beside a
// writer, a writer killed while it appends, a reader of a history nobody can
// write. The other program is the test's history_peer.
#include "history/HistoryStore.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "HistoryCaptures.h"
#include "WaitLimit.h"

using Access = HistoryStore::Access;

namespace {

/// The test's history_peer, appending `count` captures (0: until killed)
/// to the history at `path`.
class WriterProgram {
public:
    WriterProgram(const QString& path, int count)
    {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral(HISTORY_PEER), {QStringLiteral("write"), path, QString::number(count)});
    }
    ~WriterProgram()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    /// The next line it printed ("open" or a committed capture's number);
    /// empty when it printed none within the wait limit.
    QByteArray nextLine()
    {
        const QDeadlineTimer deadline(WaitLimitMs);
        while (!m_process.canReadLine() && !deadline.hasExpired()) {
            if (!m_process.waitForReadyRead(static_cast<int>(deadline.remainingTime())))
                break;
        }
        return m_process.readLine().trimmed();
    }

    /// Waits for the numbers it printed until there are `count`, and
    /// returns them.
    QList<CaptureNumber> numbersUntil(qsizetype count)
    {
        QList<CaptureNumber> numbers;
        while (numbers.size() < count) {
            const QByteArray line = nextLine();
            if (line.isEmpty())
                break;
            numbers.append(line.toLongLong());
        }
        return numbers;
    }

    /// Ends it as its user would: its input closes and it closes the history.
    bool endNormally()
    {
        m_process.closeWriteChannel();
        return m_process.waitForFinished(WaitLimitMs) && m_process.exitCode() == 0;
    }

    /// Ends it at once (SIGKILL), wherever it is.
    void kill()
    {
        m_process.kill();
        m_process.waitForFinished(WaitLimitMs);
    }

private:
    QProcess m_process;
};

}  // namespace

class TestHistoryWriters : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_path = m_dir->filePath(QStringLiteral("verlauf.sqlite"));
    }

    void writerOfAnotherProgramIsRefused_data()
    {
        QTest::addColumn<bool>("killed");
        QTest::newRow("the writer closes the file") << false;
        QTest::newRow("the writer is killed") << true;
    }

    /// While another program writes the history, opening it to write is
    /// refused and reading is not; once that program ends, however it ends,
    /// the file is free.
    void writerOfAnotherProgramIsRefused()
    {
        QFETCH(bool, killed);
        WriterProgram writer(m_path, 3);
        QCOMPARE(writer.nextLine(), QByteArray("open"));
        QCOMPARE(writer.numbersUntil(3), (QList<CaptureNumber>{1, 2, 3}));

        HistoryStore store;
        QCOMPARE(store.open(m_path, Access::Write),
                 QStringLiteral("Der Verlauf %1 wird von einem anderen Quennix-Programm benutzt.").arg(m_path));
        QCOMPARE(store.open(m_path, Access::ReadOnly), QString());
        QCOMPARE(store.read(3), numberedCapture(3));
        store.close();

        if (killed)
            writer.kill();
        else
            QVERIFY(writer.endNormally());
        QCOMPARE(store.open(m_path, Access::Write), QString());
        QCOMPARE(store.append(numberedCapture(4)).number, 4);
    }

    /// A reader lists and reads the history while another program appends to
    /// it: every capture it lists reads back whole.
    void readerWhileAnotherProgramAppends()
    {
        WriterProgram writer(m_path, 0);
        QCOMPARE(writer.nextLine(), QByteArray("open"));
        HistoryStore reader;
        QCOMPARE(reader.open(m_path, Access::ReadOnly), QString());
        CaptureNumber checked = 0;
        const QDeadlineTimer deadline(WaitLimitMs);
        while (checked < 200 && !deadline.hasExpired()) {
            const QList<HistoryEntry> entries = reader.entries();
            QCOMPARE(reader.lastError(), QString());
            for (const HistoryEntry& entry : entries) {
                if (entry.number <= checked)
                    continue;
                QCOMPARE(entry.number, checked + 1);
                QCOMPARE(reader.read(entry.number), numberedCapture(entry.number));
                checked = entry.number;
            }
        }
        QVERIFY(checked >= 200);
    }

    void killedWriterKeepsCommittedCaptures_data()
    {
        QTest::addColumn<int>("committed");
        for (const int committed : {1, 20, 150})
            QTest::addRow("killed after %d captures", committed) << committed;
    }

    /// A writer killed in the middle of appending loses at most the capture
    /// it was appending: every capture it had reported stays readable, and
    /// the next program appends after them.
    void killedWriterKeepsCommittedCaptures()
    {
        QFETCH(int, committed);
        QList<CaptureNumber> reported;
        {
            WriterProgram writer(m_path, 0);
            QCOMPARE(writer.nextLine(), QByteArray("open"));
            reported = writer.numbersUntil(committed);
            writer.kill();
        }
        QCOMPARE(reported.size(), committed);
        HistoryStore store;
        QCOMPARE(store.open(m_path, Access::Write), QString());
        for (const CaptureNumber number : reported)
            QCOMPARE(store.read(number), numberedCapture(number));
        // What it committed after the last number read may be there too,
        // without a gap.
        QVERIFY(store.count() >= committed);
        QCOMPARE(store.count(), *store.last());
        const CaptureNumber next = *store.last() + 1;
        QCOMPARE(store.append(numberedCapture(next)).number, next);
    }

    /// A history on a medium nobody can write (here a RAM disk mounted
    /// read-only in a namespace of the test's own) has no index for its
    /// write-ahead log and cannot get one; it is read all the same.
    void readerOfAHistoryOnAReadOnlyMedium()
    {
        {
            WriterProgram writer(m_path, 3);
            QCOMPARE(writer.nextLine(), QByteArray("open"));
            QCOMPARE(writer.numbersUntil(3).size(), 3);
            QVERIFY(writer.endNormally());
        }
        QVERIFY(!QFileInfo::exists(m_path + QStringLiteral("-shm")));
        const QString medium = m_dir->filePath(QStringLiteral("medium"));
        QVERIFY(QDir().mkpath(medium));
        QProcess reader;
        reader.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        reader.start(QStringLiteral("unshare"),
                     {QStringLiteral("--user"), QStringLiteral("--map-root-user"), QStringLiteral("--mount"),
                      QStringLiteral("sh"), QStringLiteral("-c"),
                      QStringLiteral("mount -t tmpfs medium \"$1\" && cp \"$2\" \"$1\"/ && mount -o remount,ro \"$1\" "
                                     "&& exec \"$3\" read \"$1\"/verlauf.sqlite"),
                      QStringLiteral("sh"), medium, m_path, QStringLiteral(HISTORY_PEER)});
        QVERIFY(reader.waitForFinished(WaitLimitMs));
        QCOMPARE(reader.readAllStandardOutput(), QByteArray("read 3\n"));
        QCOMPARE(reader.exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(TestHistoryWriters)
#include "tst_historywriters.moc"
