/*
 * Checks the facts drawn from a capture, and optionally from a reference, by running them through
 * a rule. Each evaluation takes the same path: captureFacts() gathers the facts, a RuleEvaluator
 * with a single rule judges them, and the test reads whether the rule was checked, whether it hit
 * and at which sample. The captures start all low, so the pulses and differences in them are
 * exactly those a test puts there. Pulse rules are tried at the limits of several sample periods,
 * and the rule for differences with aligned, masked and unusable references.
 */
#include "history/CaptureFacts.h"

#include "analysis/RuleEvaluator.h"
#include "core/Capture.h"

#include <QTest>

namespace {

/// A hand-made capture of `samples` samples, all low, at `periodNs`, its
/// trigger at `trigger`.
Capture lowCapture(double periodNs, int samples = 4000, int32_t trigger = 0)
{
    // Fills the fields by hand, so the period can be given directly in nanoseconds and need not
    // come from a module clock and code.
    Capture capture;
    capture.Sample_Daten.assign(static_cast<size_t>(samples), 0);
    capture.Sample_Anzahl = samples;
    capture.Trigger_Pos = trigger;
    capture.Takt_Zeit = periodNs;
    capture.Flag_Daten = true;
    return capture;
}

/// Sets `channel` high from sample index `first` for `length` samples.
void raise(Capture& capture, int channel, int first, int length)
{
    // There is no bounds check: `first + length` must not exceed the number of samples. The bits
    // are ORed in, so other channels keep their levels and raising a sample twice changes nothing.
    for (int i = first; i < first + length; ++i)
        capture.Sample_Daten[static_cast<size_t>(capture.Daten_Offset + i)] |= uint8_t(1u << channel);
}

// Toggles one channel at one sample, so a second call with the same arguments undoes the first.
// The sample must lie within the capture.
void flip(Capture& capture, int channel, int sample)
{
    capture.Sample_Daten[static_cast<size_t>(capture.Daten_Offset + sample)] ^= uint8_t(1u << channel);
}

// Judges one condition on a capture. The rule set holds a single rule, so the front of the results
// is that rule's result. A null `reference` means the capture is judged without one.
RuleResult evaluated(const RuleCondition& condition, const Capture& capture, const Capture* reference = nullptr)
{
    const CaptureFacts facts = captureFacts(capture, reference);
    return RuleEvaluator(RuleSet{{Rule{QStringLiteral("r"), condition, RuleAction::Fail}}})
        .evaluate(capture, facts.facts)
        .front();
}

// Picoseconds keep the periods used here whole: 12,5 ns is 12 500 ps. That lets a test ask for a
// pulse exactly at the limit.
Duration ps(int64_t picoseconds)
{
    return Duration{picoseconds};
}

}  // namespace

