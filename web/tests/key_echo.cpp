// For the browser tests: shows each key the page gives the PC, numbered, on the top row, as its
// BIOS pair and as the key code GetKey makes of it ("3: 1E61 0E5").
#include <zentrel/screenlib/screenlib.h>
#include <zentrel/terminal/terminal.h>

#include <cstdio>

namespace {

void Echo(zentrel::vpc::VirtualPc& pc) {
  ResetVideoState();
  ClrWin(1, 1, 80, 25, 0x07);
  for (unsigned n = 1;; ++n) {
    const zentrel::KeyPair pair = pc.WaitForKey();
    pc.StoreKey(pair);
    const uint16_t code = GetKey();
    char text[40];
    std::snprintf(text, sizeof text, "%u: %02X%02X %03X     ", n, pair.scan, pair.character,
                  static_cast<unsigned>(code));
    ColorMsg(1, 1, 0x07, text);
  }
}

}  // namespace

int main() { return zentrel::terminal::RunInTerminal("key_echo", Echo); }
