#pragma once

#include "core/Capture.h"
#include "core/PortSettings.h"

#include <array>
#include <cstdint>
#include <vector>

/// What the conversation with the module keeps: the capture it is receiving
/// (with the identified module's sizes and texts), the frame it sent, the
/// port, the transfer sizes and the time tables. Owned by the capture session
/// and handed by reference to the logic of the link and the acquisition;
/// front ends see only the values the session hands out.
///
/// Widths follow the module's firmware conventions: positions, counts and sizes
/// are 16-bit signed. Arithmetic on them is done in `int` and stored through
/// `clampToInt16`, so nothing wraps around silently.
struct CaptureState {
    /// The capture being received, or the last one; its Sample_Anzahl,
    /// Puffer_Groesse and module texts are the identified module's.
    Capture capture;
    /// Receive buffer for one half of a 32000-sample capture.
    std::vector<uint8_t> Sample_Daten2;
    int32_t Transfer_Laenge = 0;  ///< bytes in one transfer from the module (receive threshold)
    /// Command frame: code, trigger pattern, don't-care mask, sample-time code,
    /// pretrigger code, 0, 0. Keeps the last capture's set-up after sending.
    std::array<uint8_t, 7> Befehl{};
    int32_t Trigger_Zeit = 0;  ///< 10 ms ticks from sending a capture frame to its data
    PortSettings port;
    bool Port_Fehler = false;  ///< the last attempt to open the port failed
    /// Sample period per sample-time code in ns, and in units of 100 ns; 0 = empty.
    std::array<double, 16> Takt_Zeit{};
    std::array<double, 16> Takt_Teiler{};
    bool Flag_32k = false;  ///< captures arrive in two halves
};
