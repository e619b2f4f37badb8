// The signals a terminal program meets, turned into flags the program's own thread acts on, and
// the last-resort restore of the terminal's modes for the paths that cannot wait for it.
#pragma once

#include <signal.h>
#include <termios.h>

#include <string>

namespace zentrel::terminal::detail {

enum SignalBit : unsigned {
  kInterrupt = 1u << 0,  // SIGINT
  kTerminate = 1u << 1,  // SIGTERM
  kHangUp = 1u << 2,     // SIGHUP: the terminal closed
  kSuspend = 1u << 3,    // SIGTSTP: Ctrl-Z
  kResize = 1u << 4,     // SIGWINCH
  kContinue = 1u << 5,   // SIGCONT after a stop the program did not ask for
  kQuit = 1u << 6,       // SIGQUIT
};

// The signal of the first of the ending bits (interrupt, terminate, hang-up, quit) in `bits`;
// 0 when there is none.
int EndingSignalOf(unsigned bits);

// Catches the signals for one run and restores the earlier handlers when it ends. A signal the
// parent set to be ignored (nohup) stays ignored. A second Ctrl-C, SIGTERM or SIGQUIT before the
// first was handled or once an ending signal has been taken (BeginEnding), a crash, and every
// other signal whose default is to end the process, restore the terminal from the handler and end
// the process by that signal. A hang-up never insists: a shell passes on the one it got.
class SignalWatch {
 public:
  SignalWatch();
  ~SignalWatch();
  SignalWatch(const SignalWatch&) = delete;
  SignalWatch& operator=(const SignalWatch&) = delete;

  // Readable while signals wait to be taken; for poll().
  int wake_fd() const;
  // Cheap enough to ask on every bit of work.
  static bool Any();
  // The signals that came since the last call, as SignalBit flags.
  unsigned Take();
  // Stops the process for Ctrl-Z the way the shell expects and returns once it is continued.
  void StopForSuspend();
  // An ending signal has been taken and the run is ending: from now on one more ends the process.
  void BeginEnding();

  // Holds the watched signals back while the terminal is restored, so that none comes in the
  // middle of it; they come when it is complete.
  class HoldDuringRestore {
   public:
    HoldDuringRestore();
    ~HoldDuringRestore();
    HoldDuringRestore(const HoldDuringRestore&) = delete;
    HoldDuringRestore& operator=(const HoldDuringRestore&) = delete;

   private:
    sigset_t previous_;
  };
};

// What the last-resort restore puts back: the terminal's modes from before the run and bytes
// that reset attributes and the cursor. Called again whenever those bytes change; the last call
// counts.
void ArmEmergencyRestore(int fd, const termios& modes, const std::string& bytes);
// The terminal has been restored the ordinary way; nothing is left to do.
void DisarmEmergencyRestore();
// Async-signal-safe; does nothing unless armed. Also runs at exit.
void EmergencyRestore();

}  // namespace zentrel::terminal::detail
