/*
 * Runs sets of rules over captures made in memory and compares each result: whether the rule was
 * checked, whether it hit, at which sample, and the exact German reason. Conditions on decoded
 * words, counts and stuck channels are answered from the capture alone. Differences and pulses are
 * answered by callbacks in RuleFacts, and a rule whose callback is not set stays unchecked. The
 * last check passes the results back to the evaluator, which decides whether the whole check
 * fails.
 */
#include "analysis/RuleEvaluator.h"
#include "core/Capture.h"

#include <QTest>

// Lets QTest carry the level as a data column.
Q_DECLARE_METATYPE(PulseLevel)

namespace {

// Times are whole picoseconds because a sample period such as 12.5 ns is then an integer, 12500,
// and no rounding moves an edge to another sample.
constexpr int64_t picosecondsPerSecond = 1'000'000'000'000;

/// A capture of one serial line: 8N1 characters in cells of one bit time,
/// two idle bits before each start bit, the line idle high before and after.
/// Every sample is the level at its own time, so the bit edges fall between
/// samples wherever the sample period puts them.
struct SerialCapture {
    Capture capture;
    std::vector<int> startSamples;  ///< per character: the first sample of its start bit
};

SerialCapture serialCapture(int64_t periodPs, int baud, int samples, int channel, const QByteArray& text,
                            int64_t startPs)
{
    // Cells 0 and 1 are idle, 2 is the start bit, 3 to 10 are the data bits and 11 is the stop
    // bit.
    constexpr int cellsPerCharacter = 12;
    const auto level = [&](int64_t timePs) {
        if (timePs < startPs)
            return true;
        // Multiply before dividing, or the position within the second would be lost. In the
        // longest capture used here, 160 ms at 9600 baud, the product is about 1.5e15 and fits
        // easily into 64 bits.
        const int64_t cell = (timePs - startPs) * baud / picosecondsPerSecond;
        const int64_t character = cell / cellsPerCharacter;
        const int64_t bit = cell % cellsPerCharacter;
        // Cells after the last character also read high, so the line rests idle until the capture
        // ends.
        if (character >= text.size() || bit < 2 || bit == 11)
            return true;  // idle or stop bit
        if (bit == 2)
            return false;  // start bit
        // The lowest data bit comes first, in cell 3.
        return bool((uint8_t(text.at(qsizetype(character))) >> (bit - 3)) & 1);
    };

    SerialCapture serial;
    Capture& capture = serial.capture;
    capture.Sample_Anzahl = samples;
    capture.Trigger_Pos = samples / 2;
    // The capture holds its sample period in nanoseconds.
    capture.Takt_Zeit = double(periodPs) / 1000.0;
    capture.Flag_Daten = true;
    for (int i = 0; i < samples; ++i)
        capture.Sample_Daten.push_back(level(i * periodPs) ? uint8_t(1 << channel) : uint8_t(0));
    for (int k = 0; k < text.size(); ++k) {
        // The first sample at or after the start edge: a ceiling in whole numbers.
        const int64_t edge = startPs * baud + (k * cellsPerCharacter + 2) * picosecondsPerSecond;
        // Edge and step are both scaled by the baud rate, which avoids dividing by it. At 12.5 ns
        // and 2 Mbaud with a start of 166673 ps, the first start bit begins at 1166673 ps, or
        // 93.33 samples, so its first sample is 94.
        const int64_t step = periodPs * baud;
        serial.startSamples.push_back(int((edge + step - 1) / step));
    }
    return serial;
}

Rule rule(const QString& name, const RuleCondition& when, RuleActions then = RuleAction::Flag)
{
    // The save format plays no part in these checks, so it is the same for all rules.
    return {name, when, then, SaveFormat::Qnd};
}

/// A capture of `samples` samples at `periodPs`, every channel low.
Capture quietCapture(int64_t periodPs, int samples = 4000)
{
    Capture capture;
    capture.Sample_Anzahl = samples;
    capture.Sample_Daten.assign(size_t(samples), 0);
    capture.Takt_Zeit = double(periodPs) / 1000.0;
    return capture;
}

}  // namespace

