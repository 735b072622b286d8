/*
 * Ties together the JSON text, the evaluator parsed from it and a reference capture, and applies
 * the evaluator to the captures passed to judge(). checkRules() is the one place that fills
 * m_evaluator; loading and saving go through it, and so does switching judging on when no
 * evaluator is held. An edit of the text drops the evaluator and unticks the switch, so while
 * judging is on the rules match the text. The reference does not depend on the text and stays
 * through edits and loads. judge() updates the window first and emits its signals afterwards.
 */
#include "window/RulesDialog.h"

#include "analysis/RuleFile.h"
#include "history/CaptureFacts.h"
#include "view/TraceView.h"
#include "window/UserDialogs.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QVBoxLayout>

namespace {

// Loading and saving pass this same string. QtUserDialogs keys its remembered folder by the
// filter, so both dialogs share one folder.
const QString ruleFilter = QStringLiteral("Regeldateien (*.json)");

/// A new rule file: what a user edits first.
const char* const exampleRules = R"({
    "rules": [
        {
            "name": "Glitch auf Kanal 7",
            "then": ["flag", "sound"],
            "when": {"pulse": {"channel": 7, "shorter": "100ns"}}
        }
    ],
    "version": 1
}
)";

// The button is made without a parent; it gets one when its row is added to the window's layout.
QPushButton* button(const QString& name, const QString& caption, const QString& tip)
{
    auto* made = new QPushButton(caption);
    made->setObjectName(name);
    made->setToolTip(tip);
    return made;
}

}  // namespace

// Qt::Window gives the widget a window of its own even when it has a parent, which then still owns
// it.
RulesDialog::RulesDialog(const TraceView& traceView, UserDialogs& dialogs, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_traceView(traceView)
    , m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("Regeln"));
    setWindowTitle(QStringLiteral("Regeln"));
    buildControls();
}

void RulesDialog::buildControls()
{
    m_text = new QPlainTextEdit(QString::fromUtf8(exampleRules));
    m_text->setObjectName(QStringLiteral("Regeltext"));
    m_text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_text->setToolTip(QStringLiteral("Die Regeldatei als JSON: je Regel ein Name, eine Bedingung (differs, pulse, "
                                      "stuck, decoded, count) und Aktionen (flag, pin, save, stop, sound, fail)."));
    m_message = new QLabel;
    m_message->setObjectName(QStringLiteral("Meldung"));
    m_message->setWordWrap(true);
    m_message->setToolTip(QStringLiteral("Das Ergebnis der letzten Prüfung: der Fehler mit Zeile und Spalte"));

    auto* load = button(QStringLiteral("B_Laden"), QStringLiteral("Laden …"),
                        QStringLiteral("Eine Regeldatei (*.json) öffnen"));
    auto* save = button(QStringLiteral("B_Speichern"), QStringLiteral("Speichern …"),
                        QStringLiteral("Die geprüften Regeln als Regeldatei speichern"));
    auto* check = button(QStringLiteral("B_Pruefen"), QStringLiteral("Prüfen"),
                         QStringLiteral("Den Text als Regeldatei lesen und einen Fehler mit seiner Zeile zeigen"));
    auto* reference
        = button(QStringLiteral("B_Referenz"), QStringLiteral("Als Referenz"),
                 QStringLiteral("Die angezeigte Aufzeichnung wird die Referenz, mit der »differs« vergleicht"));
    m_referenceText = new QLabel(QStringLiteral("Keine Referenz"));
    m_referenceText->setObjectName(QStringLiteral("Referenz"));
    m_judging = new QCheckBox(QStringLiteral("Jede Aufzeichnung prüfen"));
    m_judging->setObjectName(QStringLiteral("Aktiv"));
    m_judging->setToolTip(QStringLiteral("Jede neue Aufzeichnung mit den geprüften Regeln beurteilen und ihre "
                                         "Aktionen ausführen"));
    m_counts = new QLabel;
    m_counts->setObjectName(QStringLiteral("Trefferzahl"));
    m_counts->setToolTip(QStringLiteral("Beurteilte Aufzeichnungen und wie viele davon Treffer hatten"));
    m_results = new QPlainTextEdit;
    m_results->setObjectName(QStringLiteral("Ergebnisse"));
    m_results->setReadOnly(true);
    // Lines are appended for capture after capture; past 200 the oldest ones drop out, which
    // bounds the memory of a long run.
    m_results->setMaximumBlockCount(200);
    m_results->setToolTip(QStringLiteral("Die Treffer der zuletzt beurteilten Aufzeichnung"));

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {load, save, check})
        buttons->addWidget(b);
    buttons->addStretch();
    auto* referenceRow = new QHBoxLayout;
    referenceRow->addWidget(reference);
    referenceRow->addWidget(m_referenceText, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_text, 3);
    layout->addWidget(m_message);
    layout->addLayout(referenceRow);
    layout->addWidget(m_judging);
    layout->addWidget(m_counts);
    layout->addWidget(m_results, 1);
    showCounts();
    resize(560, 520);

    connect(load, &QPushButton::clicked, this, &RulesDialog::loadFile);
    connect(save, &QPushButton::clicked, this, &RulesDialog::saveFile);
    connect(check, &QPushButton::clicked, this, &RulesDialog::checkRules);
    connect(reference, &QPushButton::clicked, this, &RulesDialog::takeReference);
    connect(m_judging, &QCheckBox::toggled, this, &RulesDialog::setJudging);
    // An edit makes the checked rules stale: they judge again only after "Prüfen".
    connect(m_text, &QPlainTextEdit::textChanged, this, [this] {
        // Unticking calls setJudging(false), which returns at once and leaves the counts on show.
        // Setting the text from the program fires this too, so loading a file also ends judging.
        m_evaluator.reset();
        m_judging->setChecked(false);
    });
}

