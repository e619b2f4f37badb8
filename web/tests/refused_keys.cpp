// For the browser tests: a line editor that takes no key, so that every key sounds its error
// tone, of another pitch and length than scrtest's (divisor 3000, length 5000). F10 ends it.
#include <zentrel/screenlib/screenlib.h>
#include <zentrel/terminal/terminal.h>

#include <cstdint>

namespace {

void RefuseKeys() {
  ResetVideoState();
  ClrWin(1, 1, 80, 25, 0x07);
  const uint8_t accepted[32] = {};
  uint8_t exit_keys[32] = {};
  exit_keys[ZENTREL_KEY_F10 / 8] = static_cast<uint8_t>(0x80 >> (ZENTREL_KEY_F10 % 8));
  char text[8] = "";
  uint16_t position = 1;
  uint16_t key = 0;
  EditSt(1, 1, 5, 5, 0, ' ', 0, 3000, 5000, accepted, exit_keys, &position, &key, text);
}

}  // namespace

int main() {
  return zentrel::terminal::RunInTerminal("refused_keys",
                                          [](zentrel::vpc::VirtualPc&) { RefuseKeys(); });
}
