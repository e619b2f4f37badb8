// A framed box with a greeting, shown in the terminal until a key is pressed.
#include <zentrel/screenlib/screenlib.h>
#include <zentrel/terminal/terminal.h>

namespace {

void ShowBox(zentrel::vpc::VirtualPc&) {
  ResetVideoState();
  ClrWin(1, 1, 80, 25, 0x07);
  SetWin(20, 9, 60, 15);
  ClrWin(20, 9, 60, 15, 0x1F);
  FrameWin(0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA, 0x1F);
  ColorMsg(30, 11, 0x1E, "Hello from Zentrel");
  ColorMsg(27, 13, 0x1F, "Press any key to leave...");
  GotoxyAbs(1, 25);
  GetKey();
}

}  // namespace

int main() { return zentrel::terminal::RunInTerminal("hello_box", ShowBox); }
