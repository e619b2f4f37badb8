/*
 * Translates PC attributes and colours into what a terminal can show. LookOf and BorderLook give a
 * cell's look in PC colours; DepthOf picks how colours are sent, and TerminalColourOf turns a PC
 * colour into a number for that depth. The 256-colour answers come from a table built at compile
 * time, so a lookup costs one index.
 */
#include "cell_look.h"

#include <array>

namespace zentrel::terminal::detail {
namespace {

bool IsMonochrome(zentrel::vpc::AdapterKind adapter) {
  return adapter == zentrel::vpc::AdapterKind::kMonochrome;
}

// The levels of the 256-colour palette's 6 x 6 x 6 cube (entries 16 to 231) and its 24 greys
// (232 to 255), as xterm defines them and other terminals follow.
constexpr int kCubeLevels[6] = {0x00, 0x5F, 0x87, 0xAF, 0xD7, 0xFF};

// Pre: 16 <= entry <= 255. Entry 196 is cube index 180, whose digits in base 6 are 5, 0, 0, hence
// 0xFF0000; entry 232 is the grey 0x080808.
constexpr uint32_t RgbOf256(int entry) {
  if (entry >= 232) {
    const uint32_t grey = 8 + 10 * static_cast<uint32_t>(entry - 232);
    return grey << 16 | grey << 8 | grey;
  }
  const int cube = entry - 16;
  return static_cast<uint32_t>(kCubeLevels[cube / 36] << 16 | kCubeLevels[cube / 6 % 6] << 8 |
                               kCubeLevels[cube % 6]);
}

constexpr int DistanceOf(uint32_t a, uint32_t b) {
  int sum = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const int d = static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF);
    sum += d * d;
  }
  return sum;
}

// The strict < keeps the lowest entry on a tie. For 0xAAAAAA the cube's 0xAFAFAF is 75 away, but
// grey 248 (0xA8A8A8) only 12, so 248 wins.
constexpr uint8_t Nearest256(uint32_t rgb) {
  int best = 16;
  for (int entry = 17; entry < 256; ++entry) {
    if (DistanceOf(RgbOf256(entry), rgb) < DistanceOf(RgbOf256(best), rgb)) best = entry;
  }
  return static_cast<uint8_t>(best);
}

// The palette entries nearest the adapter's colours, found once, by the compiler.
constexpr std::array<uint8_t, 16> kNearest256 = [] {
  std::array<uint8_t, 16> nearest{};
  for (uint8_t colour = 0; colour < 16; ++colour)
    nearest[colour] = Nearest256(zentrel::RgbOf(colour));
  return nearest;
}();

}  // namespace

CellLook LookOf(zentrel::vpc::AdapterKind adapter, uint8_t attribute) {
  return zentrel::LookOf(IsMonochrome(adapter), attribute);
}

CellLook BorderLook(zentrel::vpc::AdapterKind adapter, uint8_t border_colour) {
  if (IsMonochrome(adapter)) return LookOf(adapter, 0x07);
  CellLook look;
  look.foreground = 7;
  look.background = border_colour & 0x0F;
  return look;
}

ColourDepth DepthOf(int terminal_colours, bool direct) {
  if (direct) return ColourDepth::kDirect;
  // Counts between the steps round down: 88 colours give kSixteen.
  if (terminal_colours >= 256) return ColourDepth::k256;
  return terminal_colours >= 16 ? ColourDepth::kSixteen : ColourDepth::kEight;
}

uint32_t TerminalColourOf(uint8_t pc_colour, ColourDepth depth) {
  switch (depth) {
    case ColourDepth::kEight:
      // The mask drops the intensity bit, so 12 and 4 give the same number here.
      return zentrel::AnsiColourOf(pc_colour & 7);
    case ColourDepth::kSixteen:
      return zentrel::AnsiColourOf(pc_colour);
    case ColourDepth::k256:
      return kNearest256[pc_colour & 15];
    case ColourDepth::kDirect:
      break;
  }
  return zentrel::RgbOf(pc_colour);
}

}  // namespace zentrel::terminal::detail
