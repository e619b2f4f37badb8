/* The DOS idiom that never checks for the end of input, headless with no key queued: a clock
   ticks until a key comes, and the key is read and dropped. */
#include <zentrel/screenlib/screenlib.h>

int main(void) {
  ResetVideoState();
  for (;;) {
    while (!KeyPressed()) ColorMsg(1, 1, 0x07, "tick");
    GetKey();
  }
}
