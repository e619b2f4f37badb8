// One run of a program in the user's terminal: the display, the keys, the signals and the PC.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>
#include <zentrel/terminal/terminal.h>
#include <zentrel/vpc/pacer.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "renderer.h"
#include "run_outcome.h"
#include "signals.h"
#include "terminfo_display.h"
#include "tty_input.h"
#include "tty_modes.h"

namespace zentrel::terminal {
namespace {

using detail::RunOutcome;
using detail::SignalWatch;
using detail::TerminfoDisplay;
using detail::TtyInput;
using Clock = zentrel::vpc::PaceClock;

constexpr int kHangUpSignalWaitMs = 100;

class Session final : public zentrel::vpc::FrontEnd, public zentrel::vpc::KeySource {
 public:
  // Pre: `fd` is the controlling terminal and, like `watch`, outlives the session.
  Session(int fd, SignalWatch& watch, std::unique_ptr<TerminfoDisplay> display,
          const TerminalOptions& options)
      : watch_(watch),
        display_(std::move(display)),
        renderer_(*display_),
        input_(fd, detail::TerminfoLookup(), detail::ProgramModesOf(display_->shell_modes())),
        pc_(std::make_unique<zentrel::vpc::VirtualPc>(
            display_->has_colours() ? zentrel::vpc::AdapterKind::kColour
                                    : zentrel::vpc::AdapterKind::kMonochrome)),
        paced_(!options.fast),
        frame_cycles_(zentrel::vpc::FrameCycles(pc_->adapter())),
        frame_(zentrel::vpc::DurationOf(frame_cycles_)) {
    // Terminals that take control sequences report three buttons, once asked to.
    pc_->set_mouse_buttons(display_->speaks_ecma48() ? 3 : 0);
    // On the host's clock, time spent drawing is left out, so no timed interval counts a draw.
    pc_->set_time_source([this] { return zentrel::vpc::HostTimeOfDay(drawing_); });
    if (display_->speaks_ecma48()) {
      const detail::KeyboardMode mode = input_.AskKeyboardMode();
      input_.UseProtocol(mode.protocol);
      display_->UseKeyboardMode(mode.enter, mode.leave);
    }
  }
  ~Session() override { Leave(); }

  RunOutcome Run(const std::function<void(zentrel::vpc::VirtualPc&)>& program, int hung_up_status) {
    zentrel::PcServices& previous = zentrel::CurrentPcServices();
    zentrel::UsePcServices(*pc_);
    pc_->keyboard().set_source(this);
    // A program that goes on asking for keys after the end of input would never return: it ends
    // here, with the terminal given back, as its run would have ended.
    pc_->keyboard().set_on_abandoned([this, hung_up_status] {
      Leave();
      std::exit(ending_signal_ != 0 ? 128 + ending_signal_ : hung_up_status);
    });
    pc_->set_front_end(this);
    started_ = Clock::now();
    Draw();
    pacer_.Start(pc_->cycles(), Clock::now());
    try {
      program(*pc_);
    } catch (const zentrel::EndOfInput&) {
      // The terminal closed: an ordinary end.
    } catch (...) {
      Leave();
      Detach(previous);
      throw;
    }
    Leave();
    Detach(previous);
    return {0, input_ended_, ending_signal_};
  }

  void BeforeKeyWait() override {
    if (!input_ended_) Draw();
  }

  // Never throws: it is called from inside the library's C routines. Once input has ended nothing
  // is drawn or paced, and the program meets the end of input at its next key wait.
  void Activity() override {
    if (SignalWatch::Any()) HandleSignals();
    if (input_ended_) return;
    // Activity comes in the millions during timing loops: the clock is read a few times a frame
    // of the PC's time. Paced, the PC waits as soon as it is half a frame ahead, so it never gets
    // a whole frame ahead before the clock is next read.
    const uint64_t cycles = pc_->cycles();
    if (cycles < next_clock_read_) return;
    next_clock_read_ = cycles + frame_cycles_ / 4;
    if (paced_) {
      const Clock::duration ahead = pacer_.Ahead(cycles, Clock::now());
      if (ahead > frame_ / 2) Sleep(ahead);
    }
    if (Clock::now() - last_draw_ >= frame_) {
      // The pointer follows the mouse during work too, as the driver's interrupt has it.
      while (mouse_taken_ && input_.MouseNow()) MouseMoved();
      Draw();
    }
  }

  // From the first reset on the terminal reports the mouse; until then its own selection works.
  void MouseReset() override {
    if (input_ended_ || left_ || !display_->speaks_ecma48()) return;
    display_->TakeMouse();
    mouse_taken_ = true;
  }

  void Tone(bool on, uint16_t /*divisor*/) override {
    if (on && !input_ended_) display_->Bell();
  }

