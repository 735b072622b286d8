/*
 * Checks how a port number and a baud rate are read from a settings text, loaded from a file and
 * saved to one. The table rows feed bytes straight to readSettings() and compare the state before
 * and after, so the parsing rules are tested without a disk. The other tests go through real
 * files, each in a temporary folder of its own, and compare the exact bytes left there.
 */
#include "core/PortSettings.h"
#include "link/SettingsFile.h"

#include <QTemporaryDir>
#include <QTest>

#include "FileSizeLimit.h"
#include "TestFiles.h"

class TestSettingsFile : public QObject {
    Q_OBJECT

private slots:
    void read_data();
    void read();
    void missingFileIsCreatedWithTheDefaults();
    void existingFileIsRead();
    void saveWritesTheFileOrReportsFailure();
};

// A row gives the text, the state before the call and the state expected after it. A value of 0
// before stands for start-up, when there is nothing to keep: an item that cannot be used then
// gives port 1 or rate 500000 instead of the earlier value. The column names must match those
// fetched in read().
void TestSettingsFile::read_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("portBefore");
    QTest::addColumn<int>("baudBefore");
    QTest::addColumn<int>("port");
    QTest::addColumn<int>("baud");

    QTest::newRow("a fresh file") << QByteArray("1\r\n500000\r\n") << 0 << 0 << 1 << 500000;
    QTest::newRow("port 3 and another rate") << QByteArray("3\r\n115200\r\n") << 1 << 500000 << 3 << 115200;
    QTest::newRow("an item ends at a comma") << QByteArray("3,9600\r\n") << 1 << 500000 << 3 << 9600;
    QTest::newRow("blanks around a number are skipped")
        << QByteArray("  4 \r\n\t19200  \r\n") << 1 << 500000 << 4 << 19200;
    QTest::newRow("the last line may lack its line end") << QByteArray("2\r\n57600") << 1 << 500000 << 2 << 57600;
    QTest::newRow("lines may end in LF alone") << QByteArray("5\n38400\n") << 1 << 500000 << 5 << 38400;
    QTest::newRow("items after the second are not read")
        << QByteArray("6\r\n4800\r\n7\r\n") << 1 << 500000 << 6 << 4800;
    // The two items are judged separately: "COM3" is refused as a whole, so the port stays 7
    // instead of becoming 3, yet the rate after it is still taken.
    QTest::newRow("text for the port keeps the port") << QByteArray("COM3\r\n9600\r\n") << 7 << 500000 << 7 << 9600;
    QTest::newRow("text for the rate keeps the rate") << QByteArray("2\r\nschnell\r\n") << 1 << 250000 << 2 << 250000;
    QTest::newRow("a number with a fraction cannot be read")
        << QByteArray("3.5\r\n9600.5\r\n") << 4 << 19200 << 4 << 19200;
    QTest::newRow("an empty file keeps both") << QByteArray() << 4 << 250000 << 4 << 250000;
    QTest::newRow("an empty file at start-up gives the defaults") << QByteArray() << 0 << 0 << 1 << 500000;
    QTest::newRow("a truncated file keeps the rate") << QByteArray("6\r\n") << 1 << 250000 << 6 << 250000;
    QTest::newRow("text for the port at start-up gives port 1") << QByteArray("x\r\n9600\r\n") << 0 << 0 << 1 << 9600;
    QTest::newRow("port 0 has no menu entry: the port is kept") << QByteArray("0\r\n9600\r\n") << 2 << 0 << 2 << 9600;
    QTest::newRow("port 10 has no menu entry: the port is kept") << QByteArray("10\r\n9600\r\n") << 2 << 0 << 2 << 9600;
    // Cut to a byte, 300 would become 44. The row expects the value to be refused before it is
    // narrowed.
    QTest::newRow("port 300 does not fit a byte: port 1 at start-up")
        << QByteArray("300\r\n9600\r\n") << 0 << 0 << 1 << 9600;
    QTest::newRow("a negative port is not taken") << QByteArray("-3\r\n9600\r\n") << 5 << 0 << 5 << 9600;
    QTest::newRow("rate 0 keeps the rate") << QByteArray("1\r\n0\r\n") << 1 << 115200 << 1 << 115200;
    QTest::newRow("a negative rate keeps the rate") << QByteArray("1\r\n-9600\r\n") << 1 << 115200 << 1 << 115200;
    // One more than 2147483647, the largest value a signed 32-bit number holds; the row with that
    // largest value marks the accepted side of the limit.
    QTest::newRow("a rate beyond 32 bits gives the default at start-up")
        << QByteArray("1\r\n2147483648\r\n") << 0 << 0 << 1 << 500000;
    QTest::newRow("a rate far beyond 64 bits gives the default at start-up")
        << QByteArray("1\r\n99999999999999999999999\r\n") << 0 << 0 << 1 << 500000;
    QTest::newRow("the largest 32-bit rate is taken") << QByteArray("1\r\n2147483647\r\n") << 0 << 0 << 1 << 2147483647;
    // The length of 7 must be given, because the bytes begin with a zero and would otherwise be
    // taken as an empty text.
    QTest::newRow("binary garbage gives the defaults at start-up")
        << QByteArray("\x00\xFF\x01\r\n\x7F\x80", 7) << 0 << 0 << 1 << 500000;
}

