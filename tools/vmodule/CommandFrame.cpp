/*
 * Assembles frames from single bytes, with m_filled as both write position and sign of an open
 * frame.
 */
#include "CommandFrame.h"

namespace vmodule {

namespace {

bool isCommandCode(uint8_t byte)
{
    switch (byte) {
    case Protocol::Identify:
    case Protocol::InputTestOpen:
    case Protocol::InputTestGround:
    case Protocol::TestPattern:
    case Protocol::Capture:
        return true;
    default:
        return false;
    }
}

}  // namespace

std::optional<CommandFrame> FrameReader::take(uint8_t byte)
{
    if (m_filled == 0 && !isCommandCode(byte))
        return std::nullopt;
    m_frame[static_cast<size_t>(m_filled++)] = byte;
    if (m_filled < static_cast<int>(m_frame.size()))
        return std::nullopt;
    // Reset before returning, so the next byte must pass the command-code check; the old contents
    // are overwritten as it fills.
    m_filled = 0;
    return m_frame;
}

}  // namespace vmodule
