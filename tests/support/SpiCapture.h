#pragma once

#include "ViewedCapture.h"

#include <QString>

/// Channels of the SPI lines in the test captures.
constexpr int sckChannel = 2;
constexpr int mosiChannel = 1;
constexpr int misoChannel = 0;

/// The levels of the three SPI lines, one character "0" or "1" per sample.
struct SpiLines {
    QString sck;
    QString mosi;
    QString miso;
};

/// One byte in mode 0: each bit is a clock period of two low and two high
/// samples, followed by two low samples. MISO holds bit k for its whole period;
/// MOSI holds bit k from the rise of period k to the end of the next low phase,
/// so it is read right after the fall. `misoBits` and `mosiBits` have 8 digits.
inline SpiLines spiByte(const QString& misoBits, const QString& mosiBits)
{
    SpiLines lines;
    for (int s = 0; s < 34; ++s) {
        const int period = s / 4;
        lines.sck += (s < 32 && s % 4 >= 2) ? QLatin1Char('1') : QLatin1Char('0');
        lines.miso += s < 32 ? misoBits[period] : QLatin1Char('0');
        lines.mosi += s < 2 ? QLatin1Char('0') : mosiBits[(s - 2) / 4];
    }
    return lines;
}

/// A capture of `lines` whose sample 0 lies at buffer index 2. The bytes
/// before it and the `clockAfter` bytes after the last sample toggle every
/// line, so a decoder that reads outside the capture finds clock edges there.
inline ViewedCapture spiCapture(const SpiLines& lines, int clockAfter = 16)
{
    ViewedCapture state;
    state.capture.Daten_Offset = 2;
    state.capture.Sample_Anzahl = static_cast<int16_t>(lines.sck.size());
    state.capture.Sample_Daten = {0xFF, 0x00};
    for (int s = 0; s < lines.sck.size(); ++s) {
        uint8_t sample = 0;
        if (lines.sck[s] == QLatin1Char('1'))
            sample |= 1 << sckChannel;
        if (lines.mosi[s] == QLatin1Char('1'))
            sample |= 1 << mosiChannel;
        if (lines.miso[s] == QLatin1Char('1'))
            sample |= 1 << misoChannel;
        state.capture.Sample_Daten.push_back(sample);
    }
    for (int i = 0; i < clockAfter; ++i)
        state.capture.Sample_Daten.push_back(i % 2 == 0 ? 0x00 : 0xFF);
    return state;
}
