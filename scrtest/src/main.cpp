// scrtest in the user's terminal. The DOS clock follows the virtual PC's own time by default, so
// the timing items report what the PC they were written for would show; --host-clock times them
// by the host's wall clock instead. The PC keeps its own pace unless --fast lets it run as fast
// as the host.
#include <zentrel/terminal/terminal.h>

#include <csignal>
#include <cstdio>
#include <cstring>

#include "scrtest.h"

int main(int argc, char** argv) {
  bool host_clock = false;
  zentrel::terminal::TerminalOptions options;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--host-clock") == 0) {
      host_clock = true;
    } else if (std::strcmp(argv[i], "--fast") == 0) {
      options.fast = true;
    } else {
      std::fprintf(stderr, "usage: scrtest [--host-clock] [--fast]\n");
      return 2;
    }
  }
  const int status = zentrel::terminal::RunInTerminal(
      "scrtest",
      [host_clock](zentrel::vpc::VirtualPc& pc) {
        if (!host_clock) pc.FollowModelledClock(zentrel::vpc::HostTimeOfDay());
        scrtest::RunScrtest(pc);
      },
      options);
  // A signal ended the run: scrtest has nothing to save, and ends by it as the shell expects.
  if (status > 128) {
    std::signal(status - 128, SIG_DFL);
    std::raise(status - 128);
  }
  return status;
}
