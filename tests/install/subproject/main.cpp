// The library from a parent project's own build: draw on the headless PC and read it back.
#include <zentrel/screenlib/screenlib.h>

#include <array>
#include <cstdio>
#include <span>

int main() {
  ResetVideoState();
  ColorMsg(3, 2, 0x07, "sub");
  std::array<uint8_t, 6> cells{};
  const bool done = zentrel::checked::GetScrn(3, 2, 3, std::span<uint8_t>(cells));
  std::printf("%c%c%c\n", cells[0], cells[2], cells[4]);
  return done && cells[4] == 'b' ? 0 : 1;
}
