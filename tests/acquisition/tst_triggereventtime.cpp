/*
 * Checks how triggerEventTime turns a tick count into a number and a unit for display. The rows
 * follow one rule: ticks beyond 25 count 10 ms each, lower counts show 0, and results above 1000
 * ms are given in seconds. The locale is passed in with the row, so the expected separators do not
 * depend on the machine that runs the test.
 */
#include "acquisition/TriggerEventTime.h"

#include <QLocale>
#include <QTest>

class TestTriggerEventTime : public QObject {
    Q_OBJECT

private slots:
    void readout_data();
    void readout();
};

void TestTriggerEventTime::readout_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<int>("ticks");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("unit");

    const QLocale german(QLocale::German, QLocale::Germany);
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    // (60 − 25) × 10 = 350.
    QTest::newRow("60 ticks show 350 ms") << german << 60 << "350"
                                          << "ms";
    QTest::newRow("20 ticks are held at 0 ms") << german << 20 << "0"
                                               << "ms";
    QTest::newRow("25 ticks show 0 ms") << german << 25 << "0"
                                        << "ms";
    QTest::newRow("26 ticks show 10 ms") << german << 26 << "10"
                                         << "ms";
    QTest::newRow("exactly 1000 ms stay in milliseconds") << german << 125 << "1000"
                                                          << "ms";
    // (126 − 25) × 10 = 1010, the first step past 1000 ms; the trailing zero of 1,010 is dropped.
    QTest::newRow("1010 ms switch to seconds") << german << 126 << "1,01"
                                               << "s";
    QTest::newRow("180 ticks show 1,55 s") << german << 180 << "1,55"
                                           << "s";
    QTest::newRow("whole seconds have no decimals") << german << 225 << "2"
                                                    << "s";
    QTest::newRow("long waits have no thousands separator") << german << 100025 << "1000"
                                                            << "s";
    QTest::newRow("the locale's separator is used") << english << 180 << "1.55"
                                                    << "s";
    // (2147483647 − 25) × 10 = 21474836220 ms, about ten times what 32 bits can hold, so the
    // product has to be formed in a wider type.
    QTest::newRow("the longest count does not overflow")
        << german << std::numeric_limits<int32_t>::max() << "21474836,22"
        << "s";
}

void TestTriggerEventTime::readout()
{
    QFETCH(QLocale, locale);
    QFETCH(int, ticks);
    QFETCH(QString, value);
    QFETCH(QString, unit);

    const TriggerEventTime shown = triggerEventTime(ticks, locale);
    QCOMPARE(shown.value, value);
    QCOMPARE(shown.unit, unit);
}

QTEST_GUILESS_MAIN(TestTriggerEventTime)
#include "tst_triggereventtime.moc"
