#pragma once

#include "core/CaptureState.h"
#include "core/ModuleIdentity.h"
#include "link/AwaitedReply.h"
#include "session/CaptureSetup.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QTimer>

#include <memory>

class SerialComm;

/// The colours of the status lamp.
enum class Lamp { Green, Yellow, Red };

/// The conversation with the module, without widgets: opening the port for the
/// awaited reply, the reset and identification, captures with their two 32k
/// halves, Stop, auto repeat, the module tests and the demo capture. It owns
/// the conversation's state (the capture being received, the frame, the port,
/// the transfer sizes, the time tables) and the serial component; front ends
/// get the capture and the module's identity as values.
///
/// A front end hands it the user's choices as plain values and turns its
/// signals into what the user sees. Signals are emitted in the middle of the
/// conversation, in the order things happen (a message box shown from a slot
/// holds the conversation there, as a modal box does).
class CaptureSession : public QObject {
    Q_OBJECT
public:
    explicit CaptureSession(std::unique_ptr<SerialComm> serial, QObject* parent = nullptr);
    ~CaptureSession() override;

    /// The last capture (or the buffer a start cleared), aligned once it is ready.
    const Capture& capture() const { return st.capture; }
    /// Puts a capture that did not come from the module (a loaded file, the
    /// cleared buffer of a loaded profile) in the place of the last one.
    void replaceCapture(Capture capture) { st.capture = std::move(capture); }
    /// What the last identification told about the module.
    ModuleIdentity identity() const;
    /// The port and rate the next opening uses.
    const PortSettings& port() const { return st.port; }
    void setPort(const PortSettings& port) { st.port = port; }
    SerialComm& serial() { return *MSComm; }
    const AwaitedReply& awaited() const { return reply; }

    // --- the user's choices beside the frame -------------------------------------
    /// Demo mode: captures are made up, the port is left alone.
    void setDemoMode(bool on) { demo = on; }
    bool demoMode() const { return demo; }
    /// The "Debug" entry: a shorter identification reply is awaited and announced.
    void setDebug(bool on) { debug = on; }
    /// "Auto": every capture is followed by the next one 250 ms later.
    void setAutoRepeat(bool on) { repeat = on; }
    bool autoRepeat() const { return repeat; }

    // --- the conversation ----------------------------------------------------------
    /// Closes the port and takes port number `n` (1..9) for the next opening.
    void selectPort(int n);
    /// Resets the module and asks for its identification.
    void reset(const CaptureSetup& setup);
    /// Starts a capture (or the awaited identification or test) with `setup`;
    /// in demo mode makes the demo capture at once.
    void start(const CaptureSetup& setup);
    /// Asks the module for its test pattern.
    void startTestPattern(const CaptureSetup& setup = ModuleTestSetup);
    /// Asks for the input test with all inputs open (1) or grounded (2).
    void startInputTest(int which, const CaptureSetup& setup = ModuleTestSetup);
    /// Stop: asks the module to end the capture. In auto mode the repeat ends
    /// and the data of a reply still coming are not read.
    void stop();
    /// Closes the port and stops the timers, at the end of the program.
    void shutDown();
    /// The view has been redrawn: from now on a reply's data are read again.
    void viewRedrawn() { reply.Flag_Messung = false; }

signals:
    /// A message for the user, in its order.
    void message(const QString& text);
    void lampChanged(Lamp colour);
    /// A reply is being handled (true) or has been (false).
    void busyChanged(bool busy);
    /// The identified clock's sample times; the first one is selected.
    void sampleTimesChanged(const QList<SampleTimeEntry>& entries);
    /// An identification reply has been handled; `fromModule` when it named the module.
    void identificationDone(bool fromModule);
    /// The result of input test `label` (1 or 2) and whether it passed.
    void inputTestDone(int label, const QString& text, bool passed);
    /// A start (of a capture, an identification or a module test) has cleared
    /// the capture and placed its trigger mark: the view starts afresh
    /// (zoom 1, no markers). `cleared` is the capture as it now stands.
    void startPrepared(const Capture& cleared);
    /// A capture frame went out: the controls lock until the capture is ready.
    void captureStarted();
    /// The time from the frame to the capture's data, in 10 ms ticks.
    void triggerEventTimeChanged(int32_t ticks);
    /// The port's device went away while a reply was awaited.
    void deviceLost();
    /// A capture (or the demo capture) is ready, aligned on its trigger; after
    /// Stop in auto mode or a receive error it is the cleared buffer. With
    /// `repeating`, the next capture of auto mode follows by itself.
    void captureReady(const Capture& capture, bool repeating);

private:
    /// Opens the port with the settings of the awaited reply; reports a failure.
    void Open_Port();
    /// Sends the frame Befehl when the port is open.
    void Send_Befehl();
    void applyTimeBase(ModuleClock clock);
    void MSComm_OnComm();
    void identificationReceived();
    void inputTestReceived();
    void captureReceived();
    void reportReceiveError(const QString& transferErrorText);
    void takeTriggerEventTime();
    void Trigger_Timer_Timer();
    void Timer_Auto_Timer();

    CaptureState st;
    AwaitedReply reply;
    std::unique_ptr<SerialComm> MSComm;
    bool demo = false;
    bool debug = false;
    bool repeat = false;
    /// The clock whose time tables are in force, and its sample times.
    ModuleClock tableClock = ModuleClock::Unknown;
    QList<SampleTimeEntry> sampleTimes;
    /// The module's versions, memory text and sizes as the last identification
    /// left them on the capture: kept apart, since a capture put in the
    /// capture's place (an imported file) carries sizes and texts of its own.
    ModuleIdentity identified;
    /// The last capture's set-up, repeated in auto mode.
    CaptureSetup lastSetup;
    /// Real time since the last capture frame was sent; Trigger_Zeit counts it in 10 ms ticks.
    QElapsedTimer triggerClock;
    QTimer* Trigger_Timer;  ///< 1 ms, counting while a reply is awaited
    QTimer* Timer_Auto;     ///< 250 ms, one shot: the next capture of auto mode
};
