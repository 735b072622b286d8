#pragma once

#include <cstdint>

/// Bit `channel` (0 … 7) of each of the eight bytes in `bytes` (byte k the
/// k-th lowest, one sample each), gathered into the low byte: bit k from byte k.
inline uint64_t channelBitsOf(uint64_t bytes, int channel)
{
    // Each byte's bit moved to its lowest place; the multiplication gathers
    // the eight into the top byte, byte k at bit 56 + k, and the products
    // never overlap, so nothing carries.
    return ((bytes >> channel) & 0x0101010101010101u) * 0x0102040810204080u >> 56;
}
