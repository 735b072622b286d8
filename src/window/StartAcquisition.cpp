// Start and Stop, auto repeat, the trigger "X" button, the demo mode and the
// sample-time list.
#include "window/Start.h"

#include "acquisition/TimeBase.h"
#include "window/DrawSurface.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>

// Each entry keeps its code as item data, which captureSetup reads back; the text is only for
// display.
void Start::applySampleTimes(const QList<SampleTimeEntry>& entries)
{
    B_Sampletime->clear();
    for (const SampleTimeEntry& e : entries)
        B_Sampletime->addItem(e.text, e.code);
    B_Sampletime->setCurrentIndex(0);
}

CaptureSetup Start::captureSetup() const
{
    CaptureSetup setup;
    for (int n = 0; n < 8; ++n)
        setup.triggerIndexes[n] = T_Kanal[n]->currentIndex();
    // With no entry selected, currentData is an invalid QVariant and the code becomes 0.
    setup.sampleTimeCode = static_cast<uint8_t>(B_Sampletime->currentData().toInt());
    setup.pretriggerCode = static_cast<uint8_t>(B_Pretrigger->currentData().toInt());
    return setup;
}

void Start::B_Start_Click()
{
    leaveImport();
    session.start(captureSetup());
}

void Start::B_Stop_Click()
{
    session.stop();
    if (B_Auto->isChecked()) {
        B_Auto->setChecked(false);
        B_Auto_Click();
        F_Delta_Daten->show();
        F_Trigger_Daten->hide();
    } else {
        Samplebox->clear();
        view().Flag_Anzeige = false;
    }
    Unlock_Controls();
}

void Start::B_Auto_Click()
{
    if (!B_Auto->isChecked()) {
        F_Delta_Daten->show();
        F_Trigger_Daten->hide();
    }
    session.setAutoRepeat(B_Auto->isChecked());
    // Switching auto mode starts a new count of trigger events.
    view().Trigger_Anzahl = 0;
}

void Start::B_Clear_Trigger_Click()
{
    for (QComboBox* list : T_Kanal)
        list->setCurrentIndex(0);
}

void Start::Demo_Mode_Click()
{
    // The menu entry has toggled its own check mark; the label follows it.
    session.setDemoMode(Demo_Mode->isChecked());
    Demotext->setVisible(Demo_Mode->isChecked());
}
