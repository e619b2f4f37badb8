// For the browser tests: a line editor that takes no key, so that every key sounds its error
// tone, of another pitch and length than scrtest's (divisor 3000, length 5000).
#include <zentrel/screenlib/screenlib.h>
#include <zentrel/terminal/terminal.h>
#include <zentrel/testing/refused_keys.h>

namespace {

void RefuseKeys() {
  ResetVideoState();
  ClrWin(1, 1, 80, 25, 0x07);
  zentrel::testing::EditRefusingEveryKey(3000, 5000);
}

}  // namespace

int main() {
  return zentrel::terminal::RunInTerminal("refused_keys",
                                          [](zentrel::vpc::VirtualPc&) { RefuseKeys(); });
}
