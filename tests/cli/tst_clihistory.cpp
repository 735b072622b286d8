// quennix-cli with a capture history: `capture --history`, `history … list`
// and `export`, and `compare` of capture files and stored captures, against
// the virtual module over a pseudo-terminal; the sqlite3 shell reads the file too.
#include "VirtualModuleProcess.h"
#include "WaitLimit.h"

#include "history/HistoryMessages.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Exit code and both outputs of one call; the code stays -1 when the program crashed.
struct CliRun {
    int exitCode = -1;
    QString out;
    QString err;
};

/// The virtual module (a glitch in every second capture) linked as COM1 in
/// the folder where quennix-cli runs.
struct HistoryFixture {
    HistoryFixture()
        : module(folder.path())
    {
        linked = !module.start({"--baud", "4000000", "--glitch-every", "2"}).isEmpty();
    }

    // Runs in the fixture's folder, so tests can give bare names such as run-1.qnd or
    // runs.sqlite#1 and the program finds COM1 without a --port.
    CliRun run(const QStringList& arguments) const
    {
        QProcess process;
        process.setWorkingDirectory(folder.path());
        process.start(qEnvironmentVariable("QUENNIX_CLI"), arguments);
        process.waitForFinished(WaitLimitMs);
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
    }

    /// `count` captures at sample-time code `sampleTime` into run-N.qnd and the history.
    int capture(int count, int sampleTime, const QString& output = QStringLiteral("run.qnd")) const
    {
        // With a count above 1 the files are numbered, run.qnd becoming run-1.qnd and so on; a
        // single capture keeps the name as given. The history has one fixed name, so repeated
        // calls add to the same file.
        return run({"capture", "--trigger", "XXXXXXXX", "--sampletime", QString::number(sampleTime), "--pretrigger",
                    "4", "--count", QString::number(count), "-o", output, "--history", "runs.sqlite"})
            .exitCode;
    }

    // Empty when the file cannot be opened.
    QByteArray read(const QString& name) const
    {
        QFile file(folder.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Must stay declared before `module`: members are built in this order, and the module is given
    // the path of this folder. On the way out the folder goes last.
    QTemporaryDir folder;
    VirtualModuleProcess module;
    // Tells whether the module came up; a constructor cannot use QVERIFY, so initTestCase checks
    // it.
    bool linked = false;
};

}  // namespace

// The tests read the four captures that initTestCase stores and add none of their own, since the
// numbers and line counts expected here rest on exactly four.
class TestCliHistory : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void capturesGoIntoTheHistory();
    void anExportIsTheCaptureFileOfItsCapture_data();
    void anExportIsTheCaptureFileOfItsCapture();
    void compareAnswersLikeCmp_data();
    void compareAnswersLikeCmp();

private:
    // Made in initTestCase and not with the test object, so the module starts when the tests do.
    std::unique_ptr<HistoryFixture> f;
};

void TestCliHistory::initTestCase()
{
    f = std::make_unique<HistoryFixture>();
    QVERIFY(f->linked);
    // Three captures at code 3, then one at code 5 (a glitch: it is the 4th).
    QCOMPARE(f->capture(3, 3), 0);
    // The history goes on counting over both calls, so this capture gets number 4 and, as an even
    // one, the glitch.
    QCOMPARE(f->capture(1, 5, QStringLiteral("other.qnd")), 0);
}

void TestCliHistory::capturesGoIntoTheHistory()
{
    // An independent reader: it shows that the file is plain SQLite with the table and column
    // names used here.
    QProcess shell;
    shell.setWorkingDirectory(f->folder.path());
    shell.start("sqlite3",
                {"-readonly", "runs.sqlite", "SELECT number, sampletime_code FROM captures ORDER BY number"});
    QVERIFY(shell.waitForFinished(WaitLimitMs));
    QCOMPARE(QString::fromUtf8(shell.readAllStandardOutput()), QStringLiteral("1|3\n2|3\n3|3\n4|5\n"));

    const CliRun csv = f->run({"history", "runs.sqlite", "list"});
    QCOMPARE(csv.exitCode, 0);
    const QStringList lines = csv.out.split(u'\n', Qt::SkipEmptyParts);
    // The header and four captures, so lines[k] belongs to capture k in the loop below.
    QCOMPARE(lines.size(), 5);
    QVERIFY(lines[0].startsWith(QStringLiteral("number,time,")));
    for (int k = 1; k <= 4; ++k)
        QVERIFY(lines[k].startsWith(QString::number(k) + u','));

    const CliRun json = f->run({"history", "runs.sqlite", "list", "--json"});
    QCOMPARE(json.exitCode, 0);
    const QJsonArray entries = QJsonDocument::fromJson(json.out.toUtf8()).array();
    QCOMPARE(entries.size(), 4);
    // The list is in ascending order, so index 3 is capture 4, taken at code 5.
    QCOMPARE(entries[3].toObject().value("sampletime_code").toInt(), 5);
}

