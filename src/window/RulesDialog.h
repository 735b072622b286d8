#pragma once

#include "analysis/RuleOutcome.h"
#include "core/Capture.h"

#include <QWidget>

#include <optional>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class TraceView;
class UserDialogs;

/// The window "Regeln" (Analyse → Regeln …): a rule file as JSON text to
/// load, edit, check and save, the reference capture for `differs`, and the
/// switch that judges every capture reaching the view. What the hits ask for
/// is the caller's to do (judge returns the plan); the counts of judged
/// captures and of those with hits show in the window.
class RulesDialog : public QWidget {
    Q_OBJECT
public:
    /// `traceView` (the capture the reference is taken from) and `dialogs` must outlive the window.
    RulesDialog(const TraceView& traceView, UserDialogs& dialogs, QWidget* parent = nullptr);

    /// When "Jede Aufzeichnung prüfen" is on: judges the capture, counts it
    /// and shows the reasons of its hits; the plan of its hits. Nothing when off.
    std::optional<RuleOutcome> judge(const Capture& capture);

    /// Captures judged since judging was switched on; the last one judged has this number.
    qint64 judgedCount() const { return m_judged; }
    /// The rules as checked last; nothing before a check succeeded.
    const std::optional<RuleEvaluator>& evaluator() const { return m_evaluator; }

signals:
    /// Flag the capture just judged with the hits' reasons (the history's part).
    void flagCapture(const QString& reasons);
    /// Pin the capture just judged (the history's part).
    void pinCapture();

private:
    void buildControls();
    /// Reads the text; true when it holds a valid rule file. Shows the fault
    /// with its line and puts the cursor there.
    bool checkRules();
    void loadFile();
    void saveFile();
    void takeReference();
    void setJudging(bool on);
    void showCounts();

    const TraceView& m_traceView;
    UserDialogs& m_dialogs;
    QPlainTextEdit* m_text = nullptr;
    QLabel* m_message = nullptr;
    QLabel* m_referenceText = nullptr;
    QCheckBox* m_judging = nullptr;
    QLabel* m_counts = nullptr;
    QPlainTextEdit* m_results = nullptr;
    std::optional<RuleEvaluator> m_evaluator;
    std::optional<Capture> m_reference;
    QString m_path;
    qint64 m_judged = 0;
    qint64 m_withHits = 0;
};
