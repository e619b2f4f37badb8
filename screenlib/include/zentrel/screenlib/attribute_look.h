// How an attribute byte looks on the PC's displays: the colour adapter's 16 colours (in the PC's
// order: blue 1, green 2, red 4, intensity 8) with bit 7 blinking, or the monochrome display's
// effects. Shared by every front end and snapshot, so all of them show a cell alike. C++17 and
// later; C programs see the looks through the snapshot routines.
#pragma once

#ifdef __cplusplus

#include <array>
#include <cstdint>

namespace zentrel {

struct CellLook {
  bool coloured = true;    // colours below apply; false: the monochrome effects alone
  uint8_t foreground = 7;  // PC colour number 0..15
  uint8_t background = 0;  // PC colour number 0..15 (above 7 only for the border)
  bool bold = false;       // monochrome intensity
  bool underline = false;
  bool reverse = false;
  bool blink = false;
  bool invisible = false;  // draw a blank whatever the character

  constexpr bool operator==(const CellLook& other) const {
    return coloured == other.coloured && foreground == other.foreground &&
           background == other.background && bold == other.bold && underline == other.underline &&
           reverse == other.reverse && blink == other.blink && invisible == other.invisible;
  }
  constexpr bool operator!=(const CellLook& other) const { return !(*this == other); }
};

// The look of a cell with `attribute`. On the colour adapter the low nibble is the foreground,
// bits 4 to 6 the background and bit 7 blinks. On the monochrome display 00h, 08h, 80h and 88h
// hide the character, x0h on 7 reverses, x1h on black underlines, bit 3 is bold and bit 7 blinks.
constexpr CellLook LookOf(bool monochrome, uint8_t attribute) {
  CellLook look;
  look.blink = (attribute & 0x80) != 0;
  if (!monochrome) {
    look.foreground = attribute & 0x0F;
    look.background = (attribute >> 4) & 0x07;
    return look;
  }
  look.coloured = false;
  const int colours = attribute & 0x77;  // without intensity and blink
  if (colours == 0x00) {
    look.blink = false;
    look.invisible = true;
  } else if (colours == 0x70) {
    look.reverse = true;
  } else {
    look.bold = (attribute & 0x08) != 0;
    look.underline = colours == 0x01;
  }
  return look;
}

// The ANSI colour number (0..15: black, red, green, yellow, blue, magenta, cyan, white, then the
// bright ones) of a PC colour: PC colour bits are blue 1, green 2, red 4; ANSI's are red 1,
// green 2, blue 4. Intensity is the bright half in both.
constexpr uint8_t AnsiColourOf(uint8_t pc_colour) {
  constexpr std::array<uint8_t, 8> kPcToAnsi = {0, 4, 2, 6, 1, 5, 3, 7};
  return static_cast<uint8_t>(kPcToAnsi[pc_colour & 7] | (pc_colour & 8));
}

// The colour adapter's picture of a PC colour as 0xRRGGBB: two thirds of full strength for a
// primary, a third more with intensity, and colour 6 brown rather than dark yellow.
constexpr uint32_t RgbOf(uint8_t pc_colour) {
  constexpr std::array<uint32_t, 16> kRgb = {
      0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
      0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
  };
  return kRgb[pc_colour & 15];
}

}  // namespace zentrel

#endif
