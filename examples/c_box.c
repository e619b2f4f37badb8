/* A framed box from C, shown in the terminal until a key is pressed; links through pkg-config:
     cc c_box.c $(pkg-config --cflags --libs zentrel) -o c_box */
#include <zentrel/screenlib/screenlib.h>
#include <zentrel/terminal/run_in_terminal.h>

static void ShowBox(void) {
  ResetVideoState();
  ClrWin(1, 1, 80, 25, 0x07);
  SetWin(25, 10, 55, 14);
  FrameWin(0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3, 0x1F);
  ColorMsg(31, 12, 0x1E, "Hello from C");
  GetKey();
}

int main(void) { return ZentrelRunInTerminal("c_box", ShowBox); }
