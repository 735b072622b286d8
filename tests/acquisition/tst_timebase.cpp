/*
 * Checks the sample-time lists that Set_Timing_50 and Set_Timing_80 return, together with the
 * period tables they write into a CaptureState. A data row holds a clock rate, a code and the
 * expected text and periods; the test fills a fresh state through the matching function, then
 * compares the list entry and the table cells at that code. Further tests pin the number of
 * entries per clock and what stays in the state when one function runs after the other.
 */
#include "acquisition/TimeBase.h"
#include "core/CaptureState.h"

#include <QTest>

class TestTimeBase : public QObject {
    Q_OBJECT

private slots:
    void listEntryAndPeriods_data();
    void listEntryAndPeriods();
    void listHasOneEntryPerCode_data();
    void listHasOneEntryPerCode();
    void fiftyMegahertzLeavesEntry15();
};

void TestTimeBase::listEntryAndPeriods_data()
{
    QTest::addColumn<int>("megahertz");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("periodNs");
    QTest::addColumn<double>("period100ns");

    struct Row {
        int megahertz;
        const char16_t* text;
        double periodNs;
        // The same period in units of 100 ns: 12.5 ns becomes 0.125.
        double period100ns;
    };
    // "\u00B5" spells the micro sign so that the check does not hang on the
    // encoding of this file.
    const Row rows[] = {
        {50, u"   20ns", 20, 0.2},
        {50, u"   50ns", 50, 0.5},
        {50, u"  100ns", 100, 1},
        {50, u"  200ns", 200, 2},
        {50, u"  500ns", 500, 5},
        {50, u"    1\u00B5s", 1000, 10},
        {50, u"    2\u00B5s", 2000, 20},
        {50, u"    5\u00B5s", 5000, 50},
        {50, u"   10\u00B5s", 10000, 100},
        {50, u"   20\u00B5s", 20000, 200},
        {50, u"   50\u00B5s", 50000, 500},
        {50, u"  100\u00B5s", 100000, 1000},
        {50, u"  200\u00B5s", 200000, 2000},
        {50, u"  500\u00B5s", 500000, 5000},
        {50, u"    1ms", 1000000, 10000},
        {80, u" 12,5ns", 12.5, 0.125},
        {80, u"   25ns", 25, 0.25},
        {80, u"   50ns", 50, 0.5},
        {80, u"  125ns", 125, 1.25},
        {80, u"  250ns", 250, 2.5},
        {80, u"  500ns", 500, 5},
        {80, u"  1,25\u00B5s", 1250, 12.5},
        {80, u"  2,5\u00B5s", 2500, 25},
        {80, u"    5\u00B5s", 5000, 50},
        {80, u"  12,5\u00B5s", 12500, 125},
        {80, u"   25\u00B5s", 25000, 250},
        {80, u"   50\u00B5s", 50000, 500},
        {80, u"  125\u00B5s", 125000, 1250},
        {80, u"  250\u00B5s", 250000, 2500},
        {80, u"  500\u00B5s", 500000, 5000},
        {80, u"  1,25ms", 1250000, 12500},
    };
    int code = 0;
    int previousMegahertz = 50;
    for (const Row& row : rows) {
        // Codes restart where the clock changes: the 15 rows for 50 MHz get 0 to 14, and the
        // 12,5ns row after them gets 0 again. Rows of one clock must stay together and in code
        // order, or the expected texts move to other codes.
        if (row.megahertz != previousMegahertz)
            code = 0;
        previousMegahertz = row.megahertz;
        const QString text = QString::fromUtf16(row.text);
        QTest::addRow("%d MHz code %d is '%s'", row.megahertz, code, qUtf8Printable(text))
            << row.megahertz << code << text << row.periodNs << row.period100ns;
        ++code;
    }
}

void TestTimeBase::listEntryAndPeriods()
{
    QFETCH(int, megahertz);
    QFETCH(int, code);
    QFETCH(QString, text);
    QFETCH(double, periodNs);
    QFETCH(double, period100ns);

    CaptureState state;
    const QList<SampleTimeEntry> entries = megahertz == 50 ? Set_Timing_50(state) : Set_Timing_80(state);

    // The leading blanks belong to the expected text, so a change in padding fails here too.
    QCOMPARE(entries.at(code).text, text);
    QCOMPARE(int(entries.at(code).code), code);
    QCOMPARE(state.Takt_Zeit[code], periodNs);
    QCOMPARE(state.Takt_Teiler[code], period100ns);
}

void TestTimeBase::listHasOneEntryPerCode_data()
{
    QTest::addColumn<int>("megahertz");
    QTest::addColumn<int>("entries");
    QTest::newRow("the 50 MHz module offers codes 0 to 14") << 50 << 15;
    QTest::newRow("the 80 MHz module offers codes 0 to 15") << 80 << 16;
}

void TestTimeBase::listHasOneEntryPerCode()
{
    QFETCH(int, megahertz);
    QFETCH(int, entries);

    CaptureState state;
    const QList<SampleTimeEntry> list = megahertz == 50 ? Set_Timing_50(state) : Set_Timing_80(state);
    QCOMPARE(list.size(), entries);
    // A wrong count has already returned above. Here the code of each entry must equal its
    // position, so that a list index can stand for a code.
    for (int index = 0; index < list.size(); ++index)
        QCOMPARE(int(list[index].code), index);
}

void TestTimeBase::fiftyMegahertzLeavesEntry15()
{
    CaptureState state;
    Set_Timing_80(state);
    // The order matters: the 80 MHz call fills index 15, which the 50 MHz list, ending at code 14,
    // must leave alone. Index 0 going from 12.5 to 20 shows that the second call did write.
    Set_Timing_50(state);

    QCOMPARE(state.Takt_Zeit[15], 1250000.0);
    QCOMPARE(state.Takt_Teiler[15], 12500.0);
    QCOMPARE(state.Takt_Zeit[0], 20.0);
}

QTEST_GUILESS_MAIN(TestTimeBase)
#include "tst_timebase.moc"
