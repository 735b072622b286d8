#pragma once

#include <cstdint>

struct Capture;
struct CaptureState;

/// Makes Sample_Daten Puffer_Groesse + 1 zero bytes (indices 0 to
/// Puffer_Groesse); before any identification that is a single byte.
void Clear_Daten(Capture& capture);

/// The demo capture's data: a down-counter from 255 that advances every 16
/// bytes (255 in bytes 0..15, 254 in 16..31, ..., 0 followed by 255 again), so
/// channel n changes every 16 * 2^n samples. Only whole blocks of 16 are
/// written, and only while the block starts at most 17 bytes before the last
/// index; the bytes after the last block stay 0. Sets Flag_Daten.
///
/// The buffer is the cleared buffer, except for a 32000-sample module: there it
/// has the 32768 bytes of a received two-half capture, so that every sample the
/// view shows from the demo offset on lies inside it and carries the counter.
void Make_Pattern(CaptureState& state);

/// Daten_Offset of a demo capture: Sample_Anzahl / 200, rounded (20, 40, 80 or
/// 160 for the four module sizes).
int16_t demoDatenOffset(int16_t sampleAnzahl);
