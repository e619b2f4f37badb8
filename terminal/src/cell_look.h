// How an attribute byte looks: the adapter's colours or the monochrome display's effects, and the
// terminal colour numbers that show them.
#pragma once

#include <zentrel/vpc/adapter.h>

#include <cstdint>

namespace zentrel::terminal::detail {

struct CellLook {
  bool coloured = true;    // colours below apply; false: the monochrome effects alone
  uint8_t foreground = 7;  // PC colour number 0..15 (the PC's order: blue 1, green 2, red 4)
  uint8_t background = 0;  // PC colour number 0..15 (above 7 only for the border)
  bool bold = false;       // monochrome intensity
  bool underline = false;
  bool reverse = false;
  bool blink = false;
  bool invisible = false;  // draw a blank whatever the character
  friend bool operator==(const CellLook&, const CellLook&) = default;
};

// The look of a cell with `attribute` on `adapter`: bit 7 blinks; on the monochrome adapter
// x1h on black underlines, 70h reverses, 00h/08h/80h/88h hide the character, bit 3 is bold.
CellLook LookOf(zentrel::vpc::AdapterKind adapter, uint8_t attribute);

// The look of the area around the page: the border colour on the colour adapter, black otherwise.
CellLook BorderLook(zentrel::vpc::AdapterKind adapter, uint8_t border_colour);

// Terminal colour numbers (ANSI order) for a coloured look. With fewer than 16 terminal colours
// the intensity bit of the foreground becomes bold and that of the background is dropped.
struct TerminalColours {
  short foreground;
  short background;
  bool bold;
  friend bool operator==(const TerminalColours&, const TerminalColours&) = default;
};
TerminalColours TerminalColoursOf(const CellLook& look, int terminal_colours);

}  // namespace zentrel::terminal::detail
