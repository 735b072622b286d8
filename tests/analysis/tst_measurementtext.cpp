/*
 * Checks the wording of times and frequencies: three decimals, a unit that suits the size, and the
 * decimal separator of the given locale. Fixed values cover the unit limits and rounding, and then
 * the same texts are compared with those readoutTexts gives for two markers. The default locale is
 * set to German before the first check, and the expected commas depend on it.
 */
#include "Waveforms.h"
#include "analysis/MeasurementText.h"
#include "view/Messwerte.h"
#include "view/ViewState.h"

#include <QTest>

/// The texts of the "Messungen" table, in the readouts' format.
class TestMeasurementText : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

    void times_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("12,5 µs") << 12.5e-6 << "12,500 \u00B5s";
        QTest::newRow("one sample at 80 MHz") << 12.5e-9 << "12,500 ns";
        // The larger unit starts only above 1000, so exactly 1000 keeps the smaller one, and no
        // thousands separator is put in.
        QTest::newRow("1000 ns stay ns") << 1e-6 << "1000,000 ns";
        // 87 × 12.5 ns is 1087.5 ns, or 1.0875 µs, exactly between two texts.
        QTest::newRow("a half rounds up: 87 × 12,5 ns") << 87 * 12.5e-9 << "1,088 \u00B5s";
        QTest::newRow("a half rounds up: 4321 × 500 µs") << 4321 * 500e-6 << "2,161 s";
        QTest::newRow("ms") << 1.25e-3 << "1,250 ms";
        QTest::newRow("s") << 40.0 << "40,000 s";
        QTest::newRow("zero") << 0.0 << "0,000 ns";
    }

    void times()
    {
        QFETCH(double, seconds);
        QFETCH(QString, text);
        QCOMPARE(timeText(seconds, QLocale()), text);
    }

    void frequencies_data()
    {
        QTest::addColumn<double>("hertz");
        QTest::addColumn<QString>("text");
        QTest::newRow("MHz") << 20e6 << "20,000 MHz";
        // The reciprocal of 1087.5 ns, the 87 samples used above.
        QTest::newRow("kHz") << 919540.2298850575 << "919,540 kHz";
        QTest::newRow("1000 Hz stay Hz") << 1000.0 << "1000,000 Hz";
        QTest::newRow("Hz") << 0.5 << "0,500 Hz";
    }

    void frequencies()
    {
        QFETCH(double, hertz);
        QFETCH(QString, text);
        QCOMPARE(frequencyText(hertz, QLocale()), text);
    }

    void separatorOfTheLocale()
    {
        QCOMPARE(timeText(12.5e-6, QLocale::c()), "12.500 \u00B5s");
        QCOMPARE(frequencyText(1.25e6, QLocale::c()), "1.250 MHz");
    }

    /// A width of n samples reads as the readouts read two markers n samples
    /// apart, at every sample time of both modules. The readouts work out the
    /// time in single precision, as the module's first program did (4321 ×
    /// 500 µs reads "2,160 s" there); the table keeps double precision, so the
    /// comparison starts from the readouts' own time.
    void sameAsTheReadouts_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("clock80");
        for (const bool clock80 : {false, true}) {
            // The 80 MHz table has 16 codes, the 50 MHz table 15.
            for (int code = 0; code < (clock80 ? 16 : 15); ++code)
                QTest::addRow("%d MHz, code %d", clock80 ? 80 : 50, code) << code << clock80;
        }
    }

    void sameAsTheReadouts()
    {
        QFETCH(int, code);
        QFETCH(bool, clock80);
        Capture capture;
        const double samplePeriodNs
            = timeTable(clock80 ? ModuleClock::MHz80 : ModuleClock::MHz50).Takt_Zeit[size_t(code)];
        capture.Takt_Zeit = samplePeriodNs;
        capture.Sample_Anzahl = 32000;
        capture.Trigger_Pos = 16000;
        ViewState view;
        view.Marker1_Pos = 100;
        // The largest distance puts marker 2 at 31999, the last sample of the capture.
        for (const int distance : {1, 2, 7, 8, 40, 80, 87, 100, 999, 1000, 4321, 31899}) {
            view.Marker2_Pos = int16_t(100 + distance);
            const Messwerte readouts = readoutTexts(capture, view, false, QLocale());
            // The product is narrowed to float while still in nanoseconds; dividing first could
            // round differently.
            const double readoutSeconds = float(distance * samplePeriodNs) / 1e9;
            QCOMPARE(timeText(readoutSeconds, QLocale()), readouts.Delta + ' ' + *readouts.Delta_Einheit);
            // The frequency is compared from the double value, without that narrowing.
            const double seconds = distance * samplePeriodNs / 1e9;
            QCOMPARE(frequencyText(1 / seconds, QLocale()), readouts.Frequenz + ' ' + *readouts.Frequenz_Einheit);
        }
    }
};

QTEST_APPLESS_MAIN(TestMeasurementText)
#include "tst_measurementtext.moc"
