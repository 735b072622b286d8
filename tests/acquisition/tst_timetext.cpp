// Times as a user writes them ("12,5ns", "0.0125us"), read exactly in picoseconds.
#include "core/TimeText.h"

#include <QTest>

// Pins three outcomes of readTimeText: text that is no time, a time with a picosecond count, and a
// time whose count is absent because it is too fine or too large. The last group of rows checks
// the flags that record how the text was written.
class TestTimeText : public QObject {
    Q_OBJECT
private slots:
    void times_data();
    void times();
    void noTimes_data();
    void noTimes();
    void howItWasWritten_data();
    void howItWasWritten();
};

void TestTimeText::times_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("picoseconds");  // -1: a time, but no whole number of picoseconds
    // The casts are needed because a cell must have exactly the type of its column; a plain int
    // would not match qint64.
    QTest::newRow("nanoseconds with a dot") << "12.5ns" << qint64(12'500);
    QTest::newRow("nanoseconds with a comma, as the window writes them") << "12,5ns" << qint64(12'500);
    // 0.0125 × 1,000,000 ps = 12,500 ps. 0.0125 has no exact binary form, so an exact reading has
    // to work on the decimal digits.
    QTest::newRow("the same time in microseconds") << "0.0125us" << qint64(12'500);
    QTest::newRow("microseconds with the micro sign") << "1,25\u00B5s" << qint64(1'250'000);
    // U+00B5 and U+03BC look alike but are different characters, and both must be accepted.
    QTest::newRow("microseconds with the Greek mu") << "1,25\u03BCs" << qint64(1'250'000);
    QTest::newRow("a whole microsecond") << "1us" << qint64(1'000'000);
    QTest::newRow("milliseconds, blanks around and before the unit") << " 500 ms " << qint64(500'000'000'000);
    QTest::newRow("seconds") << "1s" << qint64(1'000'000'000'000);
    QTest::newRow("zeros after the decimals change nothing") << "12.5000ns" << qint64(12'500);
    QTest::newRow("leading zeros change nothing") << "0012.5ns" << qint64(12'500);
    QTest::newRow("decimals without a whole part") << ".5us" << qint64(500'000);
    QTest::newRow("a separator without decimals") << "5.ns" << qint64(5'000);
    QTest::newRow("zero") << "0ns" << qint64(0);
    QTest::newRow("the smallest step, one picosecond") << "0.001ns" << qint64(1);
    QTest::newRow("less than a picosecond") << "0.0001ns" << qint64(-1);
    QTest::newRow("1,25 ms, the slowest sample time") << "1,25ms" << qint64(1'250'000'000);
    // About 10^20 ps, above the 9.2 × 10^18 that qint64 can hold: still a time, but without a
    // count.
    QTest::newRow("beyond 10^18 ps") << "99999999s" << qint64(-1);
}

void TestTimeText::times()
{
    QFETCH(QString, text);
    QFETCH(qint64, picoseconds);
    const TimeText time = readTimeText(text);
    QVERIFY(time.isTime);
    // -1 can stand for an absent count because no valid time is negative; noTimes_data() has
    // "-1us" refused.
    QCOMPARE(time.picoseconds.value_or(-1), picoseconds);
}

void TestTimeText::noTimes_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("a code") << "7";
    QTest::newRow("a unit alone") << "us";
    QTest::newRow("picoseconds, which no sample time is written in") << "12500ps";
    QTest::newRow("an exponent") << "1e3ns";
    QTest::newRow("a negative time") << "-1us";
    QTest::newRow("two separators") << "1.2.5ns";
    QTest::newRow("a unit in capitals") << "1US";
    // The Arabic-Indic digit one. Unicode classes it as a decimal digit, so QChar::isDigit() alone
    // would let it through.
    QTest::newRow("digits of another script") << "\u0661us";
    QTest::newRow("nothing") << "";
}

void TestTimeText::noTimes()
{
    QFETCH(QString, text);
    const TimeText time = readTimeText(text);
    QVERIFY(!time.isTime);
    QVERIFY(!time.picoseconds);
}

void TestTimeText::howItWasWritten_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("decimalComma");
    QTest::addColumn<bool>("bareSeparator");
    QTest::addColumn<bool>("finerThanPicosecond");
    QTest::newRow("a point between digits") << "1.5ms" << false << false << false;
    QTest::newRow("a comma between digits") << "1,5ms" << true << false << false;
    QTest::newRow("no separator") << "15ms" << false << false << false;
    QTest::newRow("a point first") << ".5ms" << false << true << false;
    // The flags are independent: this text has a comma and also lacks digits on one side of it.
    QTest::newRow("a comma last") << "5,ms" << true << true << false;
    QTest::newRow("a tenth of a picosecond") << "0.0001ns" << false << false << true;
    // Like the row above it has no picosecond count, and finerThanPicosecond is what tells the two
    // reasons apart.
    QTest::newRow("too long, not too fine") << "99999999s" << false << false << false;
}

void TestTimeText::howItWasWritten()
{
    QFETCH(QString, text);
    QFETCH(bool, decimalComma);
    QFETCH(bool, bareSeparator);
    QFETCH(bool, finerThanPicosecond);
    const TimeText time = readTimeText(text);
    QVERIFY(time.isTime);
    QCOMPARE(time.decimalComma, decimalComma);
    QCOMPARE(time.bareSeparator, bareSeparator);
    QCOMPARE(time.finerThanPicosecond, finerThanPicosecond);
}

QTEST_GUILESS_MAIN(TestTimeText)
#include "tst_timetext.moc"
