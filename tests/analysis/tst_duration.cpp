/*
 * Checks that duration text turns into whole picoseconds and back, that bad text is refused with
 * an exact German message, and that a duration converts to a number of samples. Each check is a
 * pair of slots: the one ending in _data fills a table, and Qt Test then runs its partner once per
 * row, where QFETCH reads the columns by name. The rows share no state, so a new case needs only a
 * new row.
 */
#include "analysis/Duration.h"

#include <QTest>

/// Times as rule files write them, exact to the picosecond.
class TestDuration : public QObject {
    Q_OBJECT
private slots:
    // Qt Test finds the table by name: the slot's name plus _data. Rename both together, or QFETCH
    // finds no columns.
    void readsATimeWithItsUnit_data();
    void readsATimeWithItsUnit();
    void refusesWithAReason_data();
    void refusesWithAReason();
    void writesTheShortestText_data();
    void writesTheShortestText();
    void countsSamplesOfBothClocks_data();
    void countsSamplesOfBothClocks();
};

void TestDuration::readsATimeWithItsUnit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("picoseconds");
    QTest::newRow("ns") << "100ns" << qint64(100'000);
    QTest::newRow("us") << "1us" << qint64(1'000'000);
    QTest::newRow("micro sign") << "2µs" << qint64(2'000'000);
    QTest::newRow("greek mu") << "3μs" << qint64(3'000'000);
    QTest::newRow("ms") << "1ms" << qint64(1'000'000'000);
    QTest::newRow("s") << "2s" << qint64(2'000'000'000'000);
    QTest::newRow("decimals") << "1.5ms" << qint64(1'500'000'000);
    QTest::newRow("the 80 MHz sample time") << "12.5ns" << qint64(12'500);
    QTest::newRow("a picosecond") << "0.001ns" << qint64(1);
    // Seven decimals, but the last four are zeros, so the value is still a whole 1001 ps. Only a
    // nonzero digit past the third decimal of a ns is too fine.
    QTest::newRow("trailing zeros past the picosecond") << "1.0010000ns" << qint64(1'001);
    QTest::newRow("a blank before the unit") << "20 µs" << qint64(20'000'000);
    QTest::newRow("blanks around") << "  5ms " << qint64(5'000'000'000);
    QTest::newRow("leading zeros") << "007ns" << qint64(7'000);
    // The upper limit itself is accepted: 3600 s is 3.6e15 ps, well within a qint64. The refusal
    // table holds the other side with 3600.001s.
    QTest::newRow("the longest") << "3600s" << qint64(3'600'000'000'000'000);
}

void TestDuration::readsATimeWithItsUnit()
{
    QFETCH(QString, text);
    QFETCH(qint64, picoseconds);
    const Parsed<Duration> parsed = parseDuration(text);
    // Leaves the test function on failure, so the value below is read only after a successful
    // parse, and the log shows the parser's own message.
    QVERIFY2(parsed, qPrintable(parsed.error));
    QCOMPARE(parsed.value->picoseconds, picoseconds);
    // QCOMPARE compares doubles with a relative tolerance, so rounding in the factor 1e-12 does no
    // harm.
    QCOMPARE(parsed.value->seconds(), double(picoseconds) * 1e-12);
}

void TestDuration::refusesWithAReason_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    // Common ending of the messages for malformed text. It starts with the colon, so each row adds
    // only the quoted input, which must appear exactly as typed.
    const QString expected = ": erwartet eine Zahl mit Einheit ns, us, µs, ms oder s, z. B. 100ns oder 1.5ms.";
    QTest::newRow("no unit") << "100"
                             << "Ungültige Dauer »100«" + expected;
    QTest::newRow("unknown unit") << "5min"
                                  << "Ungültige Dauer »5min«" + expected;
    QTest::newRow("unit in capitals") << "5MS"
                                      << "Ungültige Dauer »5MS«" + expected;
    QTest::newRow("no number") << "ms"
                               << "Ungültige Dauer »ms«" + expected;
    QTest::newRow("negative") << "-5ns"
                              << "Ungültige Dauer »-5ns«" + expected;
    QTest::newRow("exponent") << "1e3ns"
                              << "Ungültige Dauer »1e3ns«" + expected;
    QTest::newRow("two points") << "1.2.3ns"
                                << "Ungültige Dauer »1.2.3ns«" + expected;
    QTest::newRow("point without decimals") << "1.ms"
                                            << "Ungültige Dauer »1.ms«" + expected;
    QTest::newRow("point first") << ".5ms"
                                 << "Ungültige Dauer ».5ms«" + expected;
    QTest::newRow("empty") << ""
                           << "Ungültige Dauer »«" + expected;
    // A decimal comma gets its own hint instead of the general message.
    QTest::newRow("comma") << "1,5ms"
                           << "Ungültige Dauer »1,5ms«: Nachkommastellen mit Punkt, z. B. 1.5ms.";
    QTest::newRow("zero") << "0ns"
                          << "Die Dauer »0ns« muss größer als 0 sein.";
    QTest::newRow("zero with decimals") << "0.000s"
                                        << "Die Dauer »0.000s« muss größer als 0 sein.";
    // 0.0005 ns is half a picosecond, which a whole count can't hold; it is refused rather than
    // rounded to 0 or 1.
    QTest::newRow("finer than a picosecond") << "0.0005ns"
                                             << "Die Dauer »0.0005ns« ist feiner als 1 ps.";
    QTest::newRow("too long") << "3600.001s"
                              << "Die Dauer »3600.001s« ist zu lang: höchstens 3600 s.";
    // Twenty digits exceed a qint64 even before scaling to picoseconds. The row expects the
    // ordinary limit message, not a wrapped number.
    QTest::newRow("far too long") << "99999999999999999999s"
                                  << "Die Dauer »99999999999999999999s« ist zu lang: höchstens 3600 s.";
}

void TestDuration::refusesWithAReason()
{
    QFETCH(QString, text);
    QFETCH(QString, message);
    const Parsed<Duration> parsed = parseDuration(text);
    QVERIFY(!parsed);
    QCOMPARE(parsed.error, message);
}

void TestDuration::writesTheShortestText_data()
{
    QTest::addColumn<qint64>("picoseconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("ns") << qint64(100'000) << "100ns";
    // Nanoseconds are the smallest unit written, so 500 ps becomes a fraction of one.
    QTest::newRow("below a ns") << qint64(500) << "0.5ns";
    QTest::newRow("a picosecond") << qint64(1) << "0.001ns";
    QTest::newRow("12.5 ns") << qint64(12'500) << "12.5ns";
    QTest::newRow("µs") << qint64(1'500'000) << "1.5µs";
    // 1 ms is 10^9 ps, so all nine decimals are needed to keep the last picosecond.
    QTest::newRow("ms with all digits") << qint64(1'234'567'891) << "1.234567891ms";
    QTest::newRow("s") << qint64(3'600'000'000'000'000) << "3600s";
}

void TestDuration::writesTheShortestText()
{
    QFETCH(qint64, picoseconds);
    QFETCH(QString, text);
    QCOMPARE(durationText({picoseconds}), text);
    // Reading the text back must give the same count, so shortening may not lose digits.
    const Parsed<Duration> back = parseDuration(text);
    QVERIFY(back);
    QCOMPARE(back.value->picoseconds, picoseconds);
}

void TestDuration::countsSamplesOfBothClocks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("periodPs");
    QTest::addColumn<double>("samples");
    QTest::newRow("100 ns at 12.5 ns") << "100ns" << qint64(12'500) << 8.0;
    QTest::newRow("100 ns at 20 ns") << "100ns" << qint64(20'000) << 5.0;
    QTest::newRow("1 ms at 1.25 µs") << "1ms" << qint64(1'250'000) << 800.0;
    // 30,000 ps / 20,000 ps = 1.5: the count is not rounded to whole samples.
    QTest::newRow("a fraction of a sample") << "30ns" << qint64(20'000) << 1.5;
    // A period of 0 stands for unknown and gives 0 samples instead of a division by zero.
    QTest::newRow("unknown period") << "1ms" << qint64(0) << 0.0;
}

void TestDuration::countsSamplesOfBothClocks()
{
    QFETCH(QString, text);
    QFETCH(qint64, periodPs);
    QFETCH(double, samples);
    // The value is read without a check, so each text in this table must be a valid duration.
    QCOMPARE(parseDuration(text).value->samples(periodPs), samples);
}

QTEST_APPLESS_MAIN(TestDuration)
#include "tst_duration.moc"
