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
constexpr std::array<int, 5> kFatal = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

std::array<struct sigaction, kWatched.size()> g_previous{};
std::array<struct sigaction, kFatal.size()> g_previous_fatal{};
std::array<bool, kFatal.size()> g_fatal_installed{};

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
    // Asked twice to stop and the program has not got round to it: stop now.
    if ((watched.bit & (kInterrupt | kTerminate | kQuit)) != 0 && (before & watched.bit) != 0) {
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
  for (size_t i = 0; i < kWatched.size(); ++i) {
    Install(kWatched[i].signal, OnSignal, &g_previous[i], nullptr);
  }
  for (size_t i = 0; i < kFatal.size(); ++i) {
    bool installed = false;
    Install(kFatal[i], OnFatalSignal, &g_previous_fatal[i], &installed);
    g_fatal_installed[i] = installed;
  }
  static const bool registered = std::atexit(RestoreAtExit) == 0;
  (void)registered;
}

SignalWatch::~SignalWatch() {
  for (size_t i = 0; i < kWatched.size(); ++i) {
    sigaction(kWatched[i].signal, &g_previous[i], nullptr);
  }
  for (size_t i = 0; i < kFatal.size(); ++i) {
    if (g_fatal_installed[i]) sigaction(kFatal[i], &g_previous_fatal[i], nullptr);
  }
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

void SignalWatch::Die(int signal) {
  ::signal(signal, SIG_DFL);
  sigset_t unblock;
  sigemptyset(&unblock);
  sigaddset(&unblock, signal);
  sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
  raise(signal);
  _exit(128 + signal);
}

void ArmEmergencyRestore(int fd, const termios& modes, const std::string& bytes) {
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
