// The byte and word arithmetic of the routines, as the PC does it: 8-bit and 16-bit, wrapping.
#pragma once

#include <cstdint>

namespace zentrel::detail {

inline uint8_t LowByte(uint16_t word) { return static_cast<uint8_t>(word); }
inline uint8_t HighByte(uint16_t word) { return static_cast<uint8_t>(word >> 8); }

// A 1-based coordinate made 0-based in 8 bits: 0 becomes FFh.
inline uint8_t Decremented(uint16_t coordinate) { return static_cast<uint8_t>(coordinate - 1); }

// A 16-bit sum that wraps, as offsets and counts do.
inline uint16_t Add(uint16_t a, int b) { return static_cast<uint16_t>(a + b); }

}  // namespace zentrel::detail
