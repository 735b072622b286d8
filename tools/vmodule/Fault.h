#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vmodule {

/// The kind of reply a fault strikes.
enum class FaultPhase {
    Identify,     ///< the identify reply
    InputTest1,   ///< the reply to input test 1 (inputs open)
    InputTest2,   ///< the reply to input test 2 (inputs grounded)
    TestPattern,  ///< the test pattern's (first) transfer
    Capture,      ///< a capture's (first) transfer
    SecondHalf,   ///< the second transfer of a 32000-sample capture
};
inline constexpr size_t FaultPhaseCount = 6;

/// How the struck reply misbehaves.
enum class FaultKind {
    Vanish,   ///< half the reply goes out, then the module is gone from the line
    Garbage,  ///< line noise of the reply's length instead of the reply
    Short,    ///< half the reply goes out, then nothing more (a capture ends there)
    Long,     ///< the reply, then bytes nobody asked for
    Late,     ///< half a transfer goes out and the rest waits; "*" aborts it, yet a
              ///< piece of the rest was already on its way and still arrives
    Cross,    ///< a "*" sent while the first half of a 32000-sample capture is on
              ///< its way crosses that half's end: the module takes it for the
              ///< request of the second half
};

/// --fault KIND:PHASE[:N]: the Nth reply of the phase (counting from 1)
/// misbehaves; N = 0 strikes every one.
struct Fault {
    FaultKind kind;
    FaultPhase phase;
    int occurrence = 1;
};

/// The fault the text names, or nothing. KIND is vanish, garbage, short, long,
/// late or cross; PHASE identify, input1, input2, pattern, capture or
/// second-half. "late" strikes transfers only, "cross" the second half only.
std::optional<Fault> parseFault(const std::string& text);

/// --vanish-at N[:MS]: capture number `capture` (1 the first since the
/// start) is struck as by a vanish fault; after `reappearAfter` a new
/// terminal takes the link's name and the module answers again, idle.
struct VanishAt {
    uint64_t capture = 1;
    std::optional<std::chrono::milliseconds> reappearAfter;  ///< nothing: gone for good
};

/// The vanishing the text names, or nothing.
std::optional<VanishAt> parseVanishAt(std::string_view text);

/// Bytes of a late transfer that still arrive after "*".
inline constexpr size_t LateBytesAfterStop = 64;
/// Bytes a long reply adds.
inline constexpr size_t LongReplyExtra = 16;

/// A fixed pseudo-random byte stream of `count` bytes: bytes of every value,
/// never the module's name, never an input test's code first.
std::vector<uint8_t> lineNoise(size_t count);

}  // namespace vmodule
