// The two states of the controls: idle, and capturing on the module.
#include "window/Start.h"

#include "window/DrawSurface.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

void Start::Lock_Controls()
{
    for (QLineEdit* box : {C_1_Dez, C_1_Hex, C_1_Bin, C_2_Dez, C_2_Hex, C_2_Bin})
        box->clear();
    // In auto mode the trigger readouts keep the previous capture's values.
    if (!B_Auto->isChecked()) {
        for (QLineEdit* box : {T_Dez, T_Hex, T_Bin, Position, T_Pos})
            box->clear();
    }
    for (QLineEdit* box : {C_1_Pos, C_2_Pos, Takte, Delta, Frequenz})
        box->clear();
    for (int n = 0; n < 8; ++n) {
        Kanal[n]->setEnabled(false);
        T_Kanal[n]->setEnabled(false);
    }
    for (QWidget* control : std::initializer_list<QWidget*>{B_Pretrigger, B_Sampletime, B_Rev, B_For, B_Zoom0, B_Zoom1,
                                                            B_ZoomX, B_Clear_Trigger, B_Kanal_alle, B_Triggertime_Wert,
                                                            B_Triggertime, C_1_Pos, C_2_Pos, B_Start})
        control->setEnabled(false);
    // The trigger position box stays usable: it only centres the view on the trigger.
    B_Stop->setEnabled(true);
    focusSamplebox();
}

void Start::Unlock_Controls()
{
    for (int n = 0; n < 8; ++n) {
        Kanal[n]->setEnabled(true);
        T_Kanal[n]->setEnabled(true);
    }
    for (QWidget* control :
         std::initializer_list<QWidget*>{B_Pretrigger, B_Sampletime, B_Rev, C_1_Pos, B_For, C_2_Pos, B_Zoom0, B_Zoom1,
                                         B_ZoomX, B_Clear_Trigger, B_Kanal_alle, B_Start})
        control->setEnabled(true);
    B_Stop->setEnabled(false);
    focusSamplebox();
}