void TestCliHistory::anExportIsTheCaptureFileOfItsCapture_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("written");
    QTest::newRow("the first of a count") << "1"
                                          << "run-1.qnd";
    QTest::newRow("a varied one") << "2"
                                  << "run-2.qnd";
    QTest::newRow("one capture alone") << "4"
                                       << "other.qnd";
}

// Compares byte by byte, so an exported capture can take the place of the file written when it was
// captured.
void TestCliHistory::anExportIsTheCaptureFileOfItsCapture()
{
    QFETCH(QString, number);
    QFETCH(QString, written);
    const QString output = QStringLiteral("export-%1.qnd").arg(number);
    QCOMPARE(f->run({"history", "runs.sqlite", "export", number, "-o", output}).exitCode, 0);
    QCOMPARE(f->read(output), f->read(written));
}

// Exit code 0 means equal, 1 different and 2 not comparable. `error` is a part of the expected
// message and stays empty for the first two.
void TestCliHistory::compareAnswersLikeCmp_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("error");
    QTest::newRow("two unvaried captures are equal") << QStringList{"runs.sqlite#1", "runs.sqlite#3"} << 0 << "";
    QTest::newRow("a glitch differs") << QStringList{"runs.sqlite#1", "runs.sqlite#2"} << 1 << "";
    QTest::newRow("capture files the same way") << QStringList{"run-1.qnd", "run-2.qnd"} << 1 << "";
    QTest::newRow("a file against a stored capture") << QStringList{"run-3.qnd", "runs.sqlite#1"} << 0 << "";
    // Capture 4 was taken at code 5 instead of 3, so its samples lie at other times; the answer is
    // 2 and not "different".
    QTest::newRow("another sample time is not compared")
        << QStringList{"runs.sqlite#1", "runs.sqlite#4"} << 2 << "Andere Abtastzeit: nicht verglichen";
    // Built with the program's own message function, so a change of wording needs no change here.
    QTest::newRow("a capture the history lacks")
        << QStringList{"runs.sqlite#1", "runs.sqlite#9"} << 2 << HistoryMessages::noCapture("runs.sqlite", 9);
    QTest::newRow("a missing file") << QStringList{"run-1.qnd", "fehlt.qnd"} << 2 << "fehlt.qnd";
    QTest::newRow("one capture only is a usage error") << QStringList{"run-1.qnd"} << 2 << "Aufruf";
}

void TestCliHistory::compareAnswersLikeCmp()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, error);
    const CliRun csv = f->run(QStringList{"compare"} + arguments);
    QCOMPARE(csv.exitCode, exitCode);
    // An empty `error` is contained in every text, so rows without a message pass.
    QVERIFY2(csv.err.contains(error), qPrintable(csv.err));
    if (exitCode == 2)
        return;
    const QStringList lines = csv.out.split(u'\n', Qt::SkipEmptyParts);
    // The header comes even for equal captures. value(0) gives an empty text when there is no line
    // at all, where lines[0] would abort the test.
    QCOMPARE(lines.value(0), QStringLiteral("channel,first_sample,last_sample,first_s,last_s"));
    QCOMPARE(lines.size() > 1, exitCode == 1);
    const CliRun json = f->run(QStringList{"compare", "--json"} + arguments);
    QCOMPARE(json.exitCode, exitCode);
    // One JSON element for each CSV line after the header, so equal captures give an empty array.
    QCOMPARE(QJsonDocument::fromJson(json.out.toUtf8()).array().size(), lines.size() - 1);
}

QTEST_GUILESS_MAIN(TestCliHistory)
#include "tst_clihistory.moc"
