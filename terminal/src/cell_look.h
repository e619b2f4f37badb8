// How an attribute byte looks: the adapter's colours or the monochrome display's effects, and the
// terminal colour numbers that show them.
#pragma once

#include <zentrel/screenlib/attribute_look.h>
#include <zentrel/vpc/adapter.h>

#include <cstdint>

namespace zentrel::terminal::detail {

using zentrel::CellLook;

// The look of a cell with `attribute` on `adapter`, as zentrel::LookOf shows it.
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
