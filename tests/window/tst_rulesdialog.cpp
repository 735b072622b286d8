// "Analyse" → "Regeln …": the rule text checked with its fault's line, saved
// and loaded, and every capture that reaches the view judged with the hits'
// actions done.
#include "WindowFixture.h"

#include "analysis/RuleFile.h"
#include "history/HistoryStore.h"
#include "window/RulesDialog.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QSignalSpy>

namespace {

/// "Immer" hits every capture (at least no words), "Nie" none of the demo
/// counter's (its channel 0 changes every sample).
const QString TwoRules = QStringLiteral(R"({
    "version": 1,
    "rules": [
        {"name": "Immer", "when": {"count": {"decode": "uart:rx=3,baud=9600", "min": 0}}, "then": ["save", "pin", "sound"]},
        {"name": "Nie", "when": {"stuck": {"channel": 0}}, "then": ["flag"]}
    ]
})");

// Each test builds its own, so no rule text or count passes from one test to the next. `ui`, from
// the base, drives the main window; `rules` drives the dialog, by the object names of its
// controls.
struct RulesFixture : WindowFixture {
    RulesFixture()
    {
        identify4k();
        ui.trigger(QStringLiteral("LA_Regeln"));
        dialog = WindowControls::topLevel<RulesDialog>(QStringLiteral("Regeln"));
        rules.emplace(*dialog);
    }

    void setText(const QString& text) const
    {
        // Replaces the whole text and so counts as an edit: it also switches judging off, even
        // when the rules mean the same as before.
        rules->child<QPlainTextEdit>(QStringLiteral("Regeltext"))->setPlainText(text);
    }
    QString message() const { return rules->label(QStringLiteral("Meldung"))->text(); }
    /// A click on the check box's box, as a user clicks it (the box is wider than its text).
    void clickJudging() const
    {
        QCheckBox* box = rules->checkBox(QStringLiteral("Aktiv"));
        // With a box 20 pixels high the click lands at (10, 10), on the indicator at the left.
        // Without a position QTest clicks the centre of the widget.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->height() / 2, box->height() / 2));
    }
    QString counts() const { return rules->label(QStringLiteral("Trefferzahl"))->text(); }

    /// A demo capture through the window's Start.
    void demoCapture()
    {
        // The emptied capture keeps the wait below from ending on the data of the capture before,
        // which matters when a test takes two in a row.
        session.replaceCapture(Capture{});
        ui.click(QStringLiteral("B_Start"));
        QTRY_VERIFY_WITH_TIMEOUT(capture().Flag_Daten, WaitLimitMs);
    }

    RulesDialog* dialog = nullptr;
    std::optional<WindowControls> rules;
};

}  // namespace

class TestRulesDialog : public QObject {
    Q_OBJECT

private slots:
    void checkShowsTheFaultAtItsLine()
    {
        RulesFixture f;
        f.setText(QStringLiteral("{\n  \"version\": 1,\n  \"rules\": [\n    {\"name\": \"A\", \"when\": {\"stuck\": "
                                 "{\"channel\": 8}}}\n  ]\n}\n"));
        f.rules->click(QStringLiteral("B_Pruefen"));
        QVERIFY2(f.message().startsWith(QStringLiteral("Zeile 4, Spalte")), qPrintable(f.message()));
        QCOMPARE(f.rules->child<QPlainTextEdit>(QStringLiteral("Regeltext"))->textCursor().blockNumber(), 3);
        // Rules with a fault judge nothing.
        f.clickJudging();
        QVERIFY(!f.rules->checkBox(QStringLiteral("Aktiv"))->isChecked());
    }

    void savedRulesLoadAgain()
    {
        RulesFixture f;
        const QString path = f.folder.filePath(QStringLiteral("regeln.json"));
        f.setText(TwoRules);
        // The answer is queued before the click because the click is what asks for the file name.
        f.dialogs.fileAnswers << path;
        f.rules->click(QStringLiteral("B_Speichern"));
        const auto saved = loadRuleFile(path);
        QVERIFY(saved);
        QCOMPARE(saved.value->rules.size(), size_t(2));
        QCOMPARE(saved.value->rules[1].name, QStringLiteral("Nie"));

        // Overwrites the editor so that the text compared below can come only from the file.
        f.setText(QStringLiteral("kaputt"));
        f.dialogs.fileAnswers << path;
        f.rules->click(QStringLiteral("B_Laden"));
        QCOMPARE(f.message(), QStringLiteral("2 Regeln, ohne Fehler."));
        // Compared with what ruleFileText writes for the parsed rules rather than with TwoRules,
        // whose spacing need not survive.
        QCOMPARE(f.rules->child<QPlainTextEdit>(QStringLiteral("Regeltext"))->toPlainText().toUtf8(),
                 ruleFileText(*saved.value));
        QVERIFY(f.dialogs.messages.isEmpty());
    }

