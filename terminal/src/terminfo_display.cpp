/*
 * Puts a terminal into the modes a screen program needs and gives it back as the shell had it.
 * Output collects in writer_ and reaches the terminal only in Send, so most mode changes wait
 * there until something sends. The run goes from Open through Start to Leave, with Suspend and
 * Resume around a stop. Alongside, the emergency restore in the signal code holds a copy of the
 * restoring bytes, which is armed afresh as they change.
 */
#include "terminfo_display.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <string_view>

#include "signals.h"
#include "tty_modes.h"

namespace zentrel::terminal::detail {
namespace {

constexpr int kWriteStallMs = 1000;

// Rows come before columns: 25 rows of 80 gives ESC[8;25;80t.
std::string SizeRequest(TerminalSize size) {
  return "\x1b[8;" + std::to_string(size.rows) + ";" + std::to_string(size.columns) + "t";
}

}  // namespace

bool TakesDirectColour(const char* colorterm) {
  const std::string_view value = colorterm != nullptr ? colorterm : "";
  return value == "truecolor" || value == "24bit";
}

std::unique_ptr<TerminfoDisplay> TerminfoDisplay::Open(int fd, const char* term_type) {
  termios shell_modes{};
  if (tcgetattr(fd, &shell_modes) != 0) return nullptr;
  std::optional<Capabilities> caps = LoadCapabilities(fd, term_type);
  if (!caps) return nullptr;
  // The environment can only add direct colour; it never takes away what the capabilities report.
  caps->rgb = caps->rgb || TakesDirectColour(std::getenv("COLORTERM"));
  std::unique_ptr<TerminfoDisplay> display(new TerminfoDisplay(fd, *caps, shell_modes));
  display->Resize();
  return display;
}

TerminfoDisplay::TerminfoDisplay(int fd, const Capabilities& caps, const termios& shell_modes)
    : fd_(fd), caps_(caps), writer_(caps), shell_modes_(shell_modes) {}

TerminfoDisplay::~TerminfoDisplay() {
  // Reached when the run ends without Leave, as when an exception passes after Start.
  if (taken_ && !left_) {
    writer_.Sent();
    writer_.Append(RestoreBytes());
    Send();
    tcsetattr(fd_, TCSANOW, &shell_modes_);
  }
  if (armed_) DisarmEmergencyRestore();
  UnloadTerminfo();
}

// Found at 30x100 and asked for 25x80, both of those count as ours, while 40x120 does not and is
// left alone.
bool TerminfoDisplay::SizeIsOurs() const {
  // Still the size found, the request may yet be on its way; a third size is the user's own.
  return size_asked_ && (size_ == *size_asked_ || size_ == size_found_);
}

std::string TerminfoDisplay::SizeGivenBack() const {
  return SizeIsOurs() ? SizeRequest(size_found_) : std::string();
}

// Must fit the 256 bytes that ArmEmergencyRestore keeps; the mouse bytes come last and would be
// cut first.
std::string TerminfoDisplay::RestoreBytes() const {
  return SizeGivenBack() + writer_.RestoreBytes() + keyboard_leave_ + mouse_.leave;
}

void TerminfoDisplay::ArmRestore() {
  ArmEmergencyRestore(fd_, shell_modes_, RestoreBytes());
  armed_ = true;
}

void TerminfoDisplay::EnterProgramModes() {
  const termios modes = ProgramModesOf(shell_modes_);
  tcsetattr(fd_, TCSANOW, &modes);
  taken_ = true;
}

void TerminfoDisplay::Start() {
  // Armed before the modes change, so a fatal signal between the two steps still restores them.
  ArmRestore();
  EnterProgramModes();
  writer_.Append(caps_.smkx);
  writer_.Clear();
}

void TerminfoDisplay::UseKeyboardMode(const std::string& enter, const std::string& leave) {
  keyboard_enter_ = enter;
  keyboard_leave_ = leave;
  writer_.Append(enter);
  keyboard_taken_ = true;
  if (armed_) ArmRestore();
}

void TerminfoDisplay::TakeMouse() {
  // Non-empty enter bytes mark the mouse as taken, so repeated driver resets queue nothing more.
  if (!mouse_.enter.empty()) return;
  mouse_ = MouseModesFor(caps_.xm);
  writer_.Append(mouse_.enter);
  if (armed_) ArmRestore();
}

void TerminfoDisplay::Resize() {
  winsize size{};
  if (ioctl(fd_, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    size_ = {size.ws_row, size.ws_col};
  } else {
    // Some terminals report 0 by 0; terminfo's size then serves, or else 24 by 80.
    size_ = {caps_.height > 0 ? caps_.height : 24, caps_.width > 0 ? caps_.width : 80};
  }
  writer_.SetSize(size_);
  if (armed_) ArmRestore();  // whether the size is given back may have changed
}

void TerminfoDisplay::Bell() {
  writer_.Bell();
  Send();
}

void TerminfoDisplay::Suspend() {
  size_given_back_ = SizeIsOurs();
  writer_.Append(SizeGivenBack());
  writer_.Leave(size_.rows - 1);
  writer_.Append(keyboard_leave_ + mouse_.leave);
  keyboard_taken_ = false;
  Send();
  tcsetattr(fd_, TCSANOW, &shell_modes_);
  taken_ = false;
}

void TerminfoDisplay::Resume() {
  // A shell that stopped the job may have put its own modes back in the meantime.
  EnterProgramModes();
  writer_.Forget();
  writer_.Append(caps_.smkx);
  // Once only: a kitty terminal stacks its modes, and a stop nobody asked for kept ours.
  if (!keyboard_taken_) writer_.Append(keyboard_enter_);
  keyboard_taken_ = true;
  // The flag is set only when SizeIsOurs held, so size_asked_ has a value here.
  if (size_given_back_) writer_.Append(SizeRequest(*size_asked_));
  size_given_back_ = false;
  writer_.Append(mouse_.enter);
}

void TerminfoDisplay::RequestSize(TerminalSize size) {
  if (!speaks_ecma48()) return;
  const bool first = !size_asked_;
  // Only the first request records the size to give back: after asking for 25x80 and then 50x80, a
  // terminal found at 30x100 still returns to 30x100.
  if (first) size_found_ = size_;
  size_asked_ = size;
  writer_.Append(SizeRequest(size));
  if (first && armed_) ArmRestore();
}

void TerminfoDisplay::Leave(int row) {
  if (left_) return;
  // The size goes back first, so the cursor lands on the terminal as the shell will have it.
  writer_.Append(SizeGivenBack());
  writer_.Leave(row);
  // Skipped if Suspend already sent it: a kitty terminal would pop one mode too many.
  if (keyboard_taken_) writer_.Append(keyboard_leave_);
  keyboard_taken_ = false;
  writer_.Append(mouse_.leave);
  Send();
  tcsetattr(fd_, TCSANOW, &shell_modes_);
  taken_ = false;
  left_ = true;
  // Disarmed last, so a crash halfway through leaving still restores the terminal.
  DisarmEmergencyRestore();
  armed_ = false;
}

void TerminfoDisplay::Send() {
  std::string_view bytes = writer_.bytes();
  while (!bytes.empty()) {
    const ssize_t count = write(fd_, bytes.data(), bytes.size());
    if (count > 0) {
      // A write may take only part: 4096 of 10000 bytes leaves 5904 for the next pass.
      bytes.remove_prefix(static_cast<size_t>(count));
    } else if (count < 0 && errno == EINTR) {
      continue;
    } else if (count < 0 && errno == EAGAIN) {
      pollfd ready = {fd_, POLLOUT, 0};
      if (poll(&ready, 1, kWriteStallMs) <= 0) break;
    } else {
      break;  // the terminal has gone: nobody left to show anything to
    }
  }
  // Also reached after giving up, so unsent bytes are dropped, not retried by the next Send.
  writer_.Sent();
}

}  // namespace zentrel::terminal::detail
