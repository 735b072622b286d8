#pragma once

#include "ViewedCapture.h"

/// An aligned capture of `sampleCount` samples (no sample bytes) seen at a zoom
/// and a centre, for the view's arithmetic.
inline ViewedCapture viewCapture(int sampleCount, int puffer, int zoom, int centre)
{
    ViewedCapture state;
    state.capture.Sample_Anzahl = int16_t(sampleCount);
    state.capture.Puffer_Groesse = int16_t(puffer);
    state.view.Zoom = int16_t(zoom);
    state.view.Anzeige_Pos = int16_t(centre);
    state.capture.Flag_Daten = true;
    return state;
}
