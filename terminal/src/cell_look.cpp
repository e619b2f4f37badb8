#include "cell_look.h"

namespace zentrel::terminal::detail {
namespace {

bool IsMonochrome(zentrel::vpc::AdapterKind adapter) {
  return adapter == zentrel::vpc::AdapterKind::kMonochrome;
}

short AnsiOf(uint8_t pc_colour, bool bright_available) {
  return zentrel::AnsiColourOf(bright_available ? pc_colour : static_cast<uint8_t>(pc_colour & 7));
}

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

TerminalColours TerminalColoursOf(const CellLook& look, int terminal_colours) {
  const bool bright = terminal_colours >= 16;
  return {AnsiOf(look.foreground, bright), AnsiOf(look.background, bright),
          !bright && (look.foreground & 8) != 0};
}

}  // namespace zentrel::terminal::detail
