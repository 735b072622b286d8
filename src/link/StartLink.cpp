// The conversation with the module: opening the port, sending frames, the
// port menu and settings file, the reset, and the receive handler.
#include "core/Start.h"

#include "acquisition/CaptureStart.h"
#include "acquisition/DemoData.h"
#include "acquisition/TriggerEventTime.h"
#include "core/UserDialogs.h"
#include "link/CaptureTransfer.h"
#include "link/Identification.h"
#include "link/InputTest.h"
#include "link/LinkMessages.h"
#include "link/PortOpening.h"
#include "link/SerialComm.h"
#include "link/SettingsFile.h"
#include "view/DrawSurface.h"

#include <QAction>
#include <QCheckBox>
#include <QLocale>
#include <QLabel>
#include <QLineEdit>

namespace {
constexpr char ResetByte = char(240);
constexpr int ResetBytes = 9;
}  // namespace

void Start::Open_Port()
{
    if (Demo_Mode->isChecked())
        return;
    st.Port_Fehler = false;
    // Every write below may fail (the port is open already, or missing); the
    // open state read at the end is what counts.
    const PortOpenSettings s = portOpenSettings(st, Debug_Einstellungen->isChecked());
    MSComm.setSettings(s.settings);
    MSComm.setCommPort(s.commPort);
    MSComm.setInBufferSize(s.inBufferSize);
    MSComm.setInputLen(s.inputLen);
    MSComm.setSThreshold(s.sThreshold);
    MSComm.setInputMode(s.inputMode);
    MSComm.setRThreshold(s.rThreshold);
    MSComm.setPortOpen(true);
    if (MSComm.PortOpen()) {
        setStatusColour(QColor(0, 255, 0));
    } else {
        setStatusColour(QColor(255, 0, 0));
        dialogs.message(LinkMessages::portProblem(st.Com_Port, MSComm.LastError()));
        st.Port_Fehler = true;
    }
}

void Start::Send_Befehl()
{
    if (!MSComm.PortOpen())
        return;
    for (uint8_t byte : st.Befehl)
        MSComm.Output(QByteArray(1, static_cast<char>(byte)));
}

void Start::Com_Click(int n)
{
    if (MSComm.PortOpen())
        MSComm.setPortOpen(false);
    st.Com_Port = static_cast<uint8_t>(n);
    for (int i = 1; i <= 9; ++i)
        Com[i]->setChecked(i == n);
    Timer_Hardware.start();
}

void Start::Laden_Einstellungen_Click()
{
    loadSettingsFile(settingsFileName(), st);
    Com_Click(st.Com_Port);
}

void Start::Speichern_Einstellungen_Click()
{
    if (!saveSettingsFile(settingsFileName(), st))
        dialogs.message(LinkMessages::settingsNotSaved(settingsFileName()));
}

void Start::LA_Reset_Click()
{
    // Byte 0 asks for the identification before the port is tried: when it
    // cannot go out now (no port, demo mode), it stays pending and the next
    // Start sends this request rather than the last capture's frame.
    st.Befehl[0] = Code_Identify;
    st.Flag_Kennung = true;
    Open_Port();
    if (st.Port_Fehler)
        return;
    // In demo mode no port is opened.
    if (Demo_Mode->isChecked())
        return;
    for (int i = 0; i < ResetBytes; ++i)
        MSComm.Output(QByteArray(1, ResetByte));
    B_Start_Click();
}

void Start::MSComm_OnComm()
{
    if (Demo_Mode->isChecked()) {
        st.Flag_Kennung = false;
        st.Flag_HW_Test = false;
        return;
    }
    setCursor(Qt::WaitCursor);
    if (st.Flag_Kennung)
        identificationReceived();
    else if (st.Flag_HW_Test)
        inputTestReceived();
    else
        captureReceived();
    unsetCursor();
    st.Flag_Kennung = false;
    st.Flag_HW_Test = false;
}

void Start::identificationReceived()
{
    QByteArray reply;
    if (MSComm.CommEvent() == SerialComm::CommEventReceive) {
        reply = MSComm.Input();
    } else {
        reportReceiveError(LinkMessages::transferError());
        // Nothing was read: the reply is the cleared buffer Start left.
        reply = QByteArray(reinterpret_cast<const char*>(st.Sample_Daten.data()),
                           static_cast<qsizetype>(st.Sample_Daten.size()));
    }
    if (Debug_Einstellungen->isChecked())
        dialogs.message(LinkMessages::debugOn());
    const IdentificationOutcome outcome = handleIdentificationReply(st, reply);
    if (outcome.sampleTimes)
        applySampleTimes(*outcome.sampleTimes);
    for (const QString& text : outcome.messages)
        dialogs.message(text);
    if (MSComm.PortOpen())
        MSComm.setPortOpen(false);
}

void Start::reportReceiveError(const QString& transferErrorText)
{
    // A vanished device (a USB adapter pulled) is named as such in every
    // phase; other receive errors keep the phase's own text.
    dialogs.message(MSComm.CommEvent() == SerialComm::CommEventDeviceLost ? LinkMessages::deviceLost(st.Com_Port)
                                                                          : transferErrorText);
}

void Start::inputTestReceived()
{
    if (MSComm.CommEvent() != SerialComm::CommEventReceive) {
        reportReceiveError(LinkMessages::transferError(MSComm.CommEvent()));
        return;
    }
    const QByteArray reply = MSComm.Input();
    st.Sample_Daten.assign(reply.begin(), reply.end());
    const InputTestResult result = readInputTestReply(reply);
    if (result.label != 1 && result.label != 2) {
        dialogs.message(LinkMessages::transferError());
        return;
    }
    QLabel* label = T_HW[result.label];
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, result.ok ? QColor(0, 128, 0) : QColor(128, 0, 0));
    label->setPalette(p);
    label->setText(result.text);
    // The port stays open: the next Open_Port finds it so.
}

void Start::captureReceived()
{
    // After Stop in auto mode the reply is not read: the cleared buffer is shown.
    if (!st.Flag_Messung) {
        if (MSComm.CommEvent() != SerialComm::CommEventReceive) {
            reportReceiveError(LinkMessages::transferError(MSComm.CommEvent()));
            ::Clear_Daten(st);
        } else if (takeCaptureTransfer(st, MSComm.Input()) == CaptureTransferResult::FirstHalf) {
            MSComm.Output(QByteArray(1, SecondHalfRequest));
            return;
        } else {
            showTriggerEventTime();
        }
    }
    if (st.Flag_32k_Teil2)
        return;  // a receive error while the second half is awaited: the port stays open
    if (MSComm.PortOpen())
        MSComm.setPortOpen(false);
    st.Trigger_Pos = Find_Edge(st.Trigger_Pos, 200, 0);
    Update_View();
    if (B_Auto->isChecked())
        Timer_Auto.start();
    else
        Unlock_Controls();
}

void Start::showTriggerEventTime()
{
    st.Flag_Daten = false;
    Trigger_Timer_Timer();
    Trigger_Timer.stop();
    const TriggerEventTime time = triggerEventTime(st.Trigger_Zeit, locale());
    B_Trigger_Masseinheit->setText(time.unit);
    B_Trigger_Time->setText(time.value);
}
