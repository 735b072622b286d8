#pragma once

#include "link/AwaitedReply.h"

#include "ModuleSession.h"
#include "core/CaptureState.h"

#include <QByteArray>

#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstddef>
#include <cstdint>

/// The program's side of the serial conversation as the main window runs it,
/// without widgets: the port with its receive threshold (`Open_Port`), the
/// frames of Start, the reset, the module tests, Stop, and the receive handler's
/// three branches, down to the view of a received capture (ViewWalk.h). What
/// the program writes goes to `module`.
///
/// The port follows the serial component's rules (link/SerialComm.h): bytes
/// arriving on a closed port are lost, one receive event is raised when an
/// arrival brings the untaken bytes to the threshold, and closing forgets them.
///
/// The handlers' order of calls follows the main window's (StartLink.cpp,
/// StartAcquisition.cpp, StartModuleTests.cpp); once the conversation lives in
/// a widget-free session, this class gives way to that session.
class ReceivingProgram {
public:
    ReceivingProgram(vmodule::ModuleSession& module, FuzzedDataProvider& choices);

    /// "Reset": nine reset bytes, then Start with the identify frame.
    void reset();
    /// "Test" input test 1 or 2.
    void inputTest(int test);
    /// "Test" -> test pattern.
    void testPattern();
    /// "Start" with the trigger lists, sample-time and pretrigger codes chosen.
    void start();
    /// "Stop", with "Auto" checked or not.
    void stop();
    /// "Auto" checked or unchecked.
    void setAutoRepeat(bool on) { m_autoRepeat = on; }
    /// Bytes coming in on the line.
    void arrive(const QByteArray& bytes);
    /// A receive event other than 2: a line error, or the device gone (the port closed first).
    void receiveError(bool deviceLost);
    /// Lets `ms` milliseconds pass for the module and the trigger clock.
    void passTime(int ms);
    /// Up to `count` bytes of the module's pending answer go over the line;
    /// a module that has vanished takes the device away.
    void moduleSpeaks(size_t count);

    const CaptureState& state() const { return m_state; }

private:
    void startFrame();
    void openPort();
    void closePort();
    void write(const QByteArray& bytes);
    QByteArray input();
    void onComm(int commEvent);
    void identificationReceived(int commEvent);
    void inputTestReceived(int commEvent);
    void captureReceived(int commEvent);

    vmodule::ModuleSession& m_module;
    FuzzedDataProvider& m_choices;
    CaptureState m_state;
    AwaitedReply m_awaited;
    bool m_autoRepeat = false;
    bool m_open = false;
    int m_threshold = 0;
    QByteArray m_received;
    vmodule::ModuleSession::Clock::time_point m_now{};
    vmodule::ModuleSession::Clock::time_point m_frameSent{};  ///< when Start sent its frame
};
