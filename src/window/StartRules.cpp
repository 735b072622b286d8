// "Analyse" → "Regeln …": every capture that reaches the view judged by the
// rules, and what their hits ask for done here.
#include "window/Start.h"

#include "files/CaptureExport.h"
#include "files/ProfileFile.h"
#include "history/HistoryBrowser.h"
#include "window/RulesDialog.h"
#include "window/UserDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>

void Start::LA_Regeln_Click()
{
    if (!rulesDialog) {
        rulesDialog = std::make_unique<RulesDialog>(traceView, dialogs);
        // The history has taken the capture by now (its slot was connected
        // first): a flag or a pin goes to the capture just appended.
        connect(&session, &CaptureSession::captureReady, this, &Start::judgeByRules);
        connect(rulesDialog.get(), &RulesDialog::flagCapture, this, [this](const QString& reasons) {
            if (const std::optional<CaptureNumber> number = history->live())
                history->setFlagged(*number, true, reasons);
            refreshHistoryWindow();
        });
        connect(rulesDialog.get(), &RulesDialog::pinCapture, this, [this] {
            if (const std::optional<CaptureNumber> number = history->live())
                history->setPinned(*number, true);
            refreshHistoryWindow();
        });
    }
    rulesDialog->show();
    rulesDialog->raise();
}

void Start::judgeByRules(const Capture& captured)
{
    const std::optional<RuleOutcome> outcome = rulesDialog->judge(captured);
    if (!outcome)
        return;
    for (const RuleOutcome::Save& save : outcome->saves) {
        const QString name
            = ruleSaveName(save.rule, rulesDialog->judgedCount(), captured.arrivedAt) + fileExtension(save.format);
        if (saveCaptureAs(QDir::current().filePath(name), save.format, currentProfile(), captured, view())
            == CaptureSaveResult::NotSaved)
            dialogs.message(QStringLiteral("Die Aufzeichnung konnte nicht als %1 gespeichert werden.").arg(name));
    }
    if (outcome->sound)
        QApplication::beep();
    // Stop as the button does, once the view shows the capture that hit.
    if (!outcome->stopRule.isEmpty() && B_Auto->isChecked())
        QMetaObject::invokeMethod(this, &Start::B_Stop_Click, Qt::QueuedConnection);
}
