#include "cell_look.h"

#include <array>

namespace zentrel::terminal::detail {
namespace {

// PC colour bits are blue 1, green 2, red 4; ANSI's are red 1, green 2, blue 4.
constexpr std::array<short, 8> kPcToAnsi = {0, 4, 2, 6, 1, 5, 3, 7};

short AnsiOf(uint8_t pc_colour, bool bright_available) {
  const short base = kPcToAnsi[pc_colour & 7];
  return (pc_colour & 8) != 0 && bright_available ? static_cast<short>(base + 8) : base;
}

CellLook MonochromeLook(uint8_t attribute) {
  CellLook look;
  look.coloured = false;
  const uint8_t colours = attribute & 0x77;  // without intensity and blink
  if (colours == 0x00) {
    look.invisible = true;
    return look;
  }
  look.blink = (attribute & 0x80) != 0;
  if (colours == 0x70) {
    look.reverse = true;
    return look;
  }
  look.bold = (attribute & 0x08) != 0;
  look.underline = colours == 0x01;
  return look;
}

}  // namespace

CellLook LookOf(zentrel::vpc::AdapterKind adapter, uint8_t attribute) {
  if (adapter == zentrel::vpc::AdapterKind::kMonochrome) return MonochromeLook(attribute);
  CellLook look;
  look.foreground = attribute & 0x0F;
  look.background = (attribute >> 4) & 0x07;
  look.blink = (attribute & 0x80) != 0;
  return look;
}

CellLook BorderLook(zentrel::vpc::AdapterKind adapter, uint8_t border_colour) {
  if (adapter == zentrel::vpc::AdapterKind::kMonochrome) return MonochromeLook(0x07);
  CellLook look;
  look.foreground = 7;
  look.background = border_colour & 0x0F;
  return look;
}

TerminalColours TerminalColoursOf(const CellLook& look, int terminal_colours) {
  const bool bright = terminal_colours >= 16;
  return {AnsiOf(look.foreground, bright), AnsiOf(look.background, bright),
          !bright && (look.foreground & 8) != 0};
}

}  // namespace zentrel::terminal::detail