// Needs no reset of m_evaluator on a fault: a text that fails now was edited since the last
// success, and that edit has already dropped the evaluator.
bool RulesDialog::checkRules()
{
    Parsed<RuleSet, RuleFileError> parsed = parseRuleFile(m_text->toPlainText().toUtf8());
    if (!parsed) {
        m_message->setText(parsed.error.text());
        if (parsed.error.line > 0) {
            QTextCursor cursor(m_text->document()->findBlockByNumber(parsed.error.line - 1));
            cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, std::max(0, parsed.error.column - 1));
            m_text->setTextCursor(cursor);
        }
        m_text->setFocus();
        return false;
    }
    const int count = static_cast<int>(parsed.value->rules.size());
    m_message->setText(count == 1 ? QStringLiteral("1 Regel, ohne Fehler.")
                                  : QStringLiteral("%1 Regeln, ohne Fehler.").arg(count));
    // The move takes the rules out of `parsed`, so the count for the message is read before it.
    m_evaluator.emplace(std::move(*parsed.value));
    return true;
}

void RulesDialog::loadFile()
{
    const QString path = m_dialogs.openFileName(ruleFilter);
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_dialogs.message(QStringLiteral("Die Datei %1 kann nicht gelesen werden.").arg(path));
        return;
    }
    // Must come before checkRules(): the change of text resets the evaluator, and in the other
    // order the freshly checked rules would be lost. The path and the title are taken over even
    // when the check then finds a fault, so the file can be corrected and saved under its name.
    m_text->setPlainText(QString::fromUtf8(file.readAll()));
    m_path = path;
    setWindowTitle(QStringLiteral("Regeln – %1").arg(QFileInfo(path).fileName()));
    checkRules();
}

