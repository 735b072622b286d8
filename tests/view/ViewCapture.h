#pragma once

#include "core/CaptureState.h"

/// An aligned capture of `sampleCount` samples (no sample bytes) seen at a zoom
/// and a centre, for the view's arithmetic.
inline CaptureState viewCapture(int sampleCount, int puffer, int zoom, int centre)
{
    CaptureState state;
    state.Sample_Anzahl = int16_t(sampleCount);
    state.Puffer_Groesse = int16_t(puffer);
    state.Zoom = int16_t(zoom);
    state.Anzeige_Pos = int16_t(centre);
    state.Flag_Daten = true;
    return state;
}
