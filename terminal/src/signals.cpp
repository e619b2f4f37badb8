#include "signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace zentrel::terminal::detail {
namespace {

std::atomic<unsigned> g_pending{0};
std::atomic<bool> g_ending{false};
int g_wake_pipe[2] = {-1, -1};

// The last-resort restore, readable from a signal handler.
std::atomic<bool> g_armed{false};
int g_restore_fd = -1;
termios g_restore_modes{};
char g_restore_bytes[256];
size_t g_restore_length = 0;

struct Watched {
  int signal;
  unsigned bit;
};
constexpr std::array<Watched, 7> kWatched = {{
    {SIGINT, kInterrupt},
    {SIGTERM, kTerminate},
    {SIGHUP, kHangUp},
    {SIGQUIT, kQuit},
    {SIGTSTP, kSuspend},
    {SIGWINCH, kResize},
    {SIGCONT, kContinue},
}};
// Signals whose default is to end the process, beyond those watched (and the real-time ones):
// crashes, and those a program may be sent or meet (SIGPIPE, SIGALRM, limits).
constexpr std::array<int, 16> kFatal = {SIGSEGV, SIGBUS,  SIGFPE,    SIGILL,  SIGABRT, SIGTRAP,
                                        SIGSYS,  SIGXCPU, SIGXFSZ,   SIGALRM, SIGUSR1, SIGUSR2,
                                        SIGPIPE, SIGPROF, SIGVTALRM, SIGIO};

std::array<struct sigaction, kWatched.size()> g_previous{};
// By signal number.
std::array<struct sigaction, NSIG> g_previous_fatal{};
std::array<bool, NSIG> g_fatal_installed{};

// Every signal that ends the process by default and is not watched.
template <typename Visit>
void ForEachFatal(Visit visit) {
  for (const int signal : kFatal) visit(signal);
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) visit(signal);
}

sigset_t EndingSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (const Watched& watched : kWatched) sigaddset(&set, watched.signal);
  return set;
}

void DieFromHandler(int signal) {
  EmergencyRestore();
  ::signal(signal, SIG_DFL);
  raise(signal);
}

void OnSignal(int signal) {
  const int saved_errno = errno;
  for (const Watched& watched : kWatched) {
    if (watched.signal != signal) continue;
    const unsigned before = g_pending.fetch_or(watched.bit);
    // Asked twice to stop, before the program got round to the first or while it ends: stop now.
    if ((watched.bit & (kInterrupt | kTerminate | kQuit)) != 0 &&
        ((before & watched.bit) != 0 || g_ending.load())) {
      DieFromHandler(signal);
    }
  }
  const char byte = 0;
  if (write(g_wake_pipe[1], &byte, 1) < 0) {
    // The pipe is full: a wake-up is already waiting.
  }
  errno = saved_errno;
}

void OnFatalSignal(int signal) { DieFromHandler(signal); }

void Install(int signal, void (*handler)(int), struct sigaction* previous, bool* installed) {
  sigaction(signal, nullptr, previous);
  if (installed != nullptr) *installed = false;
  // Keep what a parent asked to be ignored; leave a handler someone else installed (a sanitizer).
  if (previous->sa_handler == SIG_IGN && signal != SIGCONT && signal != SIGWINCH) return;
  if (handler == OnFatalSignal && previous->sa_handler != SIG_DFL) return;
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(signal, &action, nullptr);
  if (installed != nullptr) *installed = true;
}

void RestoreAtExit() { EmergencyRestore(); }

}  // namespace

int EndingSignalOf(unsigned bits) {
  for (const Watched& watched : kWatched) {
    if ((watched.bit & bits & (kInterrupt | kTerminate | kHangUp | kQuit)) != 0) {
      return watched.signal;
    }
  }
  return 0;
}

SignalWatch::SignalWatch() {
  if (pipe2(g_wake_pipe, O_CLOEXEC | O_NONBLOCK) != 0) g_wake_pipe[0] = g_wake_pipe[1] = -1;
  g_pending = 0;
  g_ending = false;
  for (size_t i = 0; i < kWatched.size(); ++i) {
    Install(kWatched[i].signal, OnSignal, &g_previous[i], nullptr);
  }
  ForEachFatal([](int signal) {
    bool installed = false;
    Install(signal, OnFatalSignal, &g_previous_fatal[signal], &installed);
    g_fatal_installed[signal] = installed;
  });
  static const bool registered = std::atexit(RestoreAtExit) == 0;
  (void)registered;
}

SignalWatch::~SignalWatch() {
  for (size_t i = 0; i < kWatched.size(); ++i) {
    sigaction(kWatched[i].signal, &g_previous[i], nullptr);
  }
  ForEachFatal([](int signal) {
    if (g_fatal_installed[signal]) sigaction(signal, &g_previous_fatal[signal], nullptr);
  });
  g_ending = false;
  close(g_wake_pipe[0]);
  close(g_wake_pipe[1]);
  g_wake_pipe[0] = g_wake_pipe[1] = -1;
}

int SignalWatch::wake_fd() const { return g_wake_pipe[0]; }

bool SignalWatch::Any() { return g_pending.load(std::memory_order_relaxed) != 0; }

unsigned SignalWatch::Take() {
  char drain[64];
  while (read(g_wake_pipe[0], drain, sizeof drain) > 0) {
  }
  return g_pending.exchange(0);
}

void SignalWatch::StopForSuspend() {
  struct sigaction ours {};
  sigaction(SIGTSTP, nullptr, &ours);
  signal(SIGTSTP, SIG_DFL);
  raise(SIGTSTP);  // stops here until the shell continues the job
  sigaction(SIGTSTP, &ours, nullptr);
  g_pending.fetch_and(~kContinue);  // the continue that ended this stop needs no extra redraw
}

void SignalWatch::BeginEnding() { g_ending = true; }

SignalWatch::HoldDuringRestore::HoldDuringRestore() {
  const sigset_t ending = EndingSignals();
  sigprocmask(SIG_BLOCK, &ending, &previous_);
}

SignalWatch::HoldDuringRestore::~HoldDuringRestore() {
  sigprocmask(SIG_SETMASK, &previous_, nullptr);
}

void ArmEmergencyRestore(int fd, const termios& modes, const std::string& bytes) {
  g_armed = false;  // armed again below: no handler reads the bytes while they change
  g_restore_fd = fd;
  g_restore_modes = modes;
  g_restore_length = std::min(bytes.size(), sizeof g_restore_bytes);
  std::memcpy(g_restore_bytes, bytes.data(), g_restore_length);
  g_armed = true;
}

void DisarmEmergencyRestore() { g_armed = false; }

void EmergencyRestore() {
  if (!g_armed.exchange(false)) return;
  tcsetattr(g_restore_fd, TCSANOW, &g_restore_modes);
  if (write(g_restore_fd, g_restore_bytes, g_restore_length) < 0) return;
  if (write(g_restore_fd, "\r\n", 2) < 0) return;
}

}  // namespace zentrel::terminal::detail
