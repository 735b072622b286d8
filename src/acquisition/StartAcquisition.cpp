// Start and Stop, auto repeat, the trigger "X" button, the demo mode and the
// time base of the sample-time list.
#include "core/Start.h"

#include "acquisition/CaptureStart.h"
#include "acquisition/DemoData.h"
#include "acquisition/TimeBase.h"
#include "link/SerialComm.h"
#include "view/DrawSurface.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>

namespace {
const QColor green(0, 255, 0);
const QColor yellow(255, 255, 0);
}  // namespace

void Start::applySampleTimes(const QList<SampleTimeEntry>& entries)
{
    B_Sampletime->clear();
    for (const SampleTimeEntry& e : entries)
        B_Sampletime->addItem(e.text, e.code);
    B_Sampletime->setCurrentIndex(0);
}

void Start::Set_Timing_50()
{
    applySampleTimes(::Set_Timing_50(st));
}

void Start::Set_Timing_80()
{
    applySampleTimes(::Set_Timing_80(st));
}

void Start::Clear_Daten()
{
    ::Clear_Daten(st);
}

void Start::Make_Pattern()
{
    ::Make_Pattern(st);
    Update_View();
    Unlock_Controls();
}

void Start::B_Start_Click()
{
    std::array<int, 8> triggerIndexes{};
    for (int n = 0; n < 8; ++n)
        triggerIndexes[n] = T_Kanal[n]->currentIndex();
    // Every Start begins a capture afresh: a second half still awaited from an
    // aborted 32000-sample capture is no longer wanted.
    st.Flag_32k_Teil2 = false;
    prepareStart(st, triggerIndexes, static_cast<uint8_t>(B_Sampletime->currentData().toInt()),
                 static_cast<uint8_t>(B_Pretrigger->currentData().toInt()));
    setStatusColour(yellow);

    if (Demo_Mode->isChecked()) {
        Make_Pattern();
        st.Daten_Offset = demoDatenOffset(st.Sample_Anzahl);
        setStatusColour(green);
        Update_View();
        return;
    }

    // The new frame's reply is wanted, whatever an earlier Stop in auto mode
    // asked to drop; bytes of an aborted reply still waiting in the open port
    // would only be taken for the start of it.
    if (!st.Flag_Kennung && !st.Flag_HW_Test) {
        st.Flag_Messung = false;
        if (MSComm.PortOpen())
            MSComm.Input();
    }
    Open_Port();
    Send_Befehl();
    st.Trigger_Zeit = 0;
    triggerClock.start();
    Trigger_Timer.start();
    // A pending identification or input test neither locks nor touches the view.
    if (st.Flag_HW_Test || st.Flag_Kennung)
        return;
    setStatusColour(yellow);
    Lock_Controls();
    if (B_Auto->isChecked()) {
        F_Delta_Daten->hide();
        F_Trigger_Daten->show();
    } else {
        Samplebox->clear();
        Slider->clear();
    }
}

void Start::B_Stop_Click()
{
    if (MSComm.PortOpen())
        MSComm.Output(QByteArray(1, '*'));
    if (B_Auto->isChecked()) {
        st.Flag_Messung = true;
        B_Auto->setChecked(false);
        B_Auto_Click();
        F_Delta_Daten->show();
        F_Trigger_Daten->hide();
    } else {
        Samplebox->clear();
        st.Flag_Anzeige = false;
    }
    Unlock_Controls();
}

void Start::Trigger_Timer_Timer()
{
    // The timer only wakes us; the count is real time in 10 ms ticks, however
    // late or often the timer fires.
    st.Trigger_Zeit = static_cast<int32_t>(std::min<qint64>(triggerClock.elapsed() / 10, INT32_MAX));
}

void Start::B_Auto_Click()
{
    if (!B_Auto->isChecked()) {
        F_Delta_Daten->show();
        F_Trigger_Daten->hide();
    }
    st.Trigger_Anzahl = 0;
}

void Start::Timer_Auto_Timer()
{
    Timer_Auto.stop();
    if (B_Auto->isChecked())
        B_Start_Click();
}

void Start::B_Clear_Trigger_Click()
{
    for (QComboBox* list : T_Kanal)
        list->setCurrentIndex(0);
}

void Start::Demo_Mode_Click()
{
    // The menu entry has toggled its own check mark; the label follows it.
    Demotext->setVisible(Demo_Mode->isChecked());
}
