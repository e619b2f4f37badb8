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

// How a terminal is told its colours: ANSI's 8 (intensity as bold) or 16, which show in the
// terminal's own theme; the 256-colour palette, whose cube and greys are the same everywhere; or
// direct colour, any RGB value.
enum class ColourDepth { kEight, kSixteen, k256, kDirect };

// The depth of a terminal with `terminal_colours` (terminfo's colors, 8 or more) that does or
// does not take direct colour.
ColourDepth DepthOf(int terminal_colours, bool direct);

// The colour number that shows `pc_colour` (0..15) at `depth`: its ANSI number (the intensity
// dropped at kEight), the 256-colour entry nearest the adapter's RGB value among the cube and the
// greys (16 to 255; 0 to 15 are the theme's), or the adapter's RGB value itself as 0xRRGGBB.
uint32_t TerminalColourOf(uint8_t pc_colour, ColourDepth depth);

}  // namespace zentrel::terminal::detail
