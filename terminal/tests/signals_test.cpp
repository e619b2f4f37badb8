// The signal watch's rules for the end of a run, each in a child process of its own: signals
// that come while the terminal is restored wait until it is complete, and then one more Ctrl-C,
// SIGTERM or SIGQUIT ends the process, where a hang-up never does; the same signal twice before
// the first is taken ends it too, and so does any other signal whose default is to end it. A
// process ended from the handler restores the terminal first.
#include "signals.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zentrel/testing/child_process.h>

#include <chrono>

namespace zentrel::terminal::detail {
namespace {

// How the child ended: its exit status, 1000 + the signal, or -2 when it had to be killed; whether
// the restore finished; and whether the last-resort restore wrote its bytes, as a handler that
// ends the process does first. (A run disarms it once the terminal is restored; the children
// here leave it armed, so that it shows whether a handler ended them.)
struct Ended {
  int status;
  bool restored;
  bool restored_by_handler;
};

// Runs `steps(watch, done_fd)` in a child whose signals are watched and whose last-resort restore
// writes to a pipe; the steps write a byte to `done_fd` once their restore is complete.
template <typename Steps>
Ended InChild(Steps steps) {
  int done[2], restore[2];
  if (pipe(done) != 0 || pipe(restore) != 0) return {-1, false, false};
  const pid_t test = getpid();
  const pid_t child = fork();
  if (child == 0) {
    zentrel::testing::DieWithTheTest(test);
    close(done[0]);
    close(restore[0]);
    SignalWatch watch;
    ArmEmergencyRestore(restore[1], termios{}, "R");
    steps(watch, done[1]);
    _exit(0);
  }
  close(done[1]);
  close(restore[1]);
  int status = 0;
  const bool ended = zentrel::testing::WaitWithin(child, std::chrono::seconds(10), status);
  char byte = 0;
  const bool restored = read(done[0], &byte, 1) == 1;
  const bool by_handler = read(restore[0], &byte, 1) == 1 && byte == 'R';
  close(done[0]);
  close(restore[0]);
  if (!ended) return {-2, restored, by_handler};
  return {WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status), restored, by_handler};
}

// A run that has taken `first` as its ending signal and gets `second` during the restore.
Ended EndWith(int first, int second) {
  return InChild([first, second](SignalWatch& watch, int done) {
    raise(first);
    if (EndingSignalOf(watch.Take()) != first) _exit(90);
    watch.BeginEnding();
    {
      const SignalWatch::HoldDuringRestore hold;
      raise(second);
      usleep(50'000);
      static_cast<void>(write(done, "r", 1));  // the restore is complete
    }
  });
}

TEST(SignalWatch, ASecondSignalDuringTheRestoreEndsTheProcessOnceItIsComplete) {
  for (const int second : {SIGTERM, SIGINT, SIGQUIT}) {
    const Ended ended = EndWith(SIGTERM, second);
    EXPECT_TRUE(ended.restored) << second;
    EXPECT_EQ(ended.status, 1000 + second);
    EXPECT_TRUE(ended.restored_by_handler) << second;
  }
  // A hang-up is passed on by shells after the first signal: the program still gets to save.
  const Ended hang_up = EndWith(SIGTERM, SIGHUP);
  EXPECT_TRUE(hang_up.restored);
  EXPECT_EQ(hang_up.status, 0);
  EXPECT_FALSE(hang_up.restored_by_handler);
}

// The program is busy and has not taken the first signal when the same one comes again.
TEST(SignalWatch, TheSameSignalTwiceBeforeTheFirstIsTakenEndsTheProcess) {
  for (const int signal : {SIGINT, SIGTERM, SIGQUIT, SIGHUP}) {
    const Ended ended = InChild([signal](SignalWatch&, int) {
      raise(signal);
      raise(signal);
    });
    const bool insists = signal != SIGHUP;
    EXPECT_EQ(ended.status, insists ? 1000 + signal : 0) << signal;
    EXPECT_EQ(ended.restored_by_handler, insists) << signal;
  }
}

// Signals the run does not watch but that end a process by default (crashes aside: a sanitizer
// may keep those for itself).
TEST(SignalWatch, OtherEndingSignalsRestoreTheTerminalFirst) {
  for (const int signal : {SIGUSR1, SIGALRM, SIGPIPE, SIGRTMIN + 1}) {
    const Ended ended = InChild([signal](SignalWatch&, int) { raise(signal); });
    EXPECT_EQ(ended.status, 1000 + signal) << signal;
    EXPECT_TRUE(ended.restored_by_handler) << signal;
  }
}

}  // namespace
}  // namespace zentrel::terminal::detail
