#pragma once

#include "core/Protocol.h"

#include <array>
#include <cstdint>
#include <optional>

namespace vmodule {

/// Code, trigger pattern, don't-care mask, sample-time code, pretrigger code, 0, 0.
using CommandFrame = std::array<uint8_t, Protocol::FrameLength>;

/// Reads the program's bytes into command frames the way the module does:
/// outside a frame a byte that is no command code (the reset byte 240, "*",
/// anything else) is passed over; a command code begins a frame, and the six
/// bytes after it are data whatever their value (a trigger pattern may be 240
/// or 42).
class FrameReader {
public:
    /// Takes one byte; returns the frame it completes.
    std::optional<CommandFrame> take(uint8_t byte);

    /// True while a frame has begun and is not complete yet.
    bool insideFrame() const { return m_filled > 0; }

private:
    CommandFrame m_frame{};
    int m_filled = 0;
};

}  // namespace vmodule
