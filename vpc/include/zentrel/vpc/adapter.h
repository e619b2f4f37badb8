// The display adapters of the virtual PC and their video modes.
#pragma once

#include <cstdint>
#include <optional>

namespace zentrel::vpc {

enum class AdapterKind {
  kColour,      // modes 0 to 6, memory at B800h, CRT status port 3DAh, snow without retrace sync
  kMonochrome,  // mode 7, one page at B000h
};

struct VideoModeInfo {
  uint8_t mode;
  uint8_t columns;      // characters per row
  bool text;            // false: a graphics mode (console text kept in a character grid)
  uint16_t page_bytes;  // size of one display page
  uint8_t pages;        // display pages the mode offers
};

inline constexpr uint8_t kRows = 25;
inline constexpr uint8_t kMaxPages = 8;

// Offsets of the adapters' memory inside the 64 KiB from B000:0000, and its size.
inline constexpr uint32_t kMonochromeMemoryOffset = 0x0000;  // B000:0000
inline constexpr uint32_t kColourMemoryOffset = 0x8000;      // B800:0000
inline constexpr uint32_t kMonochromeMemoryBytes = 0x1000;
inline constexpr uint32_t kColourMemoryBytes = 0x4000;

// The mode table of an adapter; nothing for a mode the adapter lacks.
std::optional<VideoModeInfo> FindVideoMode(AdapterKind adapter, uint8_t mode);

// The mode an adapter comes up in: 3 on colour, 7 on monochrome.
uint8_t StartupMode(AdapterKind adapter);

// The standard cursor shape of an adapter: scan lines 6 to 7 on colour, 12 to 13 on monochrome.
uint16_t StandardCursorShape(AdapterKind adapter);

uint32_t AdapterMemoryOffset(AdapterKind adapter);
uint32_t AdapterMemoryBytes(AdapterKind adapter);

// The display's refresh, in CPU cycles a frame: the colour adapter's 262 lines of 304 cycles
// (59.9 frames a second, crt_beam.h), the monochrome display's 50 frames a second.
uint64_t FrameCycles(AdapterKind adapter);

}  // namespace zentrel::vpc
