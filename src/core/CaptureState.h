#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

/// Everything the program keeps in memory about the module, the capture, the
/// view and the reply it awaits. Owned by the main window and handed by
/// reference to the logic; nothing here knows a widget.
///
/// Widths follow the module's firmware conventions: positions, counts and sizes
/// are 16-bit signed. Arithmetic on them is done in `int` and stored through
/// `clampToInt16`, so nothing wraps around silently.
struct CaptureState {
    // --- capture and module sizes -------------------------------------------------
    /// The bytes of the last transfer (or cleared buffer); sample s of the capture
    /// is element Daten_Offset + s.
    std::vector<uint8_t> Sample_Daten;
    /// Receive buffer for one half of a 32000-sample capture.
    std::vector<uint8_t> Sample_Daten2;
    int16_t Sample_Anzahl = 0;    ///< samples in one capture: 4000, 8000, 16000, 32000; 0 before identification
    int16_t Daten_Offset = 0;     ///< index in Sample_Daten of sample 0
    int32_t Transfer_Laenge = 0;  ///< bytes in one transfer from the module (receive threshold)
    int16_t Trigger_Pos = 0;      ///< sample index of the trigger mark (always placed)
    int16_t Marker1_Pos = 0;      ///< sample index of marker 1, 0 = not placed
    int16_t Marker2_Pos = 0;      ///< sample index of marker 2, 0 = not placed
    int16_t Puffer_Groesse = 0;   ///< serial input buffer size; highest index of a cleared buffer
    int16_t Zoom = 1;             ///< the view shows Sample_Anzahl / Zoom samples; at least 1

    // --- main window state --------------------------------------------------------
    /// Command frame: code, trigger pattern, don't-care mask, sample-time code,
    /// pretrigger code, 0, 0. Keeps the last capture's set-up after sending.
    std::array<uint8_t, 7> Befehl{};
    int16_t Anzeige_Pos = 0;      ///< sample index at the centre of the view
    int16_t Trigger_Anzahl = 0;   ///< readout refreshes counted in the current auto run
    int32_t Trigger_Zeit = 0;     ///< 10 ms ticks from sending a capture frame to its data
    uint8_t Com_Port = 0;         ///< serial port number 1..9
    int32_t Baudrate = 0;
    bool Port_Fehler = false;     ///< the last attempt to open the port failed
    QString HW_Version;           ///< empty until a module has been identified
    QString SW_Version;
    QString Speicher_Text;
    int32_t Decode_Anzahl = 1;    ///< index of the next annotation label to create
    /// Sample period per sample-time code in ns, and in units of 100 ns; 0 = empty.
    std::array<double, 16> Takt_Zeit{};
    std::array<double, 16> Takt_Teiler{};

    // --- flags: the module's memory and what the view may show -------------------
    bool Flag_Anzeige = false;    ///< the view may draw traces
    bool Flag_Daten = false;      ///< the buffer holds a capture aligned on its trigger
    bool Flag_32k = false;        ///< captures arrive in two halves

    /// The byte of sample index `i`, or nothing when Daten_Offset + i lies outside
    /// Sample_Daten. Every reader of samples goes through here: a sample the
    /// module did not deliver reads as missing (drawn low, its readouts empty).
    std::optional<uint8_t> sampleAt(int i) const
    {
        const long long index = static_cast<long long>(Daten_Offset) + i;
        if (index < 0 || index >= static_cast<long long>(Sample_Daten.size()))
            return std::nullopt;
        return Sample_Daten[static_cast<size_t>(index)];
    }
};

/// Stores an int result in a 16-bit variable without wrapping: out-of-range
/// values are held at the nearest limit.
constexpr int16_t clampToInt16(long long value)
{
    return static_cast<int16_t>(value < INT16_MIN ? INT16_MIN : value > INT16_MAX ? INT16_MAX : value);
}
