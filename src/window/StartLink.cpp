// The port menu and settings file, the reset, and what the window shows of
// the conversation with the module.
#include "window/Start.h"

#include "acquisition/TriggerEventTime.h"
#include "link/LinkMessages.h"
#include "link/SettingsFile.h"
#include "window/DrawSurface.h"
#include "window/UserDialogs.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

// Routes the session's signals to the window. A start arrives as startPrepared and captureStarted,
// its data as captureReady.
void Start::connectSession()
{
    // Direct connections: a message box opens in the middle of the
    // conversation, as the module's reply is handled.
    connect(&session, &CaptureSession::message, this, [this](const QString& text) { dialogs.message(text); });
    connect(&session, &CaptureSession::lampChanged, this, [this](Lamp colour) {
        // Any lamp colour other than Green and Yellow shows as red. Show_Messwerte also sets this
        // field, to green, at each redraw that has data.
        setStatusColour(colour == Lamp::Green    ? QColor(0, 255, 0)
                        : colour == Lamp::Yellow ? QColor(255, 255, 0)
                                                 : QColor(255, 0, 0));
    });
    connect(&session, &CaptureSession::busyChanged, this, [this](bool busy) {
        if (busy)
            setCursor(Qt::WaitCursor);
        else
            unsetCursor();
    });
    connect(&session, &CaptureSession::sampleTimesChanged, this, &Start::applySampleTimes);
    connect(&session, &CaptureSession::inputTestDone, this, &Start::showInputTest);
    connect(&session, &CaptureSession::startPrepared, &traceView, &TraceView::resetForStart);
    connect(&session, &CaptureSession::captureStarted, this, &Start::captureStarted);
    connect(&session, &CaptureSession::triggerEventTimeChanged, this, &Start::showTriggerEventTime);
    // The capture itself is dropped here, because the redraw reads it through capture().
    connect(&session, &CaptureSession::captureReady, this,
            [this](const Capture&, bool repeating) { captureReady(repeating); });
}

// Exactly one entry ends up ticked for n from 1 to 9.
void Start::Com_Click(int n)
{
    session.selectPort(n);
    for (int i = 1; i <= 9; ++i)
        Com[i]->setChecked(i == n);
    Timer_Hardware.start();
}

void Start::Laden_Einstellungen_Click()
{
    PortSettings port = session.port();
    loadSettingsFile(settingsFileName(), port);
    session.setPort(port);
    // Goes last, so that the menu tick and the timer follow the port number just loaded, as after
    // a click.
    Com_Click(port.Com_Port);
}

void Start::Speichern_Einstellungen_Click()
{
    // Success stays silent; a message appears only on failure.
    if (!saveSettingsFile(settingsFileName(), session.port()))
        dialogs.message(LinkMessages::settingsNotSaved(settingsFileName()));
}

void Start::LA_Reset_Click()
{
    leaveImport();
    // captureSetup() is read only after the import has been left.
    session.reset(captureSetup());
}

void Start::showInputTest(int label, const QString& text, bool passed)
{
    QLabel* box = T_HW[label];
    // Works on a copy of the palette, so that only the text colour changes.
    QPalette p = box->palette();
    p.setColor(QPalette::WindowText, passed ? QColor(0, 128, 0) : QColor(128, 0, 0));
    box->setPalette(p);
    box->setText(text);
}

void Start::captureStarted()
{
    Lock_Controls();
    // Automatic mode does not clear the old picture here; it stays until the next redraw. A single
    // capture starts with empty surfaces.
    if (B_Auto->isChecked()) {
        F_Delta_Daten->hide();
        F_Trigger_Daten->show();
    } else {
        Samplebox->clear();
        Slider->clear();
    }
}

void Start::showTriggerEventTime(int32_t ticks)
{
    const TriggerEventTime time = triggerEventTime(ticks, locale());
    B_Trigger_Masseinheit->setText(time.unit);
    B_Trigger_Time->setText(time.value);
}

void Start::captureReady(bool repeating)
{
    Update_View();
    // In repeating operation the controls stay locked from one capture to the next.
    if (!repeating)
        Unlock_Controls();
}

void Start::replaceCapture(Capture changed)
{
    // The session takes the capture over by move and must hold it before the view turns to the
    // live one.
    session.replaceCapture(std::move(changed));
    traceView.showLive();
    liveCaptureReplaced();
}
