#pragma once

#include "core/CaptureState.h"

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

/// The signals the trace drawing is tested and measured on.
enum class TestSignal {
    RandomBytes,    ///< every sample an independent pseudo-random byte
    SlowCounter,    ///< an up-counter that advances every 50 samples
    Toggling,       ///< every channel changes at every sample (0x00, 0xFF, 0x00, ...)
    DemoPattern,    ///< the demo capture (Make_Pattern)
    ModuleSignals,  ///< the virtual module's inputs: SPI, a serial line, a clock, a counter
};

inline constexpr std::array<TestSignal, 5> AllTestSignals{TestSignal::RandomBytes, TestSignal::SlowCounter,
                                                         TestSignal::Toggling, TestSignal::DemoPattern,
                                                         TestSignal::ModuleSignals};

/// A short name for test rows and benchmark names: "random", "counter",
/// "toggling", "demo", "vmodule".
QString nameOf(TestSignal signal);

/// `count` bytes of the signal, as a module would send them after its header.
std::vector<uint8_t> signalBytes(TestSignal signal, size_t count);

/// An aligned capture of a module with `samples` samples (4000, 8000, 16000 or
/// 32000) holding the signal, as the window has it after a capture: sizes of
/// that module, zoom 1, the view centred, the trigger in the middle, no
/// markers. The buffer ends with the last sample, except for the demo
/// capture, which has the demo's own buffer and offset.
CaptureState testCapture(TestSignal signal, int samples);

/// The identification reply of an 80 MHz module with `samples` samples.
QByteArray identificationFor(int samples);
