/*
 * Checks CaptureDiff, the comparison of a shown capture with a reference. Small helpers build a
 * reference and then derive the shown capture from it by flipping bits or moving the signal
 * together with its trigger. The ranges that come back are held against lists written by hand and
 * against a slow scan that serves as a second, independent answer. Further tests cover pairs that
 * must be refused with a note and the jumps from one difference to the next. Ranges are expected
 * by channel first and by sample within a channel, and the comparisons depend on that order.
 */
#include "history/CaptureDiff.h"

#include "core/Capture.h"

#include <QRandomGenerator>
#include <QTest>

#include <bit>

#include "HistoryCaptures.h"

namespace {

/// The differing ranges found the slow way, channel by channel and sample by
/// sample, straight from the rule: sample i of the shown capture against
/// sample i − shown.Trigger_Pos + reference.Trigger_Pos of the reference.
std::vector<DiffRange> bruteForceRanges(const Capture& shown, const Capture& reference, uint8_t channels)
{
    // The outer loop over channels gives the order CaptureDiff must also keep: ascending channel,
    // then ascending start. The vectors are compared element by element, so the same ranges in
    // another order would fail.
    std::vector<DiffRange> ranges;
    for (int channel = 0; channel < 8; ++channel) {
        if ((channels >> channel & 1) == 0)
            continue;
        std::optional<DiffRange> open;
        for (long long i = 0; i < shown.Sample_Anzahl; ++i) {
            // With the shown trigger at 1250 and the reference's at 1000, i = 250 gives j = 0,
            // while i = 249 gives j = −1 and is not compared.
            const long long j = i - shown.Trigger_Pos + reference.Trigger_Pos;
            const bool both = j >= 0 && j < reference.Sample_Anzahl;
            const bool differs
                = both && ((shown.shownSample(i) >> channel & 1) != (reference.shownSample(j) >> channel & 1));
            if (differs && !open)
                open = DiffRange{channel, static_cast<int32_t>(i), static_cast<int32_t>(i)};
            else if (differs)
                open->last = static_cast<int32_t>(i);
            else if (open) {
                // An equal sample ends the open range, and so does a sample with no counterpart in
                // the reference, because `differs` is false for both.
                ranges.push_back(*open);
                open.reset();
            }
        }
        // A range that reaches the last sample has no equal sample after it to close it, so it is
        // stored here. Without this the range {channel, 3999, 3999} would be lost.
        if (open)
            ranges.push_back(*open);
    }
    return ranges;
}

/// A capture of `samples` samples at 80 MHz, 12,5 ns, with the trigger at
/// `trigger`: the virtual module's signals.
Capture captureOf(int samples, int32_t trigger)
{
    Capture capture = moduleCapture(samples, ModuleClock::MHz80, 0, 3);
    // Replaces the trigger moduleCapture() set. The samples stay as they are, so this changes the
    // alignment and not the signal.
    capture.Trigger_Pos = trigger;
    return capture;
}

/// Flips the bits of `bits` in sample index `i` of the capture, when its
/// buffer holds that sample.
void flip(Capture& capture, int i, uint8_t bits)
{
    // Computed signed and wide, because shifted() lowers Daten_Offset and the sum can fall below
    // zero. The range check has to come before the cast to size_t, which would turn a negative
    // index into a huge one.
    const long long index = static_cast<long long>(capture.Daten_Offset) + i;
    if (index >= 0 && index < static_cast<long long>(capture.Sample_Daten.size()))
        capture.Sample_Daten[static_cast<size_t>(index)] ^= bits;
}

/// The capture with its samples moved `by` to the right (later) in its
/// buffer and its trigger with them: the same signal, aligned the same.
Capture shifted(const Capture& capture, int by)
{
    Capture moved = capture;
    // Both steps belong together. Sample i of the moved capture reads the byte that was sample i −
    // by, and the trigger moved by `by` makes the alignment rule pair it with reference sample i −
    // by as well. Changing one without the other would make the whole signal differ.
    moved.Trigger_Pos += by;
    moved.Daten_Offset -= by;
    return moved;
}

}  // namespace