  std::optional<zentrel::KeyPair> NextKey() override {
    zentrel::KeyPair key{};
    while (!input_ended_) {
      // While the terminal is too small to show anything, keys wait: none acts unseen. While a
      // blinking character is in view, the wait ends when it next shows or hides.
      const TtyInput::Event event = renderer_.too_small()
                                        ? input_.WaitWithoutKeys(watch_.wake_fd())
                                        : input_.Wait(watch_.wake_fd(), key, BlinkWaitMs());
      switch (event) {
        case TtyInput::Event::kKey:
          return key;
        case TtyInput::Event::kMouse:
          MouseMoved();
          Draw();
          break;
        case TtyInput::Event::kWake:
          HandleSignals();
          break;
        case TtyInput::Event::kEnd:
          InputEnded();
          break;
        case TtyInput::Event::kNone:  // the blink's time came
          Draw();
          break;
      }
    }
    return std::nullopt;
  }

  // The keyboard check: never blocks beyond a short rest, or the program's patience, and keeps
  // the screen current meanwhile, since a polling program may never wait for a key.
  Polled Poll(std::chrono::milliseconds patience) override {
    if (SignalWatch::Any()) HandleSignals();
    if (input_ended_) return {std::nullopt, true};
    // What the last key did, and what a program does before it rests, shows at once; the rest,
    // such as a ticking clock, at a bounded rate.
    const int rest_ms = PollRestMs(patience);
    const bool rests = rest_ms > TtyInput::kPollRestMs;
    if (key_since_draw_ || rests || Clock::now() - last_draw_ >= frame_) Draw();
    zentrel::KeyPair key{};
    // While the terminal is too small to show anything, keys wait: none acts unseen.
    const TtyInput::Event event = renderer_.too_small()
                                      ? input_.WaitWithoutKeys(watch_.wake_fd(), rest_ms)
                                  : rests ? input_.Wait(watch_.wake_fd(), key, rest_ms)
                                          : input_.Poll(watch_.wake_fd(), key);
    switch (event) {
      case TtyInput::Event::kKey:
        key_since_draw_ = true;
        return {key, false};
      case TtyInput::Event::kMouse:
        MouseMoved();
        Draw();
        break;
      case TtyInput::Event::kWake:
        HandleSignals();
        break;
      case TtyInput::Event::kEnd:
        InputEnded();
        break;
      case TtyInput::Event::kNone:
        break;
    }
    return {std::nullopt, input_ended_};
  }

 private:
  // The terminal has gone. A hang-up signal that comes with it is the way the run ended; the
  // kernel sends it just after it wakes the readers, so it is given a moment to come.
  void InputEnded() {
    if (!SignalWatch::Any()) {
      pollfd wake = {watch_.wake_fd(), POLLIN, 0};
      poll(&wake, 1, kHangUpSignalWaitMs);
    }
    if (SignalWatch::Any()) HandleSignals();
    input_ended_ = true;
  }

  // The mouse as the terminal reported it, on the page cell it points at.
  void MouseMoved() {
    const detail::MouseReport& report = input_.mouse();
    const auto cell = renderer_.PageCellAt(report.row, report.column);
    if (!cell) return;
    pc_->MouseMoved({zentrel::vpc::MouseDriver::PositionOf({cell->first, cell->second},
                                                           pc_->mode_info().columns),
                     report.buttons});
  }

