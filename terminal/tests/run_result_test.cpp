// ZentrelRunInTerminal's results, each run in a child process whose controlling terminal is a
// pseudo-terminal: a program that returns, and one whose terminal hangs up under it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zentrel/screenlib/screenlib.h>
#include <zentrel/terminal/run_in_terminal.h>

#include <string>

namespace {

// Reads keys to the end of input, then draws and reads again: both must be harmless.
void ReadToTheEnd() {
  while (GetKey() != ZENTREL_KEY_END_OF_INPUT) {
  }
  FillRowCell(1, 1, 2000, 0x4107);
  ColorMsg(1, 25, 0x1E, "after the end");
  if (GetKey() == ZENTREL_KEY_END_OF_INPUT && ZentrelInputEnded()) return;
  _exit(99);
}

void ReadOneKey() { GetKey(); }

enum class Ending { kTypeAKey, kHangUp };

// The child's exit status, or -1 when it did not exit normally.
int RunInPty(void (*program)(void), Ending ending) {
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  int master = -1, slave = -1;
  if (openpty(&master, &slave, nullptr, nullptr, &size) != 0) return -1;
  const pid_t child = fork();
  if (child == 0) {
    close(master);
    setsid();
    ioctl(slave, TIOCSCTTY, 0);  // kept open: until the session starts, the master sees no hang-up
    setenv("TERM", "xterm", 1);
    _exit(ZentrelRunInTerminal("run_result_test", program));
  }
  close(slave);
  // The first bytes of the screen show the session has started.
  pollfd ready{master, POLLIN, 0};
  char chunk[4096];
  if (poll(&ready, 1, 10'000) == 1) static_cast<void>(read(master, chunk, sizeof chunk));
  if (ending == Ending::kHangUp) {
    close(master);
    master = -1;
  } else {
    static_cast<void>(write(master, "q", 1));
  }
  int status = 0;
  for (;;) {
    if (waitpid(child, &status, master < 0 ? 0 : WNOHANG) == child) break;
    if (poll(&ready, 1, 50) == 1 && read(master, chunk, sizeof chunk) <= 0) break;
  }
  if (master >= 0) {
    waitpid(child, &status, 0);
    close(master);
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ZentrelRunInTerminal, ReturnsWhatEndedTheRun) {
  EXPECT_EQ(RunInPty(ReadOneKey, Ending::kTypeAKey), ZENTREL_RUN_RETURNED);
  EXPECT_EQ(RunInPty(ReadToTheEnd, Ending::kHangUp), ZENTREL_RUN_HUNG_UP);
}

}  // namespace
