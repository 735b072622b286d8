/*
 * Decodes a capture by handing its aligned samples, period and trigger position to decodeBus.
 */
#include "decode/CaptureDecoding.h"

#include "core/Capture.h"

std::vector<DecodedWord> decodeCapture(const Capture& capture, const BusOptions& options)
{
    const std::vector<uint8_t> samples = capture.alignedSamples();
    return decodeBus(DecodeCapture{samples, capture.Takt_Zeit, capture.Trigger_Pos}, options);
}
