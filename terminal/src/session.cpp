// One run of a program in the user's terminal: the display, the keys, the signals and the PC.
#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>
#include <zentrel/terminal/terminal.h>

#include <chrono>
#include <cstdio>
#include <memory>

#include "renderer.h"
#include "run_outcome.h"
#include "signals.h"
#include "terminfo_display.h"
#include "tty_input.h"

namespace zentrel::terminal {
namespace {

using detail::RunOutcome;
using detail::SignalWatch;
using detail::TerminfoDisplay;
using detail::TtyInput;
using Clock = std::chrono::steady_clock;

// Activity comes in the millions during timing loops: look at the clock only every so often,
// and draw at most about 60 times a second.
constexpr unsigned kActivityCallsPerClockRead = 256;
constexpr Clock::duration kDrawInterval = std::chrono::microseconds(16'667);

class Session final : public zentrel::vpc::FrontEnd, public zentrel::vpc::KeySource {
 public:
  // Pre: `fd` is the controlling terminal and, like `watch`, outlives the session.
  Session(int fd, SignalWatch& watch, std::unique_ptr<TerminfoDisplay> display)
      : watch_(watch),
        display_(std::move(display)),
        renderer_(*display_),
        input_(fd, detail::TerminfoLookup()),
        pc_(std::make_unique<zentrel::vpc::VirtualPc>(
            display_->has_colours() ? zentrel::vpc::AdapterKind::kColour
                                    : zentrel::vpc::AdapterKind::kMonochrome)) {}
  ~Session() override { Leave(); }

  RunOutcome Run(const std::function<void(zentrel::vpc::VirtualPc&)>& program) {
    zentrel::PcServices& previous = zentrel::CurrentPcServices();
    zentrel::UsePcServices(*pc_);
    pc_->keyboard().set_source(this);
    pc_->set_front_end(this);
    Draw();
    try {
      program(*pc_);
    } catch (const zentrel::EndOfInput&) {
      // The terminal closed: an ordinary end.
    } catch (...) {
      Finish(previous);
      throw;
    }
    Finish(previous);
    return {0, hung_up_};
  }

  void BeforeKeyWait() override {
    if (!hung_up_) Draw();
  }

  // Never throws: it is called from inside the library's C routines. After a hang-up nothing is
  // drawn, and the program meets the end of input at its next key wait.
  void Activity() override {
    if (SignalWatch::Any()) HandleSignals();
    if (++activity_calls_ % kActivityCallsPerClockRead != 0) return;
    if (Clock::now() - last_draw_ >= kDrawInterval && !hung_up_) Draw();
  }

  void Tone(bool on, uint16_t /*divisor*/) override {
    if (on && !hung_up_) display_->Bell();
  }

  std::optional<zentrel::KeyPair> NextKey() override {
    zentrel::KeyPair key{};
    while (!hung_up_) {
      switch (input_.Wait(watch_.wake_fd(), key)) {
        case TtyInput::Event::kKey:
          return key;
        case TtyInput::Event::kWake:
          HandleSignals();
          break;
        case TtyInput::Event::kEnd:
          hung_up_ = true;
          break;
      }
    }
    return std::nullopt;
  }

 private:
  void Draw() {
    renderer_.Draw(detail::ShownScreenOf(*pc_));
    last_draw_ = Clock::now();
  }

  // Acts on the signals that came; true once the terminal has gone.
  bool HandleSignals() {
    const unsigned bits = watch_.Take();
    if ((bits & (detail::kInterrupt | detail::kTerminate)) != 0) {
      Leave();
      watch_.Die((bits & detail::kInterrupt) != 0 ? SIGINT : SIGTERM);
    }
    if ((bits & detail::kHangUp) != 0) hung_up_ = true;
    if (hung_up_) return true;
    if ((bits & detail::kSuspend) != 0) {
      Draw();
      display_->Suspend();
      watch_.StopForSuspend();
    }
    if ((bits & (detail::kSuspend | detail::kContinue)) != 0) display_->Resume();
    if ((bits & (detail::kSuspend | detail::kResize | detail::kContinue)) != 0) {
      display_->Resize();  // the size may have changed while away, too
      renderer_.Invalidate();
      Draw();
    }
    return false;
  }

  void Finish(zentrel::PcServices& previous) {
    Leave();
    pc_->set_front_end(nullptr);
    pc_->keyboard().set_source(nullptr);
    zentrel::UsePcServices(previous);
  }

  void Leave() {
    if (left_) return;
    left_ = true;
    if (!hung_up_) Draw();
    const int row = pc_->cursor(pc_->shown_page()).row;
    display_->Leave(row < zentrel::vpc::kRows ? row : zentrel::vpc::kRows - 1);
    detail::DisarmEmergencyRestore();
  }

  SignalWatch& watch_;
  std::unique_ptr<TerminfoDisplay> display_;
  detail::Renderer renderer_;
  TtyInput input_;
  std::unique_ptr<zentrel::vpc::VirtualPc> pc_;
  bool hung_up_ = false;
  bool left_ = false;
  unsigned activity_calls_ = 0;
  Clock::time_point last_draw_{};
};

// Terminfo may not know $TERM (a new terminal on an old system): fall back on the common types.
std::unique_ptr<TerminfoDisplay> OpenDisplay(int fd) {
  for (const char* type : {static_cast<const char*>(nullptr), "xterm-256color", "xterm", "vt100"}) {
    if (std::unique_ptr<TerminfoDisplay> display = TerminfoDisplay::Open(fd, type)) return display;
  }
  return nullptr;
}

}  // namespace

namespace detail {

RunOutcome RunWithOutcome(const char* program_name,
                          const std::function<void(zentrel::vpc::VirtualPc&)>& program) {
  const int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    std::fprintf(stderr, "%s: needs a terminal\n", program_name);
    return {1, false};
  }
  termios modes{};
  if (tcgetattr(fd, &modes) != 0) {
    close(fd);
    std::fprintf(stderr, "%s: needs a terminal\n", program_name);
    return {1, false};
  }
  RunOutcome outcome{1, false};
  {
    SignalWatch watch;
    std::unique_ptr<TerminfoDisplay> display = OpenDisplay(fd);
    if (display == nullptr) {
      std::fprintf(stderr, "%s: terminal type not known to terminfo\n", program_name);
    } else {
      detail::ArmEmergencyRestore(fd, display->shell_modes(), display->restore_bytes());
      display->Start();
      Session session(fd, watch, std::move(display));
      outcome = session.Run(program);
    }
  }
  close(fd);
  return outcome;
}

}  // namespace detail

int RunInTerminal(const char* program_name,
                  const std::function<void(zentrel::vpc::VirtualPc&)>& program) {
  return detail::RunWithOutcome(program_name, program).status;
}

}  // namespace zentrel::terminal
