#pragma once

#include <cstdint>

/// The colours the view draws with, as 0xRRGGBB.
enum class ViewColour : uint32_t {
    Black = 0x000000,   ///< erases a marker line
    Yellow = 0xFFFF00,  ///< high levels, rising edges, the visible window on the overview strip
    White = 0xFFFFFF,   ///< low levels, falling edges
    Red = 0xFF0000,     ///< the trigger
    Green = 0x00FF00,   ///< marker 1
    Cyan = 0x00FFFF,    ///< marker 2
};
