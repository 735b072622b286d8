/*
 * Builds the signals, captures and raw transfers that tests feed to the program. signalBytes is
 * the common source: testCapture places its bytes straight into a capture, while transfersOf puts
 * them behind a header and cuts them as the module would send them. Both get the buffer sizes by
 * looking up the text of identificationFor, so they agree on the memory model. viewGrid combines
 * signals, sizes, zooms, centres and channel selections into views, each of which builds its
 * capture only when viewed() is called.
 */
#include "TestCaptures.h"

#include "core/CaptureState.h"
#include "core/Rounding.h"

#include "SyntheticSignals.h"
#include "acquisition/DemoData.h"
#include "link/ModuleMemory.h"

#include <random>

QString nameOf(TestSignal signal)
{
    switch (signal) {
    case TestSignal::RandomBytes:
        return QStringLiteral("random");
    case TestSignal::SlowCounter:
        return QStringLiteral("counter");
    case TestSignal::Toggling:
        return QStringLiteral("toggling");
    case TestSignal::DemoPattern:
        return QStringLiteral("demo");
    case TestSignal::ModuleSignals:
        return QStringLiteral("vmodule");
    }
    return {};
}

std::vector<uint8_t> signalBytes(TestSignal signal, size_t count)
{
    std::vector<uint8_t> bytes(count);
    switch (signal) {
    case TestSignal::RandomBytes: {
        // The fixed seed gives the same bytes on every run, so results can be compared.
        std::mt19937 generator(20261216);
        for (uint8_t& byte : bytes)
            byte = static_cast<uint8_t>(generator());
        break;
    }
    case TestSignal::SlowCounter:
        // Each value lasts 50 samples; the byte wraps to 0 after 12800.
        for (size_t i = 0; i < count; ++i)
            bytes[i] = static_cast<uint8_t>(i / 50);
        break;
    case TestSignal::Toggling:
        for (size_t i = 0; i < count; ++i)
            bytes[i] = i % 2 ? 0xFF : 0x00;
        break;
    case TestSignal::DemoPattern: {
        CaptureState demo;
        demo.capture.Puffer_Groesse = clampToInt16(static_cast<long long>(count) - 1);
        Make_Pattern(demo);
        bytes = demo.capture.Sample_Daten;
        // Brings the pattern to exactly the requested length, filling with zeros if it is shorter.
        bytes.resize(count);
        break;
    }
    case TestSignal::ModuleSignals:
        for (size_t i = 0; i < count; ++i)
            bytes[i] = vmodule::syntheticSample(i);
        break;
    }
    return bytes;
}

QList<int> viewZooms(const ViewedCapture& state)
{
    // Doubles the zoom until at most 64 buffer steps remain, then adds the rounded exact ratio. A
    // Puffer_Groesse of 8000 gives 1, 2, 4 up to 128, then 125, so the list is not sorted.
    QList<int> zooms{1};
    while (state.capture.Puffer_Groesse / zooms.last() > 64)
        zooms << 2 * zooms.last();
    zooms << qRound(state.capture.Puffer_Groesse / 64.0);
    return zooms;
}

ViewedCapture TestView::viewed() const
{
    ViewedCapture viewed = testCapture(signal, samples);
    viewed.view.Zoom = clampToInt16(zoom);
    viewed.view.Anzeige_Pos = clampToInt16(centre);
    return viewed;
}

QString TestView::name() const
{
    QString hidden;
    for (int k = 0; k < 8; ++k)
        if (!shown[k])
            hidden += QStringLiteral(" %1").arg(k);
    // With channels 2 and 5 hidden the text ends in "2 5 hidden"; mid(1) drops the leading blank.
    return QStringLiteral("%1 %2k zoom %3 at %4, %5")
        .arg(nameOf(signal))
        .arg(samples / 1000)
        .arg(zoom)
        .arg(centre)
        .arg(hidden.isEmpty() ? QStringLiteral("all channels") : hidden.mid(1) + QStringLiteral(" hidden"));
}

