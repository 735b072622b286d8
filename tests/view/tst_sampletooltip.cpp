/*
 * Checks the text that sampleToolTip() builds for a position over the traces. The tests start from
 * the state capture() returns, change it where a case needs it, and compare the whole string, line
 * breaks included. In that state the window begins at sample 0, so an X of 200.5 falls on sample
 * 200. The German locale accounts for the decimal comma in the expected texts.
 */
#include "ViewedCapture.h"
#include "view/SampleToolTip.h"
#include "view/TraceMapping.h"

#include <QTest>

/// The tooltip of the trace area: sample, time from the trigger, value, channel.
class TestSampleToolTip : public QObject {
    Q_OBJECT

private:
    /// 4000 samples at 12.5 ns, trigger at 100, the whole capture shown;
    /// sample 200 holds $0A.
    static ViewedCapture capture()
    {
        ViewedCapture state;
        state.capture.Sample_Anzahl = 4000;
        state.capture.Puffer_Groesse = 4200;
        state.view.Zoom = 1;
        state.view.Anzeige_Pos = 1999;
        state.capture.Flag_Daten = true;
        state.capture.Trigger_Pos = 100;
        state.capture.sampleTimeCode = 3;
        // Sample 200 lies (200 - 100) * 12.5 = 1250 ns after the trigger, which the tip gives as
        // +1,250 µs.
        state.capture.Takt_Zeit = 12.5;
        state.capture.Sample_Daten.assign(4000, 0xFF);
        state.capture.Sample_Daten[200] = 0x0A;
        return state;
    }

    static std::array<QString, 8> names()
    {
        std::array<QString, 8> n;
        for (int k = 0; k < 8; ++k)
            n[k] = QStringLiteral("Kanal %1").arg(k);
        // Differs from the default "Kanal 1", so the tip must add it in brackets; channel 0 keeps
        // its default and gets no brackets.
        n[1] = QStringLiteral("CLK");
        return n;
    }

private slots:
    void text_data()
    {
        QTest::addColumn<double>("X");
        QTest::addColumn<double>("Y");
        QTest::addColumn<bool>("channelShown");
        QTest::addColumn<QString>("expected");

        const double aboveTheTraces = -1;
        QTest::newRow("after the trigger, with a plus sign and the unit µs")
            << 200.5 << aboveTheTraces << true << "Sample 200\nZeit zum Trigger: +1,250 µs\nWert: 00001010 $0A";
        // (20 - 100) * 12.5 = -1000 ns: this value still stays in ns, and no thousands separator
        // is expected.
        QTest::newRow("before the trigger, with a minus sign")
            << 20.0 << aboveTheTraces << true << "Sample 20\nZeit zum Trigger: -1000,000 ns\nWert: 11111111 $FF";
        // The fraction is dropped, not rounded: 100.99 still belongs to sample 100.
        QTest::newRow("on the trigger, without a sign")
            << 100.99 << aboveTheTraces << true << "Sample 100\nZeit zum Trigger: 0,000 ns\nWert: 11111111 $FF";
        // $0A has bit 1 set and bit 0 clear, so channel 1 reads 1 here and channel 0 reads 0 in
        // the next row.
        QTest::newRow("over a named channel: its name and level")
            << 200.2 << double(TraceMapping::highY(1)) << true
            << "Sample 200\nZeit zum Trigger: +1,250 µs\nWert: 00001010 $0A\nKanal 1 (CLK): Pegel 1";
        QTest::newRow("over a channel still called by its number")
            << 200.2 << double(TraceMapping::lowY(0)) << true
            << "Sample 200\nZeit zum Trigger: +1,250 µs\nWert: 00001010 $0A\nKanal 0: Pegel 0";
        QTest::newRow("over a hidden channel: no channel line")
            << 200.2 << double(TraceMapping::highY(1)) << false
            << "Sample 200\nZeit zum Trigger: +1,250 µs\nWert: 00001010 $0A";
        // The last of 4000 samples is 3999, so X = 4000.5 lies one column past it.
        QTest::newRow("in the empty column beyond the last sample: nothing") << 4000.5 << 3.0 << true << "";
    }
    void text()
    {
        QFETCH(double, X);
        QFETCH(double, Y);
        QFETCH(bool, channelShown);
        QFETCH(QString, expected);
        std::array<bool, 8> shown;
        shown.fill(channelShown);
        QCOMPARE(sampleToolTip(capture().capture, capture().view, X, Y, shown, names(), QLocale(QLocale::German)),
                 expected);
    }

    void sampleTheModuleDidNotDeliverHasNoValue()
    {
        ViewedCapture state = capture();
        // Leaves indices 0 to 149, so sample 200 has no byte: the value line drops out and the
        // level becomes a dash, while the time, which needs no byte, stays.
        state.capture.Sample_Daten.resize(150);
        std::array<bool, 8> shown;
        shown.fill(true);
        QCOMPARE(sampleToolTip(state.capture, state.view, 200.5, TraceMapping::highY(1), shown, names(),
                               QLocale(QLocale::German)),
                 QStringLiteral("Sample 200\nZeit zum Trigger: +1,250 µs\nKanal 1 (CLK): Pegel -"));
    }

    void withoutCaptureThereIsNoTip()
    {
        ViewedCapture state = capture();
        // The bytes stay in place and X is still over sample 200, so the cleared flag alone has to
        // suppress the text.
        state.capture.Flag_Daten = false;
        std::array<bool, 8> shown{};
        QCOMPARE(sampleToolTip(state.capture, state.view, 200.5, 3, shown, names(), QLocale::c()), QString());
    }
};

QTEST_GUILESS_MAIN(TestSampleToolTip)
#include "tst_sampletooltip.moc"
