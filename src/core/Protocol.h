#pragma once

// The serial protocol of the module, as the program and the virtual module both
// speak it. Plain C++ without Qt, so tools/vmodule shares it.

#include <array>
#include <cstddef>
#include <cstdint>

namespace Protocol {

/// Byte 0 of the seven-byte command frame.
enum Command : uint8_t {
    Identify = 0,
    InputTestOpen = 1,    ///< "all inputs open": the inputs should read high
    InputTestGround = 2,  ///< "all inputs GND": the inputs should read low
    TestPattern = 10,
    Capture = 11,
};

/// Code, trigger pattern, don't-care mask, sample-time code, pretrigger code, 0, 0.
inline constexpr std::size_t FrameLength = 7;

/// Sent ResetByteCount times before the identify frame, so that a frame the
/// module has half received comes to its end.
inline constexpr uint8_t ResetByte = 240;
inline constexpr int ResetByteCount = 9;

/// "*": stops a capture, and asks for the second half of a 32000-sample capture.
inline constexpr uint8_t StopByte = '*';

/// Every identification reply of the module contains this text.
inline constexpr char ModuleName[] = "Quennix ";

/// Bytes the program waits for before it reads an identification reply; fewer
/// while debugging, so that a shortened reply is shown as well.
inline constexpr int IdentifyReplyLength = 54;
inline constexpr int IdentifyReplyLengthDebug = 30;
/// The input-test reply: "T", the state of the eight inputs, a check byte.
inline constexpr int InputTestReplyLength = 3;

/// Bytes of one half of a 32000-sample capture that are used.
inline constexpr std::size_t HalfTransferLength = 16384;
/// Length of the sample buffer once both halves of a 32000-sample capture are joined.
inline constexpr std::size_t TwoHalvesLength = 2 * HalfTransferLength;

/// One row of the module's memory sizes.
struct MemoryRow {
    const char* replyText;   ///< how the identification names it (searched in this order)
    int16_t sampleCount;     ///< samples in one capture
    int16_t bufferSize;      ///< serial input buffer in bytes; highest index of a cleared buffer
    int32_t transferLength;  ///< bytes in one transfer (one half for 32k)
    bool twoHalves;          ///< a capture arrives in two transfers, the second asked for with StopByte
};

/// Searched in this order, so "  8kB" matches " 8kB", while " 4kB" with a
/// single blank matches no row.
inline constexpr std::array<MemoryRow, 4> MemoryRows{{
    {"  4kB", 4000, 4200, 4096, false},
    {" 8kB", 8000, 8400, 8192, false},
    {" 16kB", 16000, 16600, 16384, false},
    {" 32kB", 32000, 16600, HalfTransferLength, true},
}};

/// The row taken when a reply names no known memory.
inline constexpr MemoryRow UnknownMemoryRow = MemoryRows[1];

}  // namespace Protocol
