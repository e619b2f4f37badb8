// scrtest's main routine: start, then the menu loop until Quit.
#include "scrtest.h"

#include <zentrel/screenlib/cursor_window.h>
#include <zentrel/screenlib/pc_services.h>
#include <zentrel/screenlib/video_state.h>

#include "common.h"
#include "menu.h"

namespace scrtest {

void RunScrtest(zentrel::vpc::VirtualPc& pc) {
  zentrel::UsePcServices(pc);
  ResetVideoState();
  ClearScreen();
  GotoxyAbs(1, 1);
  int quit = 0;
  do {
    const int16_t selection = ShowMenu();
    if (selection == kQuitItem) {
      ++quit;
    } else {
      ItemScreen(selection)();
    }
  } while (quit == 0);
  // Nothing is restored: the last menu, the reply and the console's cursor stay on the screen.
}

}  // namespace scrtest
