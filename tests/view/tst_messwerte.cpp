/*
 * Checks the texts that readoutTexts makes from a capture and its view: the distance between two
 * marks with its frequency, the byte under a mark, the boxes of the overview strip and the refresh
 * count. The tests start from the same fixture, change a few fields for the row at hand and
 * compare the returned Messwerte. Units and the refresh count are optional in the result, and an
 * absent one means that nothing is to be written. Numbers are expected in German form unless a
 * test passes another locale, which relies on the default set before the first test.
 */
#include "ViewedCapture.h"
#include "view/Messwerte.h"

#include <QTest>

// Lets the expected boxes travel through a QTest column as one value.
Q_DECLARE_METATYPE(std::vector<OverviewBox>)

namespace {

/// A 4000-sample capture aligned at Daten_Offset 10 in a 4096-byte transfer
/// of zeros, trigger at 2000, whole capture shown, 12,5 ns a sample.
ViewedCapture capture()
{
    ViewedCapture state;
    state.capture.Sample_Anzahl = 4000;
    // The buffer size is larger than the 4096 bytes received. With the offset of 10 the last
    // sample that has a byte is 4085, so a position can lie inside the buffer size and still have
    // no value.
    state.capture.Puffer_Groesse = 4200;
    state.capture.Daten_Offset = 10;
    state.capture.Sample_Daten.assign(4096, 0);
    state.view.Zoom = 1;
    state.view.Anzeige_Pos = 1999;
    state.capture.Trigger_Pos = 2000;
    state.capture.Flag_Daten = true;
    state.capture.Takt_Zeit = 12.5;
    return state;
}

}  // namespace

/// The readout texts and the overview strip.
class TestMesswerte : public QObject {
    Q_OBJECT

private slots:
    // QTest calls this once before the other tests. The calls with a plain QLocale() then expect a
    // decimal comma, whatever the system's language is.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

    // The distance is the number of samples between the two marks times the period, and the
    // frequency is its reciprocal. Two placed markers are measured against each other, a single
    // one against the trigger.
    void distanceReadouts_data()
    {
        QTest::addColumn<double>("period");  // ns
        QTest::addColumn<int>("marker1");
        QTest::addColumn<int>("marker2");
        QTest::addColumn<QString>("position");
        QTest::addColumn<QString>("takte");
        QTest::addColumn<QString>("delta");
        QTest::addColumn<QString>("deltaUnit");  // empty: the label keeps its text
        QTest::addColumn<QString>("frequenz");
        QTest::addColumn<QString>("frequenzUnit");

        // The trigger is at 2000.
        QTest::newRow("80 MHz, 40 samples from M1 to M2") << 12.5 << 1000 << 1040 << "M1 - M2"
                                                          << "40"
                                                          << "500,000"
                                                          << "ns"
                                                          << "2,000"
                                                          << "MHz";
        QTest::newRow("50 MHz, M1 alone 1000 samples before the trigger") << 20.0 << 1000 << 0 << "T - M1"
                                                                          << "1000"
                                                                          << "20,000"
                                                                          << "\u00B5s"
                                                                          << "50,000"
                                                                          << "kHz";
        // Marker 2 lies after the trigger: 40 samples of 20 ns are 800 ns, and 1 / 800 ns is 1,25
        // MHz.
        QTest::newRow("M2 alone measures from the trigger") << 20.0 << 0 << 2040 << "T - M2"
                                                            << "40"
                                                            << "800,000"
                                                            << "ns"
                                                            << "1,250"
                                                            << "MHz";
        QTest::newRow("a decimal half rounds up: 87 samples of 12,5 ns") << 12.5 << 1000 << 1087 << "M1 - M2"
                                                                         << "87"
                                                                         << "1,088"
                                                                         << "\u00B5s"
                                                                         << "919,540"
                                                                         << "kHz";
        QTest::newRow("exactly 1000000 ns stay in \u00B5s, 1000 Hz in Hz") << 1000.0 << 3000 << 0 << "T - M1"
                                                                           << "1000"
                                                                           << "1000,000"
                                                                           << "\u00B5s"
                                                                           << "1000,000"
                                                                           << "Hz";
        // A single sample, one nanosecond over the limit, switches to ms. The excess vanishes in
        // the three decimals of the time but shows in the frequency, 999,999 Hz.
        QTest::newRow("1000001 ns are shown in ms") << 1000001.0 << 2001 << 0 << "T - M1"
                                                    << "1"
                                                    << "1,000"
                                                    << "ms"
                                                    << "999,999"
                                                    << "Hz";
        // 1000 samples of 1,25 ms make 1,25 s, and the reciprocal is 0,8 Hz.
        QTest::newRow("more than a second is shown in s") << 1250000.0 << 3000 << 0 << "T - M1"
                                                          << "1000"
                                                          << "1,250"
                                                          << "s"
                                                          << "0,800"
                                                          << "Hz";
        QTest::newRow("no marker: the distance is empty and the units stay") << 12.5 << 0 << 0 << ""
                                                                             << ""
                                                                             << ""
                                                                             << ""
                                                                             << ""
                                                                             << "";
        // With a period of 0 there is no time and no frequency to give. The count of samples stays
        // empty as well, although 40 could be counted; only the name of the distance remains.
        QTest::newRow("an unknown sample period leaves the distance empty") << 0.0 << 1000 << 1040 << "M1 - M2"
                                                                            << ""
                                                                            << ""
                                                                            << ""
                                                                            << ""
                                                                            << "";
    }
    void distanceReadouts()
    {
        QFETCH(double, period);
        QFETCH(int, marker1);
        QFETCH(int, marker2);
        QFETCH(QString, position);
        QFETCH(QString, takte);
        QFETCH(QString, delta);
        QFETCH(QString, deltaUnit);
        QFETCH(QString, frequenz);
        QFETCH(QString, frequenzUnit);
        ViewedCapture state = capture();
        // Overrides the fixture's 12,5 ns; the trigger stays at 2000, which the rows with a single
        // marker measure from.
        state.capture.Takt_Zeit = period;
        state.view.Marker1_Pos = int16_t(marker1);
        state.view.Marker2_Pos = int16_t(marker2);

        const Messwerte readouts = readoutTexts(state.capture, state.view, false, QLocale());

        QCOMPARE(readouts.Position, position);
        QCOMPARE(readouts.Takte, takte);
        QCOMPARE(readouts.Delta, delta);
        // An absent unit becomes an empty string here, so the rows can write "" for a label that
        // is left alone.
        QCOMPARE(readouts.Delta_Einheit.value_or(QString()), deltaUnit);
        QCOMPARE(readouts.Frequenz, frequenz);
        QCOMPARE(readouts.Frequenz_Einheit.value_or(QString()), frequenzUnit);
    }