    void everyCaptureIsJudgedAndItsActionsDone()
    {
        RulesFixture f;
        f.ui.trigger(QStringLiteral("Demo_Mode"));
        f.setText(TwoRules);
        f.clickJudging();
        QVERIFY(f.rules->checkBox(QStringLiteral("Aktiv"))->isChecked());
        // A spy records only what is emitted after it was made, so both stand before the first
        // capture.
        QSignalSpy pins(f.dialog, &RulesDialog::pinCapture);
        QSignalSpy flags(f.dialog, &RulesDialog::flagCapture);
        f.demoCapture();
        f.demoCapture();
        // Captures are counted, not rules: "Immer" hits both of them, while "Nie" hits neither and
        // so raises no flag.
        QCOMPARE(f.counts(), QStringLiteral("Beurteilt: 2, mit Treffern: 2"));
        QCOMPARE(pins.count(), 2);
        QCOMPARE(flags.count(), 0);
        // Sorted by name, so the running number after the rule's name puts capture 1 at index 0
        // and capture 2 at index 1.
        const QStringList saved
            = QDir(f.folder.path()).entryList({QStringLiteral("Immer-*.qnd")}, QDir::Files, QDir::Name);
        QCOMPARE(saved.size(), 2);
        QVERIFY(saved[0].startsWith(QStringLiteral("Immer-1-")));
        QVERIFY(saved[1].startsWith(QStringLiteral("Immer-2-")));
        QVERIFY(f.rules->child<QPlainTextEdit>(QStringLiteral("Ergebnisse"))
                    ->toPlainText()
                    .contains(QStringLiteral("Regel »Immer«")));

        // An edit switches judging off until the rules are checked again.
        f.setText(TwoRules + QStringLiteral(" "));
        QVERIFY(!f.rules->checkBox(QStringLiteral("Aktiv"))->isChecked());
        f.demoCapture();
        QCOMPARE(f.counts(), QStringLiteral("Beurteilt: 2, mit Treffern: 2"));
    }

    void hitsAreFlaggedAndPinnedInTheHistory()
    {
        RulesFixture f;
        f.ui.trigger(QStringLiteral("Demo_Mode"));
        f.setText(QStringLiteral(R"({"version": 1, "rules": [{"name": "Immer",
            "when": {"count": {"decode": "uart:rx=3,baud=9600", "min": 0}}, "then": ["flag", "pin"]}]})"));
        f.clickJudging();
        f.demoCapture();
        f.demoCapture();

        // The window's own history holds both captures, each flagged with its reason and pinned.
        HistoryStore store;
        // open returns an error text, so the empty string means success. Read-only, as the file
        // belongs to the window, which is still alive.
        QCOMPARE(
            store.open(f.folder.filePath(QStringLiteral("Quennix-Verlauf.sqlite")), HistoryStore::Access::ReadOnly),
            QString());
        const QList<HistoryEntry> entries = store.entries();
        // Checked before the loop, which would pass over an empty list without testing anything.
        QCOMPARE(entries.size(), 2);
        for (const HistoryEntry& entry : entries) {
            QVERIFY(entry.flagged);
            QVERIFY(entry.pinned);
            QVERIFY2(entry.reason.contains(QStringLiteral("Immer")), qPrintable(entry.reason));
        }
    }

    void aStopRuleEndsAutoModeAsStopDoes()
    {
        RulesFixture f;
        f.ui.trigger(QStringLiteral("Demo_Mode"));
        f.setText(QStringLiteral(
            R"({"version": 1, "rules": [{"name": "Halt", "when": {"count": {"decode": "uart:rx=3,baud=9600", "min": 0}}, "then": ["stop"]}]})"));
        f.clickJudging();
        // Auto goes on before Start: the rule hits the first capture, so without the stop action
        // further captures would follow and the count below could rise above 1.
        f.ui.click(QStringLiteral("B_Auto"));
        QVERIFY(f.ui.checkBox(QStringLiteral("B_Auto"))->isChecked());
        f.ui.click(QStringLiteral("B_Start"));
        QTRY_VERIFY_WITH_TIMEOUT(!f.ui.checkBox(QStringLiteral("B_Auto"))->isChecked(), WaitLimitMs);
        QVERIFY(!f.session.autoRepeat());
        QTRY_VERIFY_WITH_TIMEOUT(f.ui.button(QStringLiteral("B_Start"))->isEnabled(), WaitLimitMs);
        QCOMPARE(f.counts(), QStringLiteral("Beurteilt: 1, mit Treffern: 1"));
    }

    void differsNeedsTheReferenceChosen()
    {
        RulesFixture f;
        f.ui.trigger(QStringLiteral("Demo_Mode"));
        f.setText(QStringLiteral(
            R"({"version": 1, "rules": [{"name": "Anders", "when": {"differs": {}}, "then": ["flag"]}]})"));
        f.clickJudging();
        // The rule text is valid, yet judging is refused: `differs` has nothing to compare with
        // until a reference is chosen, and a message says so.
        QVERIFY(!f.rules->checkBox(QStringLiteral("Aktiv"))->isChecked());
        QCOMPARE(f.dialogs.messages.size(), 1);
        QVERIFY(f.dialogs.messages[0].contains(QStringLiteral("Referenz")));

        // Taken while judging is off, so it does not count; it becomes the reference. Of the
        // captures here only the next one is judged, hence the 1 below.
        f.demoCapture();
        f.rules->click(QStringLiteral("B_Referenz"));
        f.clickJudging();
        QVERIFY(f.rules->checkBox(QStringLiteral("Aktiv"))->isChecked());
        QSignalSpy flags(f.dialog, &RulesDialog::flagCapture);
        // The demo makes the same capture again: nothing differs.
        f.demoCapture();
        QCOMPARE(f.counts(), QStringLiteral("Beurteilt: 1, mit Treffern: 0"));
        QCOMPARE(flags.count(), 0);
    }
};

QTEST_MAIN(TestRulesDialog)
#include "tst_rulesdialog.moc"