/// Rules checked against captures: decoded words, counts and stuck channels
/// on the capture itself, differences and pulses through facts given.
class TestRuleEvaluator : public QObject {
    Q_OBJECT
private slots:
    void findsTheSerialReplyAtEverySampleTime_data();
    void findsTheSerialReplyAtEverySampleTime();
    void aStuckChannelAndAMovingOne();
    void differencesComeFromTheFacts_data();
    void differencesComeFromTheFacts();
    void pulsesComeFromTheFacts_data();
    void pulsesComeFromTheFacts();
    void rulesWithoutTheirFactsStayUnchecked();
    void aQueryThatDoesNotParseLeavesItsRuleUnchecked();
    void onlyFailingRulesFailTheCheck_data();
    void onlyFailingRulesFailTheCheck();
};

void TestRuleEvaluator::findsTheSerialReplyAtEverySampleTime_data()
{
    QTest::addColumn<qint64>("periodPs");
    QTest::addColumn<int>("baud");
    QTest::addColumn<int>("samples");
    QTest::addColumn<int>("channel");

    // Both clocks' sample times, each with a rate that fits the reply into the memory.
    QTest::newRow("80 MHz, 12.5 ns, 2 Mbaud, 8000") << qint64(12'500) << 2'000'000 << 8000 << 0;
    QTest::newRow("80 MHz, 25 ns, 921600 baud, 8000") << qint64(25'000) << 921'600 << 8000 << 1;
    // The tightest fit: 8 characters of 12 cells take 833 µs of the 1000 µs recorded.
    QTest::newRow("80 MHz, 125 ns, 115200 baud, 8000") << qint64(125'000) << 115'200 << 8000 << 2;
    QTest::newRow("80 MHz, 1.25 µs, 9600 baud, 16000") << qint64(1'250'000) << 9600 << 16000 << 3;
    QTest::newRow("80 MHz, 5 µs, 9600 baud, 32000") << qint64(5'000'000) << 9600 << 32000 << 4;
    // The coarsest sampling: a bit of 104.17 µs spans only about 8.3 samples, so the decoder must
    // cope with bits of uneven length.
    QTest::newRow("80 MHz, 12.5 µs, 9600 baud, 4000") << qint64(12'500'000) << 9600 << 4000 << 5;
    QTest::newRow("50 MHz, 20 ns, 1 Mbaud, 8000") << qint64(20'000) << 1'000'000 << 8000 << 6;
    QTest::newRow("50 MHz, 100 ns, 230400 baud, 8000") << qint64(100'000) << 230'400 << 8000 << 7;
    QTest::newRow("50 MHz, 1 µs, 9600 baud, 16000") << qint64(1'000'000) << 9600 << 16000 << 3;
    QTest::newRow("50 MHz, 2 µs, 9600 baud, 32000") << qint64(2'000'000) << 9600 << 32000 << 2;
    QTest::newRow("50 MHz, 10 µs, 9600 baud, 4000") << qint64(10'000'000) << 9600 << 4000 << 1;
    QTest::newRow("50 MHz, 20 µs, 4800 baud, 4000") << qint64(20'000'000) << 4800 << 4000 << 0;
}

void TestRuleEvaluator::findsTheSerialReplyAtEverySampleTime()
{
    QFETCH(qint64, periodPs);
    QFETCH(int, baud);
    QFETCH(int, samples);
    QFETCH(int, channel);

    // The line starts a third of a bit into the capture, off any sample.
    const QByteArray reply = "AT\r\nOK\r\n";
    // The extra 7 ps keep the edges away from exact sample times.
    const SerialCapture serial
        = serialCapture(periodPs, baud, samples, channel, reply, picosecondsPerSecond / baud / 3 + 7);
    const UartOptions line{channel, baud};
    // The neighbouring channel, wrapping from 7 to 0, is never driven and so stays low.
    const int quiet = (channel + 1) % 8;

    // The last field of a decoded condition turns it around: with true the rule hits when the
    // pattern is absent. A count without a query counts all words, and an upper limit of nullopt
    // leaves the range open. The reply has 8 characters and two line ends, so 8 to 8 and at least
    // 2 hit, while at least 3 does not.
    RuleSet rules;
    rules.rules = {
        rule("Antwort", DecodedCondition{line, "\"OK\\r\\n\"", false}),
        rule("Befehl", DecodedCondition{line, "/AT/", false}),
        rule("Kein Fehler", DecodedCondition{line, "\"ERROR\"", true}),
        rule("Kein OK", DecodedCondition{line, "\"OK\"", true}),
        rule("Zeichen", CountCondition{line, "", 8, 8}),
        rule("Zeilen", CountCondition{line, "0D 0A", 2, std::nullopt}),
        rule("Zu viele Zeilen", CountCondition{line, "0D 0A", 3, std::nullopt}),
        rule("Leitung steht", StuckCondition{channel}),
        rule("Ruhiger Kanal", StuckCondition{quiet}),
    };
    const std::vector<RuleResult> results = RuleEvaluator(rules).evaluate(serial.capture);
    QCOMPARE(results.size(), rules.rules.size());

    // Results are expected in the order of the rules. A failing macro leaves only this lambda, so
    // the remaining expectations still run.
    const auto expect = [&](size_t i, bool hit, const QString& reason) {
        QVERIFY(results[i].checked);
        QCOMPARE(results[i].name, rules.rules[i].name);
        QCOMPARE(results[i].reason, reason);
        QCOMPARE(results[i].hit, hit);
    };
    // The O of OK is character 4, after A, T and the first line end.
    const int okSample = serial.startSamples[4];
    expect(0, true, QStringLiteral("Regel »Antwort«: Muster \"OK\\r\\n\" bei Sample %1").arg(okSample));
    QCOMPARE(results[0].sample, std::optional<int64_t>(okSample));
    expect(1, true, QStringLiteral("Regel »Befehl«: Muster /AT/ bei Sample %1").arg(serial.startSamples[0]));
    expect(2, true, QStringLiteral("Regel »Kein Fehler«: Muster \"ERROR\" fehlt"));
    // A rule that does not hit still gives its reason, here the sample of the match that stops it.
    expect(3, false, QStringLiteral("Regel »Kein OK«: Muster \"OK\" bei Sample %1").arg(okSample));
    expect(4, true, QStringLiteral("Regel »Zeichen«: 8 Wörter (Bereich 8 … 8)"));
    expect(5, true, QStringLiteral("Regel »Zeilen«: 2 Treffer für 0D 0A (Bereich ab 2)"));
    expect(6, false, QStringLiteral("Regel »Zu viele Zeilen«: 2 Treffer für 0D 0A (Bereich ab 3)"));
    // The line is high from the start, so its first change is the first start bit.
    expect(7, false,
           QStringLiteral("Regel »Leitung steht«: Kanal %1 wechselt bei Sample %2")
               .arg(channel)
               .arg(serial.startSamples[0]));
    expect(8, true, QStringLiteral("Regel »Ruhiger Kanal«: Kanal %1 bleibt die ganze Aufzeichnung low").arg(quiet));
}

void TestRuleEvaluator::aStuckChannelAndAMovingOne()
{
    Capture capture = quietCapture(20'000, 8000);
    for (uint8_t& sample : capture.Sample_Daten)
        sample = 0x80;
    // This rise lies in the part that the next line removes, so the first evaluation must not see
    // it.
    capture.Sample_Daten[7999] |= 0x01;  // channel 0 rises at the very last sample
    capture.Sample_Daten.resize(6000);   // samples the buffer lacks read low
    RuleSet rules;
    rules.rules = {rule("Hoch", StuckCondition{7}), rule("Spät", StuckCondition{0}), rule("Tief", StuckCondition{1})};

    std::vector<RuleResult> results = RuleEvaluator(rules).evaluate(capture);
    // Sample_Anzahl is still 8000 while the buffer ends at 6000. Channel 7 therefore falls from
    // high to low there.
    QCOMPARE(results[0].reason, QStringLiteral("Regel »Hoch«: Kanal 7 wechselt bei Sample 6000"));
    QVERIFY(!results[0].hit);
    QCOMPARE(results[1].reason, QStringLiteral("Regel »Spät«: Kanal 0 bleibt die ganze Aufzeichnung low"));
    QVERIFY(results[1].hit);

    // Fill the buffer up to the full count with channel 7 high, and set the late rise again. Now
    // channel 7 never changes, and channel 0 does so at the last sample, which must still be
    // looked at.
    capture.Sample_Daten.resize(8000, 0x80);
    capture.Sample_Daten[7999] |= 0x01;
    results = RuleEvaluator(rules).evaluate(capture);
    QCOMPARE(results[0].reason, QStringLiteral("Regel »Hoch«: Kanal 7 bleibt die ganze Aufzeichnung high"));
    QVERIFY(results[0].hit);
    QCOMPARE(results[1].reason, QStringLiteral("Regel »Spät«: Kanal 0 wechselt bei Sample 7999"));
    QVERIFY(!results[1].hit);
    QVERIFY(results[2].hit);

    // An empty capture has no level to hold, so a stuck rule does not hit.
    results = RuleEvaluator(rules).evaluate(Capture{});
    QCOMPARE(results[2].reason, QStringLiteral("Regel »Tief«: die Aufzeichnung hat keine Samples"));
    QVERIFY(!results[2].hit);
}

void TestRuleEvaluator::differencesComeFromTheFacts_data()
{
    QTest::addColumn<int>("channels");
    QTest::addColumn<bool>("hit");
    QTest::addColumn<QString>("reason");
    // The columns are a channel mask: 0b1000 is channel 3, the only one that differs in the
    // callback below.
    QTest::newRow("the channel that differs")
        << 0b1000 << true << "Regel »Vergleich«: weicht bei Sample 1234 von der Referenz ab";
    QTest::newRow("every channel") << 0xFF << true << "Regel »Vergleich«: weicht bei Sample 1234 von der Referenz ab";
    QTest::newRow("other channels") << 0b0011 << false << "Regel »Vergleich«: gleich der Referenz";
}

void TestRuleEvaluator::differencesComeFromTheFacts()
{
    QFETCH(int, channels);
    QFETCH(bool, hit);
    QFETCH(QString, reason);

    RuleSet rules;
    rules.rules = {rule("Vergleich", DiffersCondition{uint8_t(channels)})};
    // Records each mask the evaluator asks for, so the test sees that the rule's own mask arrives
    // unchanged and is asked for once.
    std::vector<int> asked;
    RuleFacts facts;
    // The reference differs on channel 3 from sample 1234 on.
    facts.firstDifference = [&asked](uint8_t mask) -> std::optional<int64_t> {
        asked.push_back(mask);
        // With mask 0b0011 nothing overlaps bit 3, so there is no difference and no hit.
        return mask & 0b1000 ? std::optional<int64_t>(1234) : std::nullopt;
    };
    const std::vector<RuleResult> results = RuleEvaluator(rules).evaluate(quietCapture(12'500), facts);
    QCOMPARE(asked, std::vector<int>{channels});
    QCOMPARE(results[0].hit, hit);
    QVERIFY(results[0].checked);
    QCOMPARE(results[0].reason, reason);
    QCOMPARE(results[0].sample, hit ? std::optional<int64_t>(1234) : std::nullopt);
}

void TestRuleEvaluator::pulsesComeFromTheFacts_data()
{
    QTest::addColumn<qint64>("periodPs");
    QTest::addColumn<PulseLevel>("level");
    QTest::addColumn<bool>("shorter");
    QTest::addColumn<qint64>("limitPs");
    QTest::addColumn<QString>("reason");

    // The pulses of channel 3: high for 7 samples at 100, low for 8 at 200, high for 9 at 300.
    const qint64 ns = 1000;
    // 7 samples of 12.5 ns are 87.5 ns, which is below the limit.
    QTest::newRow("a short high pulse, 80 MHz")
        << qint64(12'500) << PulseLevel::High << true << 100 * ns
        << "Regel »Puls«: Puls high von 87.5ns bei Sample 100 (kürzer als 100ns)";
    // The only low pulse lasts 8 × 12.5 ns, exactly 100 ns. Both comparisons are strict, so a
    // pulse as long as the limit does not hit.
    QTest::newRow("exactly as long is not shorter") << qint64(12'500) << PulseLevel::Low << true << 100 * ns
                                                    << "Regel »Puls«: kein Puls kürzer als 100ns auf Kanal 3";
    // The pulses last 87.5, 100 and 112.5 ns; only the third is longer than 100 ns.
    QTest::newRow("a long pulse at any level") << qint64(12'500) << PulseLevel::Any << false << 100 * ns
                                               << "Regel »Puls«: Puls high von 112.5ns bei Sample 300 (länger als "
                                                  "100ns)";
    // One picosecond below 100 ns is enough for the low pulse to count as longer, and the reason
    // shows the limit in full as 99.999ns.
    QTest::newRow("the low one just longer") << qint64(12'500) << PulseLevel::Low << false << qint64(99'999)
                                             << "Regel »Puls«: Puls low von 100ns bei Sample 200 (länger als "
                                                "99.999ns)";
    // One picosecond above 140 ns lets the 7 samples of 20 ns pass as shorter.
    QTest::newRow("50 MHz: 7 samples are 140 ns") << qint64(20'000) << PulseLevel::Any << true << 140 * ns + 1
                                                  << "Regel »Puls«: Puls high von 140ns bei Sample 100 (kürzer als "
                                                     "140.001ns)";
    // The longest pulse, 9 samples of 20 ns, is exactly 180 ns and so not longer.
    QTest::newRow("50 MHz: nothing longer than 180 ns") << qint64(20'000) << PulseLevel::Any << false << 180 * ns
                                                        << "Regel »Puls«: kein Puls länger als 180ns auf Kanal 3";
}

void TestRuleEvaluator::pulsesComeFromTheFacts()
{
    QFETCH(qint64, periodPs);
    QFETCH(PulseLevel, level);
    QFETCH(bool, shorter);
    QFETCH(qint64, limitPs);
    QFETCH(QString, reason);

    RuleSet rules;
    rules.rules = {rule("Puls", PulseCondition{3, level, shorter, {limitPs}})};
    RuleFacts facts;
    // Each pulse gives its level, its first sample and its length in samples. The evaluator turns
    // the length into time with the sample period of the capture. Channels other than 3 have no
    // pulses, so asking for a wrong channel would show.
    facts.pulses = [](int channel) {
        return channel == 3 ? std::vector<RulePulse>{{true, 100, 7}, {false, 200, 8}, {true, 300, 9}}
                            : std::vector<RulePulse>{};
    };
    const std::vector<RuleResult> results = RuleEvaluator(rules).evaluate(quietCapture(periodPs), facts);
    QVERIFY(results[0].checked);
    QCOMPARE(results[0].reason, reason);
    // The expected hit is read from the reason: only the texts without a hit contain these words.
    QCOMPARE(results[0].hit, !reason.contains(QStringLiteral("kein Puls")));
}

void TestRuleEvaluator::rulesWithoutTheirFactsStayUnchecked()
{
    RuleSet rules;
    rules.rules
        = {rule("Vergleich", DiffersCondition{}), rule("Puls", PulseCondition{0, PulseLevel::Any, true, {1000}})};
    // No facts are passed, so neither rule can be decided. Unchecked is a result of its own: hit
    // is false as well, but the reason says what is lacking.
    const std::vector<RuleResult> results = RuleEvaluator(rules).evaluate(quietCapture(12'500));
    QVERIFY(!results[0].checked && !results[0].hit);
    QCOMPARE(results[0].reason, QStringLiteral("Regel »Vergleich«: keine Referenz-Aufzeichnung zum Vergleich"));
    QVERIFY(!results[1].checked && !results[1].hit);
    QCOMPARE(results[1].reason, QStringLiteral("Regel »Puls«: keine Pulsmessung"));

    // Now the pulses are known but the sample period is 0, so their lengths in samples cannot be
    // compared with a limit in time.
    RuleFacts facts;
    facts.pulses = [](int) { return std::vector<RulePulse>{{true, 0, 1}}; };
    const std::vector<RuleResult> noPeriod = RuleEvaluator(rules).evaluate(quietCapture(0), facts);
    QVERIFY(!noPeriod[1].checked);
    QCOMPARE(noPeriod[1].reason, QStringLiteral("Regel »Puls«: die Abtastzeit der Aufzeichnung ist unbekannt"));
}

void TestRuleEvaluator::aQueryThatDoesNotParseLeavesItsRuleUnchecked()
{
    // Rules put together in the program rather than read from a file.
    RuleSet rules;
    // The first query uses an address filter on a serial line, which has no addresses; the second
    // lacks its closing quote. Each error becomes the reason of its own rule and does not stop the
    // other one.
    rules.rules = {rule("Adresse", DecodedCondition{UartOptions{}, "@50", false}),
                   rule("Zähler", CountCondition{SpiBusOptions{}, "\"OK", 1, std::nullopt})};
    const std::vector<RuleResult> results = RuleEvaluator(rules).evaluate(quietCapture(1'000'000));
    QVERIFY(!results[0].checked && !results[0].hit);
    QCOMPARE(results[0].reason, QStringLiteral("Regel »Adresse«: Einen Adressfilter (@…) gibt es nur bei I²C."));
    QVERIFY(!results[1].checked && !results[1].hit);
    QCOMPARE(results[1].reason,
             QStringLiteral("Regel »Zähler«: Text ohne schließendes Anführungszeichen in der Suche."));
}

void TestRuleEvaluator::onlyFailingRulesFailTheCheck_data()
{
    // As long as no rule carries the Fail action, any hit fails the check. Once one does, only
    // hits of such rules count. In the last row the Fail rule is unchecked and the hit is merely
    // flagged, so the check passes.
    QTest::addColumn<bool>("quietSaysFail");
    QTest::addColumn<bool>("stuckSaysFail");
    QTest::addColumn<bool>("fails");
    // Channel 0 is stuck (the rule hits); the differs rule has no facts (unchecked).
    QTest::newRow("no rule says fail: a hit fails") << false << false << true;
    QTest::newRow("the hit says fail") << false << true << true;
    QTest::newRow("only an unchecked rule says fail") << true << false << false;
}

void TestRuleEvaluator::onlyFailingRulesFailTheCheck()
{
    QFETCH(bool, quietSaysFail);
    QFETCH(bool, stuckSaysFail);
    QFETCH(bool, fails);
    // The explicit RuleActions gives both branches of the conditional the same type.
    const auto actions
        = [](bool fail) { return fail ? RuleAction::Flag | RuleAction::Fail : RuleActions(RuleAction::Flag); };
    RuleSet rules;
    // quietSaysFail belongs to the difference rule, which stays unchecked for lack of facts, and
    // stuckSaysFail to the stuck rule, which hits because channel 0 is low throughout.
    rules.rules = {rule("Vergleich", DiffersCondition{}, actions(quietSaysFail)),
                   rule("Steht", StuckCondition{0}, actions(stuckSaysFail))};
    const RuleEvaluator evaluator(rules);
    QCOMPARE(evaluator.failsCheck(evaluator.evaluate(quietCapture(12'500))), fails);
}

// These checks need no application object, so the main function does without one. The class is
// declared in this source, which is why its moc output is included after it.
QTEST_APPLESS_MAIN(TestRuleEvaluator)
#include "tst_ruleevaluator.moc"