QList<TestView> viewGrid(const QList<int>& sampleCounts, const QList<ChannelSelection>& selections)
{
    QList<TestView> views;
    for (TestSignal signal : AllTestSignals)
        for (int samples : sampleCounts)
            for (int zoom : viewZooms(testCapture(signal, samples)))
                for (int centre : {0, samples / 2 - 1, samples / 3 | 1, samples - 1})
                    for (const ChannelSelection& shown : selections)
                        views << TestView{signal, samples, zoom, centre, shown};
    return views;
}

QByteArray identificationFor(int samples)
{
    // Each memory text is five characters long, so the reply has the same length for every size.
    // Counts other than the first three are reported as 32kB.
    const char* memory = samples == 4000 ? "  4kB" : samples == 8000 ? " 8kB " : samples == 16000 ? " 16kB" : " 32kB";
    return QByteArray("Quennix 80MHz Hardware V1.2") + memory + " Firm. V2.0         \r\n";
}

ViewedCapture testCapture(TestSignal signal, int samples)
{
    const ModuleMemory memory = *findModuleMemory(identificationFor(samples));
    ViewedCapture state;
    state.capture.Sample_Anzahl = memory.Sample_Anzahl;
    state.capture.Puffer_Groesse = memory.Puffer_Groesse;
    if (signal == TestSignal::DemoPattern) {
        CaptureState demo;
        demo.capture = state.capture;
        demo.Flag_32k = memory.Flag_32k;
        Make_Pattern(demo);
        state.capture = demo.capture;
        // Set after the copy back, which replaces the whole capture and would overwrite it.
        state.capture.Daten_Offset = demoDatenOffset(state.capture.Sample_Anzahl);
    } else {
        // Sample 0 lies at index 20, so the signal is made 20 bytes longer than the sample count;
        // sample s is signal byte s + 20.
        state.capture.Daten_Offset = 20;
        state.capture.Sample_Daten = signalBytes(signal, size_t(state.capture.Daten_Offset + samples));
    }
    state.view.Zoom = 1;
    state.view.Anzeige_Pos = clampToInt16(samples / 2 - 1);
    state.capture.Trigger_Pos = clampToInt16(samples / 2);
    state.view.Flag_Anzeige = true;
    state.capture.Flag_Daten = true;
    return state;
}

namespace {

constexpr int HeaderBytes = 20;

/// How many bytes follow the header in the transfers of a capture of `memory`.
size_t signalByteCount(const ModuleMemory& memory)
{
    // The header is subtracted once, because two transfers share the one at the start of the
    // first.
    return size_t((memory.Flag_32k ? 2 : 1) * memory.Transfer_Laenge - HeaderBytes);
}

}  // namespace

QList<QByteArray> transfersOf(TestSignal signal, int samples)
{
    const std::vector<uint8_t> bytes
        = signalBytes(signal, signalByteCount(*findModuleMemory(identificationFor(samples))));
    return transfersOf([&bytes](size_t n) { return bytes[n]; }, samples);
}

QList<QByteArray> transfersOf(const std::vector<uint8_t>& bytes, int samples)
{
    // Repeating the last byte holds the line levels to the end of the transfer, so the padding
    // adds no edge; an empty input gives all zeros.
    const uint8_t pad = bytes.empty() ? uint8_t(0) : bytes.back();
    return transfersOf([&bytes, pad](size_t n) { return n < bytes.size() ? bytes[n] : pad; }, samples);
}

QList<QByteArray> transfersOf(const std::function<uint8_t(size_t)>& byteAt, int samples)
{
    const ModuleMemory memory = *findModuleMemory(identificationFor(samples));
    QByteArray joined(HeaderBytes, '\0');
    for (size_t n = 0; n < signalByteCount(memory); ++n)
        joined.append(char(byteAt(n)));
    // The second transfer simply continues the joined bytes and has no header of its own.
    QList<QByteArray> result;
    for (int t = 0; t < (memory.Flag_32k ? 2 : 1); ++t)
        result << joined.mid(t * memory.Transfer_Laenge, memory.Transfer_Laenge);
    return result;
}
