#pragma once

/// The channel in whose row a middle click at height Y (trace-area user units,
/// 0 at the top to 25) places an annotation label (`Decode_Daten`): row
/// r = (Y - 1.5) / 3 rounded, limited to 0..7, is the row of channel 7 - r.
/// A click below channel 0 belongs to channel 0, one above channel 7 to channel 7.
int annotationChannel(double Y);
