#pragma once

#include "ViewedCapture.h"
#include "view/TraceSegments.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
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
ViewedCapture testCapture(TestSignal signal, int samples);

/// The zooms of the view for the module of `state`: 1 and each doubling "+"
/// allows, then the cap of "||" (Puffer_Groesse / 64 rounded).
QList<int> viewZooms(const ViewedCapture& state);

/// A test capture as the view shows it: at a zoom, centred on a sample
/// (before `Update_View` keeps the window inside the capture), with some
/// channels shown.
struct TestView {
    TestSignal signal = TestSignal::RandomBytes;
    int samples = 4000;
    int zoom = 1;
    int centre = 0;  ///< Anzeige_Pos asked for
    ChannelSelection shown{};

    /// The capture with Zoom and Anzeige_Pos set.
    ViewedCapture viewed() const;
    /// E.g. "random 32k zoom 4 at 10667, 1 4 6 hidden".
    QString name() const;
};

/// Every signal at each of `sampleCounts`, every zoom of the view, four
/// positions (the start, the middle, an odd one, the end) and each of the
/// channel selections.
QList<TestView> viewGrid(const QList<int>& sampleCounts, const QList<ChannelSelection>& selections);

/// The identification reply of an 80 MHz module with `samples` samples.
QByteArray identificationFor(int samples);

/// The transfers a module with `samples` samples sends for a capture of the
/// signal: its 20-byte header (zeros), then the signal; one transfer, or two
/// halves of 16384 bytes for 32000 samples.
QList<QByteArray> transfersOf(TestSignal signal, int samples);

/// The transfers of a capture of hand-made samples: the header, then
/// `byteAt(0)`, `byteAt(1)` … as the signal bytes; split as `transfersOf` splits them.
QList<QByteArray> transfersOf(const std::function<uint8_t(size_t)>& byteAt, int samples);
/// The same for samples of one's own: `bytes` after the header, cut or
/// padded with its last byte to the transfers' length.
QList<QByteArray> transfersOf(const std::vector<uint8_t>& bytes, int samples);
