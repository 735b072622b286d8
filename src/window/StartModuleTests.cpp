// The "Test" menu's module tests and the information panel.
#include "window/Start.h"

#include "link/InfoPanel.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QLabel>

void Start::selectTestSettings()
{
    // The lists show the set-up of a module test, and the frame is read from them.
    B_Clear_Trigger_Click();
    B_Pretrigger->setCurrentIndex(0);  // "  0,0%", code 8
    B_Sampletime->setCurrentIndex(ModuleTestSetup.sampleTimeCode);
}

void Start::LA_Pattern_Click()
{
    leaveImport();
    selectTestSettings();
    session.startTestPattern(captureSetup());
}

void Start::LA_Hardware_Click()
{
    HW_Text->setText(QStringLiteral("\nHardware-Test"));
    for (int i = 1; i <= 2; ++i)
        T_HW[i]->setText(QString(38, u' '));
    F_Hardware->show();
    F_Hardware->raise();
}

void Start::B_HW_Click(int i)
{
    leaveImport();
    selectTestSettings();
    session.startInputTest(i, captureSetup());
}

void Start::LA_Info_Click()
{
    F_Info->show();
    F_Info->raise();
    Infobox->setText(infoPanelLines(session.identity()).join(u'\n'));
}
