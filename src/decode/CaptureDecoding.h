#pragma once

#include "decode/BusDecoding.h"

#include <vector>

struct Capture;

/// Every word in `capture` (its samples 0 … Sample_Anzahl − 1 as the view
/// shows them, its sample period and trigger) by the decoder of `options`.
std::vector<DecodedWord> decodeCapture(const Capture& capture, const BusOptions& options);