  // Waits for `time`, or less when a signal comes.
  void Sleep(Clock::duration time) {
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(time).count();
    const timespec timeout = {static_cast<time_t>(ns / 1'000'000'000), ns % 1'000'000'000};
    pollfd wake = {watch_.wake_fd(), POLLIN, 0};
    ppoll(&wake, 1, &timeout, nullptr);
  }

  // Frames of the adapter's refresh since the start, on the wall clock, for the blink.
  uint64_t FrameNow() const { return static_cast<uint64_t>((Clock::now() - started_) / frame_); }

  // Milliseconds until blinking characters next show or hide; -1 (no end) when none is in view.
  int BlinkWaitMs() const {
    if (!renderer_.blinks()) return -1;
    const uint64_t next = (FrameNow() / 16 + 1) * 16;
    const Clock::time_point at = started_ + frame_ * static_cast<int64_t>(next);
    return static_cast<int>(
        std::chrono::ceil<std::chrono::milliseconds>(at - Clock::now()).count());
  }

  // How long a keyboard check that finds nothing rests: the short rest, or the program's
  // patience, up to the blink's next change.
  int PollRestMs(std::chrono::milliseconds patience) const {
    if (patience.count() <= TtyInput::kPollRestMs) return TtyInput::kPollRestMs;
    const int blink_ms = BlinkWaitMs();
    const auto rest =
        blink_ms >= 0 ? std::min<int64_t>(patience.count(), blink_ms) : patience.count();
    return static_cast<int>(rest);
  }

  void Draw() {
    const Clock::time_point start = Clock::now();
    detail::ShownScreen screen = detail::ShownScreenOf(*pc_);
    // The screen left behind for good shows every character.
    screen.blink_lit = left_ || detail::BlinkLitIn(FrameNow());
    renderer_.Draw(screen);
    key_since_draw_ = false;
    last_draw_ = Clock::now();
    drawing_ += last_draw_ - start;
  }

  // Acts on the signals that came.
  void HandleSignals() {
    const unsigned bits = watch_.Take();
    if (const int signal = detail::EndingSignalOf(bits); signal != 0 && ending_signal_ == 0) {
      // The terminal is given back at once (after a hang-up it may be gone; leaving tries all the
      // same) and the input ends: the program returns from its next key wait, may save its data,
      // and the entry point reports the signal.
      ending_signal_ = signal;
      watch_.BeginEnding();
      Leave();
      input_ended_ = true;
    }
    if (input_ended_) return;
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
  }

  // The PC stops reporting to the session, and the library draws on `previous` again.
  void Detach(zentrel::PcServices& previous) {
    pc_->set_front_end(nullptr);
    pc_->keyboard().set_source(nullptr);
    zentrel::UsePcServices(previous);
  }

  // The last screen stays as drawn, with no repaint: only the cells that changed since the last
  // draw (on leaving at a key wait, none) and those under the edge markers are sent, then the
  // move below the last row that shows anything, where the shell's next line comes.
  void Leave() {
    if (left_) return;
    left_ = true;
    const SignalWatch::HoldDuringRestore hold;
    renderer_.PrepareToLeave();
    if (!input_ended_) Draw();
    display_->Leave(renderer_.RowsInUse(detail::ShownScreenOf(*pc_)));
  }

  SignalWatch& watch_;
  std::unique_ptr<TerminfoDisplay> display_;
  detail::Renderer renderer_;
  TtyInput input_;
  std::unique_ptr<zentrel::vpc::VirtualPc> pc_;
  bool input_ended_ = false;  // the terminal closed, or a signal ended the run
  int ending_signal_ = 0;     // the signal that ended the run, 0 for none
  bool left_ = false;
  // The PC at its own pace, and the adapter's refresh, at which the screen is drawn during work.
  bool paced_;
  zentrel::vpc::Pacer pacer_;
  uint64_t frame_cycles_;
  Clock::duration frame_;
  uint64_t next_clock_read_ = 0;  // the PC's time at which Activity next reads the clock
  Clock::time_point started_{};
  Clock::time_point last_draw_{};
  bool key_since_draw_ = false;  // a keyboard check found a key after the last draw
  bool mouse_taken_ = false;     // the terminal reports the mouse
  std::chrono::nanoseconds drawing_{};
};

// The display of the terminal at `fd`, or nothing after a one-line reason on standard error: a
// screen program needs to place the cursor, and guessing at an unknown terminal draws garbage.
std::unique_ptr<TerminfoDisplay> OpenDisplay(int fd, const char* program_name) {
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0') {
    std::fprintf(stderr, "%s: TERM is not set: needs a terminal with cursor addressing (cup)\n",
                 program_name);
    return nullptr;
  }
  std::unique_ptr<TerminfoDisplay> display = TerminfoDisplay::Open(fd, term);
  if (display == nullptr) {
    std::fprintf(stderr, "%s: TERM=%s is not known to terminfo: needs cursor addressing (cup)\n",
                 program_name, term);
  } else if (!display->addresses_cursor()) {
    std::fprintf(stderr, "%s: TERM=%s has no cursor addressing (cup)\n", program_name, term);
    display.reset();
  }
  return display;
}

}  // namespace

namespace detail {

RunOutcome RunWithOutcome(const char* program_name,
                          const std::function<void(zentrel::vpc::VirtualPc&)>& program,
                          const TerminalOptions& options, int hung_up_status) {
  const int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    std::fprintf(stderr, "%s: needs a terminal\n", program_name);
    return {1, false, 0};
  }
  termios modes{};
  if (tcgetattr(fd, &modes) != 0) {
    close(fd);
    std::fprintf(stderr, "%s: needs a terminal\n", program_name);
    return {1, false, 0};
  }
  RunOutcome outcome{1, false, 0};
  {
    SignalWatch watch;
    std::unique_ptr<TerminfoDisplay> display = OpenDisplay(fd, program_name);
    if (display != nullptr) {
      display->Start();
      Session session(fd, watch, std::move(display), options);
      outcome = session.Run(program, hung_up_status);
    }
  }
  close(fd);
  return outcome;
}

}  // namespace detail

int RunInTerminal(const char* program_name,
                  const std::function<void(zentrel::vpc::VirtualPc&)>& program) {
  return RunInTerminal(program_name, program, TerminalOptions{});
}

int RunInTerminal(const char* program_name,
                  const std::function<void(zentrel::vpc::VirtualPc&)>& program,
                  const TerminalOptions& options) {
  const detail::RunOutcome outcome = detail::RunWithOutcome(program_name, program, options);
  return outcome.signal != 0 ? 128 + outcome.signal : outcome.status;
}

}  // namespace zentrel::terminal