// Each test asks about one kind of condition or fact. `checked` and `hit` are looked at
// separately, because a rule that could not be judged is not the same as one that was judged and
// did not hit.
class TestCaptureFacts : public QObject {
    Q_OBJECT

private slots:
    void pulseLengthsAtTheCapturesPeriod_data()
    {
        QTest::addColumn<double>("periodNs");
        QTest::addColumn<int>("length");  // samples of the high pulse on channel 4 at sample 1000
        QTest::addColumn<PulseCondition>("condition");
        QTest::addColumn<bool>("hit");

        // Builds a condition on channel 4, where the test puts its pulse, unless a row names
        // another channel. The limit needs 64 bits: 3 ms is 3 000 000 000 ps, beyond a 32-bit int.
        const auto cond = [](PulseLevel level, bool shorter, int64_t limitPs, int channel = 4) {
            return PulseCondition{channel, level, shorter, ps(limitPs)};
        };
        // 80 MHz: 12,5 ns … 1,25 ms; 50 MHz: 20 ns … 1 ms.
        QTest::newRow("80 MHz 12,5 ns: 8 samples are exactly 100 ns, not shorter")
            << 12.5 << 8 << cond(PulseLevel::High, true, 100'000) << false;
        QTest::newRow("80 MHz 12,5 ns: 8 samples are exactly 100 ns, not longer")
            << 12.5 << 8 << cond(PulseLevel::High, false, 100'000) << false;
        // 7 × 12,5 ns is 87,5 ns and 9 × 12,5 ns is 112,5 ns, the nearest lengths on either side
        // of the limit. With the 8-sample rows they show that both comparisons are strict.
        QTest::newRow("80 MHz 12,5 ns: 7 samples are shorter than 100 ns")
            << 12.5 << 7 << cond(PulseLevel::High, true, 100'000) << true;
        QTest::newRow("80 MHz 12,5 ns: 9 samples are longer than 100 ns")
            << 12.5 << 9 << cond(PulseLevel::Any, false, 100'000) << true;
        QTest::newRow("50 MHz 20 ns: 5 samples are exactly 100 ns")
            << 20.0 << 5 << cond(PulseLevel::High, true, 100'000) << false;
        QTest::newRow("50 MHz 20 ns: 4 samples are shorter than 100 ns")
            << 20.0 << 4 << cond(PulseLevel::High, true, 100'000) << true;
        QTest::newRow("50 MHz 1 ms: 3 samples are not longer than 3 ms")
            << 1'000'000.0 << 3 << cond(PulseLevel::High, false, 3'000'000'000) << false;
        QTest::newRow("50 MHz 1 ms: 4 samples are longer than 3 ms")
            << 1'000'000.0 << 4 << cond(PulseLevel::High, false, 3'000'000'000) << true;
        // 2 × 1,25 ms is 2,5 ms, above the limit of 2 ms.
        QTest::newRow("80 MHz 1,25 ms: 2 samples are longer than 2 ms")
            << 1'250'000.0 << 2 << cond(PulseLevel::High, false, 2'000'000'000) << true;
        // The low stretches before and after the pulse touch the ends of the capture, so neither
        // is a whole low pulse.
        QTest::newRow("a short high pulse is no low pulse")
            << 12.5 << 1 << cond(PulseLevel::Low, true, 100'000) << false;
        QTest::newRow("another channel's pulse does not count")
            << 12.5 << 1 << cond(PulseLevel::Any, true, 100'000, 5) << false;
    }

    void pulseLengthsAtTheCapturesPeriod()
    {
        QFETCH(double, periodNs);
        QFETCH(int, length);
        QFETCH(PulseCondition, condition);
        QFETCH(bool, hit);
        Capture capture = lowCapture(periodNs);
        raise(capture, 4, 1000, length);
        const RuleResult result = evaluated(condition, capture);
        QVERIFY(result.checked);
        QCOMPARE(result.hit, hit);
        // The reported sample is where the pulse begins, not where it ends or passes the limit.
        if (hit)
            QCOMPARE(result.sample, std::optional<int64_t>(1000));
    }

    void pulsesTheCaptureCutAreNotWhole_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("length");
        // The pulse covers samples 0 and 1 here and 3998 and 3999 in the next row, so one of its
        // edges lies outside the capture.
        QTest::newRow("high from sample 0") << 0 << 2;
        QTest::newRow("high to the last sample") << 3998 << 2;
    }

    void pulsesTheCaptureCutAreNotWhole()
    {
        QFETCH(int, first);
        QFETCH(int, length);
        Capture capture = lowCapture(12.5);
        // The limit is 1 µs. The cut pulse lasts at least 25 ns and would hit if it were counted,
        // while the low rest of 3998 samples is far too long to hit.
        raise(capture, 0, first, length);
        // One edge only: no pulse lies whole in the capture.
        QVERIFY(!evaluated(PulseCondition{0, PulseLevel::Any, true, ps(1'000'000)}, capture).hit);
    }

    void differsAtTheFirstDifferenceOnItsChannels_data()
    {
        QTest::addColumn<double>("periodNs");
        QTest::addColumn<uint8_t>("channels");
        QTest::addColumn<std::optional<int64_t>>("first");
        // Channel 5 differs at sample 300, channel 2 at sample 100.
        QTest::newRow("80 MHz, all channels: the earlier") << 12.5 << uint8_t(0xFF) << std::optional<int64_t>(100);
        QTest::newRow("50 MHz, channel 5 only") << 20.0 << uint8_t(1u << 5) << std::optional<int64_t>(300);
        // The mask 0x81 leaves out channels 2 and 5, so an existing difference must not be
        // reported. In the next row 0x24 chooses exactly those two.
        QTest::newRow("80 MHz 1,25 ms, channels 0 and 7: none")
            << 1'250'000.0 << uint8_t(0x81) << std::optional<int64_t>();
        QTest::newRow("50 MHz 1 ms, channels 2 and 5") << 1'000'000.0 << uint8_t(0x24) << std::optional<int64_t>(100);
    }

    void differsAtTheFirstDifferenceOnItsChannels()
    {
        QFETCH(double, periodNs);
        QFETCH(uint8_t, channels);
        QFETCH(std::optional<int64_t>, first);
        Capture reference = lowCapture(periodNs, 8000, 2000);
        // Both captures get this pulse, as the copy is made after it. A signal on channel 3 that
        // is equal in both must not count as a difference.
        raise(reference, 3, 50, 500);
        Capture shown = reference;
        flip(shown, 5, 300);
        flip(shown, 2, 100);
        const RuleResult result = evaluated(DiffersCondition{channels}, shown, &reference);
        QVERIFY(result.checked);
        // Without a difference on the chosen channels the rule is still checked; it does not hit,
        // and its sample stays empty.
        QCOMPARE(result.hit, first.has_value());
        QCOMPARE(result.sample, first);
    }

    void differsAlignsOnTheTriggers()
    {
        // The same signal placed 100 samples later, its trigger with it.
        Capture reference = lowCapture(12.5, 4000, 1000);
        // The pulse begins 100 samples after the trigger in both captures: 1100 − 1000 here and
        // 1200 − 1100 in the shown one.
        raise(reference, 1, 1100, 40);
        Capture shown = lowCapture(12.5, 4000, 1100);
        raise(shown, 1, 1200, 40);
        QVERIFY(!evaluated(DiffersCondition{}, shown, &reference).hit);
        // Sample 1239 is the last high one and meets reference sample 1139. The result is given in
        // samples of the shown capture.
        flip(shown, 1, 1239);
        QCOMPARE(evaluated(DiffersCondition{}, shown, &reference).sample, std::optional<int64_t>(1239));
    }

    void aReferenceOfAnotherPeriodLeavesDiffersUnchecked()
    {
        const Capture reference = lowCapture(20.0);
        Capture shown = lowCapture(12.5);
        // A real difference at sample 10, so that the missing first difference below follows from
        // the unequal periods and not from equal samples.
        flip(shown, 0, 10);
        const CaptureFacts facts = captureFacts(shown, &reference);
        QVERIFY(!facts.referenceNote.isEmpty());
        QVERIFY(!facts.facts.firstDifference);
        // The rule ends up unchecked rather than passed, and the note in the facts carries the
        // reason.
        const RuleResult result = evaluated(DiffersCondition{}, shown, &reference);
        QVERIFY(!result.checked);
        QVERIFY(!result.hit);
    }

    void usesReferenceOnlyWithDiffers()
    {
        const Rule stuck{QStringLiteral("a"), StuckCondition{3}, {}};
        const Rule differs{QStringLiteral("b"), DiffersCondition{}, {}};
        QVERIFY(!usesReference(RuleSet{}));
        QVERIFY(!usesReference(RuleSet{{stuck}}));
        // One rule that needs the reference is enough, even when it is not the first in the set.
        QVERIFY(usesReference(RuleSet{{stuck, differs}}));
    }
};

// The moc file is included after this line because the class with Q_OBJECT is defined in this
// source file.
QTEST_MAIN(TestCaptureFacts)
#include "tst_capturefacts.moc"