    void decimalSeparatorFollowsTheLocale()
    {
        ViewedCapture state = capture();
        state.view.Marker1_Pos = 1000;
        state.view.Marker2_Pos = 1040;

        // The locale passed in wins over the German default: the same 40 samples of 12,5 ns now
        // read with a point.
        const Messwerte readouts = readoutTexts(state.capture, state.view, false, QLocale(QLocale::English));

        QCOMPARE(readouts.Delta, QStringLiteral("500.000"));
    }

    void markReadouts_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("value");
        QTest::addColumn<QStringList>("trigger");  // T_Dez, T_Hex, T_Bin, T_Pos
        QTest::addColumn<QStringList>("marker1");  // C_1_Dez ... C_1_Pos

        // The byte `value` stands at `position`; trigger and marker 1 both point there.
        QTest::newRow("value 10") << 1000 << 10 << QStringList{"10", "$0A", "00001010", "1000"}
                                  << QStringList{"10", "$0A", "00001010", "1000"};
        QTest::newRow("value 255") << 1000 << 255 << QStringList{"255", "$FF", "11111111", "1000"}
                                   << QStringList{"255", "$FF", "11111111", "1000"};
        // Position 0 is a real sample for the trigger, so its byte is shown, while for a marker 0
        // means not placed.
        QTest::newRow("a trigger at 0 is shown, a marker at 0 is not placed")
            << 0 << 0 << QStringList{"0", "$00", "00000000", "0"} << QStringList{"", "", "", ""};
        // With the offset of 10, position -10 would still meet the first byte of the buffer; -11
        // is the first one before it, at index -1.
        QTest::newRow("a negative position shows the trigger's index only and no marker")
            << -11 << 0 << QStringList{"", "", "", "-11"} << QStringList{"", "", "", ""};
        // 4090 + 10 = 4100 lies past the 4096 received bytes though below the buffer size of 4200,
        // so the number of bytes present decides whether a value is shown.
        QTest::newRow("a mark beyond the received bytes shows its position only")
            << 4090 << 0 << QStringList{"", "", "", "4090"} << QStringList{"", "", "", "4090"};
    }
    void markReadouts()
    {
        QFETCH(int, position);
        QFETCH(int, value);
        QFETCH(QStringList, trigger);
        QFETCH(QStringList, marker1);
        ViewedCapture state = capture();
        state.capture.Trigger_Pos = int16_t(position);
        state.view.Marker1_Pos = int16_t(position);
        // The cast to size_t lets one comparison catch both ends: index -1 turns into the largest
        // size_t and fails the test just as 4100 does. In those rows nothing is written and the
        // bytes stay zero.
        if (const auto index = size_t(state.capture.Daten_Offset + position); index < state.capture.Sample_Daten.size())
            state.capture.Sample_Daten[index] = uint8_t(value);

        const Messwerte readouts = readoutTexts(state.capture, state.view, false, QLocale());

        // Puts the four texts in the order of the rows' lists: decimal, hexadecimal, binary,
        // position.
        const auto texts = [](const MarkReadout& r) { return QStringList{r.Dez, r.Hex, r.Bin, r.Pos}; };
        QCOMPARE(texts(readouts.T), trigger);
        QCOMPARE(texts(readouts.C_1), marker1);
        // Marker 2 is not set in this test, so its texts must be empty. The extra parentheses keep
        // the preprocessor from splitting the braced list at its commas.
        QCOMPARE(texts(readouts.C_2), (QStringList{"", "", "", ""}));
    }

    void overviewStrip_data()
    {
        QTest::addColumn<int>("sampleCount");
        QTest::addColumn<bool>("aligned");
        QTest::addColumn<std::vector<OverviewBox>>("boxes");

        // At zoom 8 the window holds 500 samples, and centred on 249 it covers 0 to 499. A mark's
        // box reaches 4 samples to either side: 2000 gives 1996 to 2004. The box of marker 2 at
        // 3998 ends at 4002, past the last sample 3999, and is not cut. The vectors are compared
        // element by element, so the order of the boxes counts.
        QTest::newRow("window, trigger and both markers in this order")
            << 4000 << true
            << std::vector<OverviewBox>{{0, 499, ViewColour::Yellow},
                                        {1996, 2004, ViewColour::Red},
                                        {996, 1004, ViewColour::Green},
                                        {3994, 4002, ViewColour::Cyan}};
        QTest::newRow("without an aligned capture the strip stays empty")
            << 4000 << false << std::vector<OverviewBox>{};
        QTest::newRow("before identification the strip stays empty") << 0 << true << std::vector<OverviewBox>{};
    }
    void overviewStrip()
    {
        QFETCH(int, sampleCount);
        QFETCH(bool, aligned);
        QFETCH(std::vector<OverviewBox>, boxes);
        ViewedCapture state = capture();
        state.capture.Sample_Anzahl = int16_t(sampleCount);
        state.view.Zoom = 8;
        state.view.Anzeige_Pos = 249;
        state.view.Marker1_Pos = 1000;
        state.view.Marker2_Pos = 3998;
        state.capture.Flag_Daten = aligned;

        const Messwerte readouts = readoutTexts(state.capture, state.view, false, QLocale());

        // The width follows the sample count even in the rows where no box is expected.
        QCOMPARE(readouts.overviewWidth, sampleCount);
        QVERIFY(readouts.overviewBoxes == boxes);
        // The texts do not depend on the strip: the trigger's position is given without an aligned
        // capture and with a sample count of 0 too.
        QCOMPARE(readouts.T.Pos, QStringLiteral("2000"));
    }

    void autoRepeatCountsRefreshes_data()
    {
        QTest::addColumn<bool>("autoRepeat");
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("after");  // -1: not written

        QTest::newRow("with Auto checked a refresh counts one more") << true << 5 << 6;
        // 32767 is the largest value of the 16-bit counter; one more would wrap to a negative
        // number.
        QTest::newRow("the count is held at 32767") << true << 32767 << 32767;
        QTest::newRow("without Auto nothing is counted") << false << 5 << -1;
    }
    void autoRepeatCountsRefreshes()
    {
        QFETCH(bool, autoRepeat);
        QFETCH(int, before);
        QFETCH(int, after);
        ViewedCapture state = capture();
        state.view.Trigger_Anzahl = int16_t(before);

        const Messwerte readouts = readoutTexts(state.capture, state.view, autoRepeat, QLocale());

        // The new count is taken from the result. -1 stands for an absent one, which no count
        // starting from these rows can be.
        QCOMPARE(readouts.Trigger_Anzahl.value_or(-1), after);
    }
};

QTEST_GUILESS_MAIN(TestMesswerte)
#include "tst_messwerte.moc"