void TestSettingsFile::read()
{
    QFETCH(QByteArray, content);
    QFETCH(int, portBefore);
    QFETCH(int, baudBefore);
    QFETCH(int, port);
    QFETCH(int, baud);

    // The state is set by hand, so the values a new PortSettings starts with play no part in the
    // table.
    PortSettings state;
    state.Com_Port = static_cast<uint8_t>(portBefore);
    state.Baudrate = baudBefore;
    readSettings(content, state);

    QCOMPARE(int(state.Com_Port), port);
    QCOMPARE(int(state.Baudrate), baud);
}

// The state must receive the defaults and the file must appear with the same two values, one to a
// line and each line ended by CR LF.
void TestSettingsFile::missingFileIsCreatedWithTheDefaults()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(settingsFileName());

    PortSettings state;
    loadSettingsFile(path, state);

    QCOMPARE(int(state.Com_Port), 1);
    QCOMPARE(int(state.Baudrate), 500000);
    QCOMPARE(contentsOf(path), QByteArray("1\r\n500000\r\n"));
}

// Loading must not rewrite a file that is there, so its bytes are compared again afterwards.
void TestSettingsFile::existingFileIsRead()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(settingsFileName());
    writeFile(path, "3\r\n115200\r\n");

    PortSettings state;
    loadSettingsFile(path, state);

    QCOMPARE(int(state.Com_Port), 3);
    QCOMPARE(int(state.Baudrate), 115200);
    QCOMPARE(contentsOf(path), QByteArray("3\r\n115200\r\n"));
}

void TestSettingsFile::saveWritesTheFileOrReportsFailure()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    PortSettings state;
    state.Com_Port = 2;
    state.Baudrate = 9600;

    const QString path = folder.filePath(settingsFileName());
    // The folder "missing" does not exist, so the save has to return false and not pass the
    // failure over.
    QVERIFY(!saveSettingsFile(folder.filePath(QStringLiteral("missing/Quennix.ini")), state));
    QVERIFY(saveSettingsFile(path, state));
    QCOMPARE(contentsOf(path), QByteArray("2\r\n9600\r\n"));

    // A write that fails part-way (a full disk) keeps the old file whole.
    state.Com_Port = 3;
    {
        // The new text "3\r\n9600\r\n" has 9 bytes, more than the limit of 4. The block ends the
        // limit's lifetime before the file is read back.
        FileSizeLimit limit(4);
        QVERIFY(!saveSettingsFile(path, state));
    }
    QCOMPARE(contentsOf(path), QByteArray("2\r\n9600\r\n"));
}

QTEST_GUILESS_MAIN(TestSettingsFile)
#include "tst_settingsfile.moc"
