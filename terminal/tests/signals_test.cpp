// The signal watch's rules for the end of a run, each in a child process of its own: signals
// that come while the terminal is restored wait until it is complete, and then one more Ctrl-C,
// SIGTERM or SIGQUIT ends the process, where a hang-up never does.
#include "signals.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zentrel::terminal::detail {
namespace {

// How the child ended: its exit status, or 1000 + the signal; and whether the restore finished.
struct Ended {
  int status;
  bool restored;
};

// A run that has taken `first` as its ending signal and gets `second` during the restore.
Ended EndWith(int first, int second) {
  int done[2];
  if (pipe(done) != 0) return {-1, false};
  const pid_t child = fork();
  if (child == 0) {
    close(done[0]);
    SignalWatch watch;
    raise(first);
    if (EndingSignalOf(watch.Take()) != first) _exit(90);
    watch.BeginEnding();
    {
      const SignalWatch::HoldDuringRestore hold;
      raise(second);
      usleep(50'000);
      static_cast<void>(write(done[1], "r", 1));  // the restore is complete
    }
    _exit(0);
  }
  close(done[1]);
  int status = 0;
  waitpid(child, &status, 0);
  char byte = 0;
  const bool restored = read(done[0], &byte, 1) == 1;
  close(done[0]);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status), restored};
}

TEST(SignalWatch, ASecondSignalDuringTheRestoreEndsTheProcessOnceItIsComplete) {
  for (const int second : {SIGTERM, SIGINT, SIGQUIT}) {
    const Ended ended = EndWith(SIGTERM, second);
    EXPECT_TRUE(ended.restored) << second;
    EXPECT_EQ(ended.status, 1000 + second);
  }
  // A hang-up is passed on by shells after the first signal: the program still gets to save.
  const Ended hang_up = EndWith(SIGTERM, SIGHUP);
  EXPECT_TRUE(hang_up.restored);
  EXPECT_EQ(hang_up.status, 0);
}

}  // namespace
}  // namespace zentrel::terminal::detail