// The slots ending in _data fill the table for the slot of the same name, which Qt Test then runs
// once per row. The column names and types there must match the QFETCH lines.
class TestCaptureDiff : public QObject {
    Q_OBJECT

private slots:
    void handMadeDifferences_data()
    {
        QTest::addColumn<Capture>("shown");
        QTest::addColumn<Capture>("reference");
        QTest::addColumn<int>("channels");
        QTest::addColumn<std::vector<DiffRange>>("expected");

        const Capture reference = captureOf(4000, 1000);
        QTest::newRow("the same capture") << reference << reference << 0xFF << std::vector<DiffRange>{};
        // Covers both ends of the capture on every channel, where a range opens at the first
        // sample or is still open when the samples run out.
        for (int channel = 0; channel < 8; ++channel) {
            Capture shown = reference;
            flip(shown, 0, static_cast<uint8_t>(1u << channel));
            QTest::addRow("sample 0 on channel %d", channel)
                << shown << reference << 0xFF << std::vector<DiffRange>{{channel, 0, 0}};
            // Starts again from the reference, so the flip at sample 0 is not carried into the
            // next row.
            shown = reference;
            flip(shown, 3999, static_cast<uint8_t>(1u << channel));
            QTest::addRow("the last sample on channel %d", channel)
                << shown << reference << 0xFF << std::vector<DiffRange>{{channel, 3999, 3999}};
        }
        Capture shown = reference;
        // One mask flips channels 1 and 5 together, yet two ranges are expected: differences are
        // joined along a channel and not across channels.
        for (int i = 100; i <= 199; ++i)
            flip(shown, i, 0b0010'0010);
        flip(shown, 300, 0b1000'0000);
        flip(shown, 301, 0b1000'0000);
        QTest::newRow("a run on channels 1 and 5, two samples on 7, all channels")
            << shown << reference << 0xFF << std::vector<DiffRange>{{1, 100, 199}, {5, 100, 199}, {7, 300, 301}};
        QTest::newRow("the same, channel 5 chosen")
            << shown << reference << 0b0010'0000 << std::vector<DiffRange>{{5, 100, 199}};
        // The mask chooses channels 0 and 7, but channel 0 is equal in both captures, so one range
        // remains.
        QTest::newRow("the same, channels 0 and 7 chosen")
            << shown << reference << 0b1000'0001 << std::vector<DiffRange>{{7, 300, 301}};
        QTest::newRow("the same, no channel chosen") << shown << reference << 0 << std::vector<DiffRange>{};

        // The same signal with its trigger elsewhere is aligned away.
        QTest::newRow("the same signal, trigger 250 samples later")
            << shifted(reference, 250) << reference << 0xFF << std::vector<DiffRange>{};
        // The trigger is now at 1250, so shown sample 250 meets reference sample 0. The expected
        // range counts in samples of the shown capture, hence 250.
        Capture later = shifted(reference, 250);
        flip(later, 250, 0b0000'0100);  // reference sample 0
        flip(later, 249, 0b0000'0100);  // no reference sample: not compared
        QTest::newRow("trigger later, a difference at the reference's first sample")
            << later << reference << 0xFF << std::vector<DiffRange>{{2, 250, 250}};
        // The trigger moves to 400, so shown sample 3399 meets reference sample 3399 − 400 + 1000
        // = 3999. From 3400 on there is no counterpart.
        Capture earlier = shifted(reference, -600);
        flip(earlier, 3399, 0b0100'0000);  // reference sample 3999
        QTest::newRow("trigger earlier, a difference at the reference's last sample")
            << earlier << reference << 0xFF << std::vector<DiffRange>{{6, 3399, 3399}};

        // A sample the buffer lacks reads low, as the view draws it.
        Capture high = reference;
        // With every bit high in the buffer, a missing sample that reads low differs on all eight
        // channels.
        for (size_t i = 0; i < high.Sample_Daten.size(); ++i)
            high.Sample_Daten[i] = 0xFF;
        Capture cut = high;
        // Shortens the buffer but leaves Sample_Anzahl at 4000: samples 0 to 3989 are still there,
        // and 3990 to 3999 are lacking.
        cut.Sample_Daten.resize(static_cast<size_t>(cut.Daten_Offset + 3990));
        std::vector<DiffRange> lacking;
        for (int channel = 0; channel < 8; ++channel)
            lacking.push_back({channel, 3990, 3999});
        QTest::newRow("the shown buffer ends 10 samples early") << cut << high << 0xFF << lacking;
    }

    void handMadeDifferences()
    {
        QFETCH(Capture, shown);
        QFETCH(Capture, reference);
        QFETCH(int, channels);
        QFETCH(std::vector<DiffRange>, expected);
        const CaptureDiff diff(shown, reference, static_cast<uint8_t>(channels));
        QVERIFY(diff.compared());
        QCOMPARE(diff.note(), QString());
        QCOMPARE(diff.ranges(), expected);
        // Also holds the slow scan to the hand-written list, which matters because
        // randomDifferences() has nothing else to compare with.
        QCOMPARE(diff.ranges(), bruteForceRanges(shown, reference, static_cast<uint8_t>(channels)));
        QCOMPARE(diff.rangeCount(), static_cast<qsizetype>(expected.size()));
        // Collects one bit per channel, so several ranges on a channel count once. Ranges on
        // channels 1, 5 and 7 give 0b1010'0010, a count of 3.
        uint8_t differing = 0;
        for (const DiffRange& range : expected)
            differing |= static_cast<uint8_t>(1u << range.channel);
        QCOMPARE(diff.channelCount(), std::popcount(differing));
    }

    void randomDifferences_data()
    {
        QTest::addColumn<int>("samples");
        QTest::addColumn<int>("shift");
        QTest::addColumn<int>("channels");
        for (const int samples : ModuleSampleCounts) {
            // The shift of −samples / 2 leaves a counterpart for just the first half of the shown
            // samples, the others stay unpaired.
            for (const int shift : {0, 1, -1, 777, -samples / 2}) {
                for (const int channels : {0xFF, 0x5A, 0x01}) {
                    QTest::addRow("%d samples, trigger moved %d, channels 0x%02X", samples, shift, channels)
                        << samples << shift << channels;
                }
            }
        }
    }

    /// Scattered differences of every length on random channels, against
    /// the comparison sample by sample.
    void randomDifferences()
    {
        QFETCH(int, samples);
        QFETCH(int, shift);
        QFETCH(int, channels);
        // The seed comes from the row's own values, so a failing row produces the same differences
        // when it is run again.
        QRandomGenerator random(static_cast<quint32>(samples * 31 + shift * 7 + channels));
        const Capture reference = moduleCapture(samples, ModuleClock::MHz50, 4, 8);
        Capture shown = shifted(reference, shift);
        // Flips are XOR and runs may overlap, so a bit flipped twice is equal again. The expected
        // ranges therefore can't be read off the changes and need the slow scan.
        for (int change = 0; change < 300; ++change) {
            const int start = random.bounded(samples);
            // The upper bound is excluded, so a run has 1 to 39 samples. In the same way `bits`
            // lies in 1 to 255 and is never 0, which would flip nothing.
            const int length = random.bounded(1, 40);
            const auto bits = static_cast<uint8_t>(random.bounded(1, 256));
            for (int i = start; i < std::min(samples, start + length); ++i)
                flip(shown, i, bits);
        }
        const CaptureDiff diff(shown, reference, static_cast<uint8_t>(channels));
        const std::vector<DiffRange> expected = bruteForceRanges(shown, reference, static_cast<uint8_t>(channels));
        // Guards the row itself: if no flip reached a compared sample on a chosen channel, two
        // empty lists would agree and prove nothing.
        QVERIFY(!expected.empty());
        QCOMPARE(diff.ranges(), expected);
    }

    void notCompared_data()
    {
        QTest::addColumn<Capture>("shown");
        QTest::addColumn<QString>("note");
        const Capture reference = captureOf(8000, 2000);
        Capture other = reference;
        other.Takt_Zeit = 25;
        QTest::newRow("another sample period") << other << QStringLiteral("Andere Abtastzeit: nicht verglichen");
        other = reference;
        other.Sample_Anzahl = 4000;
        QTest::newRow("another length") << other << QStringLiteral("Andere Länge: nicht verglichen");
        // `other` still has the length 4000 from the row before, so both reasons apply. The note
        // about the period takes precedence.
        other.Takt_Zeit = 12.5 * 2;
        QTest::newRow("another period and length") << other << QStringLiteral("Andere Abtastzeit: nicht verglichen");
        other = reference;
        other.Takt_Zeit = samplePeriodNs(ModuleClock::MHz50, 1);
        other.sampleTimeCode = 1;
        QTest::newRow("50 ns at 50 MHz against 12,5 ns at 80 MHz")
            << other << QStringLiteral("Andere Abtastzeit: nicht verglichen");
    }

    void notCompared()
    {
        QFETCH(Capture, shown);
        QFETCH(QString, note);
        // Builds the reference anew, so its arguments must stay those used in notCompared_data().
        // Otherwise rows would differ in more than they name.
        const CaptureDiff diff(shown, captureOf(8000, 2000));
        QVERIFY(!diff.compared());
        QCOMPARE(diff.note(), note);
        QCOMPARE(diff.rangeCount(), 0);
        QCOMPARE(diff.channelCount(), 0);
    }

    /// The same period from the other clock's code is compared: 50 ns is 50 ns.
    void samePeriodOfTheOtherClockIsCompared()
    {
        Capture at80 = captureOf(4000, 100);
        at80.Takt_Zeit = samplePeriodNs(ModuleClock::MHz80, 2);
        // The copy differs in Takt_Zeit alone, and both values come from samplePeriodNs(), so the
        // two computed periods must count as equal.
        Capture at50 = at80;
        at50.Takt_Zeit = samplePeriodNs(ModuleClock::MHz50, 1);
        QVERIFY(CaptureDiff(at50, at80).compared());
    }

    void nextAndPreviousDifference_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<std::optional<int32_t>>("next");
        QTest::addColumn<std::optional<int32_t>>("previous");
        using Sample = std::optional<int32_t>;
        // The differences start at 0, 50, 120 and 3999. Both jumps are strict: from 120 they lead
        // to 3999 and 50, never to 120 itself. From 60, inside the range that starts at 50, the
        // previous jump goes to that range's own start.
        QTest::newRow("before all") << -1 << Sample(0) << Sample();
        QTest::newRow("on the first") << 0 << Sample(50) << Sample();
        QTest::newRow("inside a range") << 60 << Sample(120) << Sample(50);
        QTest::newRow("on a start shared by two channels") << 120 << Sample(3999) << Sample(50);
        QTest::newRow("on the last") << 3999 << Sample() << Sample(120);
        QTest::newRow("after all") << 5000 << Sample() << Sample(3999);
    }

    /// Jumps go to where a difference begins on any channel, each start once.
    void nextAndPreviousDifference()
    {
        QFETCH(int, from);
        QFETCH(std::optional<int32_t>, next);
        QFETCH(std::optional<int32_t>, previous);
        const Capture reference = captureOf(4000, 1000);
        Capture shown = reference;
        flip(shown, 0, 0b0000'0001);
        for (int i = 50; i < 80; ++i)
            flip(shown, i, 0b0000'0010);
        // Two channels begin at 120, which must count as one stop. Channel 0 also has starts at 0
        // and 120 while channel 1 starts at 50, so ranges ordered by channel don't have their
        // starts in order of time.
        flip(shown, 120, 0b0001'0000);
        flip(shown, 120, 0b0000'0001);
        flip(shown, 3999, 0b1000'0000);
        const CaptureDiff diff(shown, reference);
        QCOMPARE(diff.nextDifference(from), next);
        QCOMPARE(diff.previousDifference(from), previous);
    }
};

// Runs the tests with a QCoreApplication, without a GUI. The moc file is included below because a
// class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(TestCaptureDiff)
#include "tst_capturediff.moc"
