// The "Test" menu's module tests and the information panel.
#include "core/Start.h"

#include "acquisition/CaptureStart.h"
#include "link/InfoPanel.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QLabel>

// Overwrites the user's trigger, pretrigger and sample time choices through the controls and does
// not restore them, so both kinds of test run with the same settings.
void Start::selectTestSettings()
{
    B_Clear_Trigger_Click();
    B_Pretrigger->setCurrentIndex(0);  // "  0,0%", code 8
    B_Sampletime->setCurrentIndex(5);  // code 5
}

void Start::LA_Pattern_Click()
{
    st.Befehl[0] = Code_TestPattern;
    st.Flag_Pattern = true;
    selectTestSettings();
    B_Start_Click();
}

void Start::LA_Hardware_Click()
{
    HW_Text->setText(QStringLiteral("\nHardware-Test"));
    for (int i = 1; i <= 2; ++i)
        T_HW[i]->setText(QString(38, u' '));
    F_Hardware->show();
    F_Hardware->raise();
}

// The flag must be set before B_Start_Click: Open_Port derives the three-byte threshold from it,
// and MSComm_OnComm uses it to route the reply to inputTestReceived.
void Start::B_HW_Click(int i)
{
    st.Befehl[0] = i == 1 ? Code_InputTestOpen : Code_InputTestGnd;
    st.Flag_HW_Test = true;
    selectTestSettings();
    B_Start_Click();
}

void Start::LA_Info_Click()
{
    F_Info->show();
    F_Info->raise();
    Infobox->setText(infoPanelLines(st).join(u'\n'));
}
