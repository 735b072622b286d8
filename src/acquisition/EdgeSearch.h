#pragma once

#include "core/Capture.h"

/// Aligns a freshly received capture on its trigger event and returns the new
/// trigger position (a sample index).
///
/// Searches from Offset samples before Start_Pos to 2 × Offset samples after it:
/// with Typ 0 for the first sample meeting the trigger condition of the frame
/// (sample OR mask equals pattern), with Typ 1, or whenever the don't-care mask
/// is 255, for the first change of any channel. Then sets Daten_Offset so that
/// the found sample is shown at the nominal trigger position of the pretrigger
/// code (pretriggerCode) and sets Flag_Daten.
int16_t Find_Edge(Capture& capture, int16_t Start_Pos, uint8_t Offset, uint8_t Typ);
