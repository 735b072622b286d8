/*
 * Feeds raw reply bytes to readInputTestReply and compares the label, text and verdict it returns.
 * The bytes are the test number, the expected pattern and the pattern read. A short reply or an
 * unknown test number must give label 0, an empty text and false.
 */
#include "link/InputTest.h"

#include <QTest>

class TestInputTest : public QObject {
    Q_OBJECT

private slots:
    void reply_data();
    void reply();
};

void TestInputTest::reply_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("label");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");

    QTest::newRow("test 1 answered 1 255 255 is OK")
        << QByteArray("\x01\xFF\xFF", 3) << 1 << "Soll: 11111111  Ist: 11111111    OK  " << true;
    // The explicit length keeps the zero byte: without it QByteArray would stop there and hold 1
    // byte instead of 3.
    QTest::newRow("test 2 answered 2 0 4 fails")
        << QByteArray("\x02\x00\x04", 3) << 2 << "Soll: 00000000  Ist: 00000100  FEHLER" << false;
    // OK depends on the two patterns being equal, here 5 and 5, not on every input being high.
    QTest::newRow("bytes after the third are not read")
        << QByteArray("\x01\x05\x05\x09", 4) << 1 << "Soll: 00000101  Ist: 00000101    OK  " << true;
    QTest::newRow("a test number 3 names no label") << QByteArray("\x03\xFF\xFF", 3) << 0 << "" << false;
    QTest::newRow("a test number 0 names no label") << QByteArray("\x00\x00\x00", 3) << 0 << "" << false;
    QTest::newRow("two bytes are no result") << QByteArray("\x01\xFF", 2) << 0 << "" << false;
    QTest::newRow("an empty reply is no result") << QByteArray() << 0 << "" << false;
}

void TestInputTest::reply()
{
    QFETCH(QByteArray, reply);
    QFETCH(int, label);
    QFETCH(QString, text);
    QFETCH(bool, ok);

    const InputTestResult result = readInputTestReply(reply);
    QCOMPARE(result.label, label);
    QCOMPARE(result.text, text);
    QCOMPARE(result.ok, ok);
}

QTEST_GUILESS_MAIN(TestInputTest)
#include "tst_inputtest.moc"
