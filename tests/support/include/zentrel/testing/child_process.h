// A test's child processes: each is killed when the test process ends, however it ends (a
// timeout included), and waited for with a limit, so that a child that hangs or spins fails the
// test rather than outliving it.
#pragma once

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace zentrel::testing {

// The first call in a freshly forked child, given the test's pid from before the fork.
inline void DieWithTheTest(pid_t test) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != test) _exit(127);  // the test ended before the call
}

// The child's wait status once it has ended; when it has not ended within `limit`, it is killed
// and the result is false.
inline bool WaitWithin(pid_t child, std::chrono::milliseconds limit, int& status) {
  const auto give_up = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < give_up) {
    if (waitpid(child, &status, WNOHANG) == child) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  kill(child, SIGKILL);
  waitpid(child, &status, 0);
  return false;
}

}  // namespace zentrel::testing