// Writes the rules held by the evaluator, not the characters in the text box; the check beforehand
// guarantees that there is an evaluator to read. After a cancelled dialog or a failed write,
// m_path and the title still name the previous file.
void RulesDialog::saveFile()
{
    if (!checkRules())
        return;
    const QString path = m_dialogs.saveFileName(ruleFilter, m_path);
    if (path.isEmpty())
        return;
    if (!saveRuleFile(path, m_evaluator->rules())) {
        m_dialogs.message(QStringLiteral("Die Datei %1 kann nicht geschrieben werden.").arg(path));
        return;
    }
    m_path = path;
    setWindowTitle(QStringLiteral("Regeln – %1").arg(QFileInfo(path).fileName()));
}

void RulesDialog::takeReference()
{
    const Capture& shown = m_traceView.capture();
    if (!shown.Flag_Daten) {
        m_dialogs.message(QStringLiteral("Keine Aufzeichnung, die Referenz werden kann."));
        return;
    }
    // The dialog keeps its own Capture, so the reference does not follow the view to the next
    // capture. judge() reads m_reference on each call, so a new reference counts from the next
    // capture on, even while judging is on.
    m_reference = shown;
    m_referenceText->setText(shown.arrivedAt.isValid()
                                 ? QStringLiteral("Referenz: Aufzeichnung von %1")
                                       .arg(shown.arrivedAt.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")))
                                 : QStringLiteral("Referenz: die angezeigte Aufzeichnung"));
}

void RulesDialog::setJudging(bool on)
{
    if (!on)
        return;
    // Only checked rules judge, and `differs` only with a reference.
    bool ready = m_evaluator || checkRules();
    // `ready` implies a filled evaluator, either held already or just made by checkRules(), so it
    // can be dereferenced here. Testing once at switch-on is enough: other rules need an edit,
    // which switches judging off, and m_reference is never cleared once set.
    if (ready && !m_reference && usesReference(m_evaluator->rules())) {
        m_dialogs.message(QStringLiteral("Eine Regel vergleicht mit der Referenz: erst »Als Referenz« wählen."));
        ready = false;
    }
    if (!ready) {
        // The box is already ticked when this runs. The blocker lets it be unticked without
        // `toggled` calling this method a second time.
        const QSignalBlocker blocker(m_judging);
        m_judging->setChecked(false);
        return;
    }
    // Each successful switch-on starts a new series, so judgedCount() begins again at 0.
    m_judged = 0;
    m_withHits = 0;
    m_results->clear();
    showCounts();
}

// Called for a capture whether or not judging is on; an empty result means that it was not judged
// and not counted. A capture with two hits raises m_withHits by 1 but adds two lines to the
// results.
std::optional<RuleOutcome> RulesDialog::judge(const Capture& capture)
{
    if (!m_judging->isChecked() || !m_evaluator || !capture.Flag_Daten)
        return std::nullopt;
    const CaptureFacts facts = captureFacts(capture, m_reference ? &*m_reference : nullptr);
    const std::vector<RuleResult> results = m_evaluator->evaluate(capture, facts.facts);
    RuleOutcome outcome = ruleOutcome(*m_evaluator, results);
    ++m_judged;
    if (!outcome.hits.isEmpty()) {
        ++m_withHits;
        const QString time = capture.arrivedAt.toString(QStringLiteral("HH:mm:ss"));
        for (const RuleResult& result : results) {
            if (result.hit)
                m_results->appendPlainText(time + QStringLiteral("  ") + result.reason);
        }
    }
    // Stands outside the branch for hits, so a remark about the reference appears even when no
    // rule hit.
    if (!facts.referenceNote.isEmpty())
        m_results->appendPlainText(QStringLiteral("Referenz: ") + facts.referenceNote);
    showCounts();
    // Emitted after the counting, so a directly connected slot that reads judgedCount() gets the
    // number of this very capture. Such slots also finish before the caller receives the outcome.
    if (!outcome.flagReasons.isEmpty())
        emit flagCapture(outcome.flagReasons.join(QStringLiteral("; ")));
    if (outcome.pin)
        emit pinCapture();
    return outcome;
}

void RulesDialog::showCounts()
{
    m_counts->setText(QStringLiteral("Beurteilt: %1, mit Treffern: %2").arg(m_judged).arg(m_withHits));
}
