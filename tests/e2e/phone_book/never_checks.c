/* A port that never checks for the end of input: the DOS idiom, a clock ticking until a key
   comes, every key read and dropped. */
#include <stdio.h>
#include <zentrel/screenlib/screenlib.h>
#include <zentrel/terminal/run_in_terminal.h>

static void Run(void) {
  ResetVideoState();
  ColorMsg(1, 1, 0x07, "polling");
  for (;;) {
    uint16_t hours, minutes, seconds, hundredths;
    char text[16];
    while (!KeyPressed()) {
      GetTime(&hours, &minutes, &seconds, &hundredths);
      snprintf(text, sizeof text, "%02u:%02u:%02u", hours % 100u, minutes % 100u, seconds % 100u);
      ColorMsg(71, 1, 0x07, text);
    }
    GetKey();
  }
}

int main(void) { return ZentrelRunInTerminal("never_checks", Run); }
