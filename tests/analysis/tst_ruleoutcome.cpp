/*
 * Checks how the hits of a rule set are gathered into one outcome, and how a file name is built
 * for a saved capture. Each outcome test runs a RuleEvaluator over the same synthetic capture and
 * hands evaluator and result together to ruleOutcome(). Since the capture makes rules on channel 0
 * hit and rules on channel 1 miss, the channel given to a rule decides its part in the test.
 */
#include "analysis/RuleOutcome.h"

#include "core/Capture.h"

#include <QTest>

namespace {

/// A capture whose channel 0 stays low and channel 1 changes once.
Capture quietCapture()
{
    Capture capture;
    capture.Sample_Daten.assign(100, 0);
    // Bit n of a sample is channel n: 2 sets bit 1 alone, so bit 0 stays clear in all 100 samples.
    capture.Sample_Daten[50] = 2;
    capture.Sample_Anzahl = 100;
    capture.Takt_Zeit = 20;
    return capture;
}

Rule stuckRule(const QString& name, int channel, RuleActions then, SaveFormat format = SaveFormat::Qnd)
{
    return Rule{name, StuckCondition{channel}, then, format};
}

}  // namespace

class TestRuleOutcome : public QObject {
    Q_OBJECT

private slots:
    void theHitsActionsAreGathered()
    {
        // Channel 0 stays low: rules on it hit; channel 1 changes: its rule does not.
        const RuleEvaluator evaluator(RuleSet{{
            stuckRule("A", 0, RuleAction::Flag | RuleAction::Save, SaveFormat::Vcd),
            stuckRule("B", 1, RuleAction::Flag | RuleAction::Pin | RuleAction::Stop | RuleAction::Fail),
            stuckRule("C", 0, RuleAction::Stop | RuleAction::Sound | RuleAction::Save),
            stuckRule("D", 0, RuleAction::Flag | RuleAction::Stop),
        }});
        const RuleOutcome outcome = ruleOutcome(evaluator, evaluator.evaluate(quietCapture()));
        QCOMPARE(outcome.hits, (QStringList{"A", "C", "D"}));
        // C hits as well but carries no Flag: three hits, two reasons.
        QCOMPARE(outcome.flagReasons.size(), 2);
        QVERIFY(outcome.flagReasons[0].startsWith(QStringLiteral("Regel »A«")));
        QVERIFY(outcome.flagReasons[1].startsWith(QStringLiteral("Regel »D«")));
        QVERIFY(!outcome.pin);  // only B pins, and B did not hit
        QVERIFY(outcome.sound);
        // C and D both ask to stop, and the first hit in rule order gives its name. B stands
        // before them but did not hit.
        QCOMPARE(outcome.stopRule, QStringLiteral("C"));
        QCOMPARE(outcome.saves.size(), size_t(2));
        QCOMPARE(outcome.saves[0].format, CaptureFileFormat::Vcd);
        // C names no format, so the Qnd default of stuckRule() has to come out as Quennix.
        QCOMPARE(outcome.saves[1].format, CaptureFileFormat::Quennix);
        // B says "fail" and did not hit: the hits of the others do not fail the check.
        QVERIFY(!outcome.fails);
    }

    void withoutFailEveryHitFails()
    {
        // No rule carries Fail here, so the hit of A is enough to fail the check. In the test
        // above, B carries Fail, and that alone keeps the hits of A, C and D from counting as
        // failures.
        const RuleEvaluator evaluator(RuleSet{{stuckRule("A", 0, {}), stuckRule("B", 1, {})}});
        QVERIFY(ruleOutcome(evaluator, evaluator.evaluate(quietCapture())).fails);
        const RuleEvaluator none(RuleSet{{stuckRule("B", 1, {})}});
        const RuleOutcome outcome = ruleOutcome(none, none.evaluate(quietCapture()));
        QVERIFY(!outcome.fails);
        QVERIFY(outcome.hits.isEmpty());
    }

    void saveNames_data()
    {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QString>("name");
        QTest::newRow("blanks") << "Glitch auf dem Takt"
                                << "Glitch_auf_dem_Takt-7-20270103-091201-250";
        QTest::newRow("umlauts stay") << "MISO hängt"
                                      << "MISO_hängt-7-20270103-091201-250";
        // Slashes and the colon become underscores while dots stay, so the name cannot lead into
        // another folder.
        QTest::newRow("no folders") << "../a/b:c"
                                    << ".._a_b_c-7-20270103-091201-250";
    }

    void saveNames()
    {
        QFETCH(QString, rule);
        QFETCH(QString, name);
        const QDateTime time(QDate(2027, 1, 3), QTime(9, 12, 1, 250));
        QCOMPARE(ruleSaveName(rule, 7, time), name);
    }
};

QTEST_MAIN(TestRuleOutcome)
#include "tst_ruleoutcome.moc"
