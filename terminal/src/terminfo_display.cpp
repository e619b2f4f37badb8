#include "terminfo_display.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <string_view>

#include "tty_modes.h"

namespace zentrel::terminal::detail {
namespace {

constexpr int kWriteStallMs = 1000;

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
  caps->rgb = caps->rgb || TakesDirectColour(std::getenv("COLORTERM"));
  std::unique_ptr<TerminfoDisplay> display(new TerminfoDisplay(fd, *caps, shell_modes));
  display->Resize();
  return display;
}

TerminfoDisplay::TerminfoDisplay(int fd, const Capabilities& caps, const termios& shell_modes)
    : fd_(fd), caps_(caps), writer_(caps), shell_modes_(shell_modes) {
  restore_bytes_ = writer_.RestoreBytes();
}

TerminfoDisplay::~TerminfoDisplay() {
  if (taken_ && !left_) {
    writer_.Sent();
    writer_.Append(restore_bytes_);
    Send();
    tcsetattr(fd_, TCSANOW, &shell_modes_);
  }
  UnloadTerminfo();
}

void TerminfoDisplay::EnterProgramModes() {
  const termios modes = ProgramModesOf(shell_modes_);
  tcsetattr(fd_, TCSANOW, &modes);
  taken_ = true;
}

void TerminfoDisplay::Start() {
  EnterProgramModes();
  writer_.Append(caps_.smkx);
  writer_.Clear();
}

void TerminfoDisplay::UseKeyboardMode(const std::string& enter, const std::string& leave) {
  keyboard_enter_ = enter;
  keyboard_leave_ = leave;
  restore_bytes_ = writer_.RestoreBytes() + leave + mouse_.leave;
  writer_.Append(enter);
  keyboard_taken_ = true;
}

void TerminfoDisplay::TakeMouse() {
  if (!mouse_.enter.empty()) return;
  mouse_ = MouseModesFor(caps_.xm);
  restore_bytes_ = writer_.RestoreBytes() + keyboard_leave_ + mouse_.leave;
  writer_.Append(mouse_.enter);
}

void TerminfoDisplay::Resize() {
  winsize size{};
  if (ioctl(fd_, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    size_ = {size.ws_row, size.ws_col};
  } else {
    size_ = {caps_.height > 0 ? caps_.height : 24, caps_.width > 0 ? caps_.width : 80};
  }
  writer_.SetSize(size_);
}

void TerminfoDisplay::Bell() {
  writer_.Bell();
  Send();
}

void TerminfoDisplay::Suspend() {
  writer_.Release(size_.rows - 1);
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
  writer_.Append(mouse_.enter);
}

void TerminfoDisplay::RequestSize(TerminalSize size) {
  if (!caps_.cup.starts_with("\x1b[")) return;
  writer_.Append("\x1b[8;" + std::to_string(size.rows) + ";" + std::to_string(size.columns) + "t");
}

void TerminfoDisplay::Leave(int row) {
  if (left_) return;
  left_ = true;
  writer_.Release(row);
  if (keyboard_taken_) writer_.Append(keyboard_leave_);
  keyboard_taken_ = false;
  writer_.Append(mouse_.leave);
  Send();
  tcsetattr(fd_, TCSANOW, &shell_modes_);
  taken_ = false;
}

void TerminfoDisplay::Send() {
  std::string_view bytes = writer_.bytes();
  while (!bytes.empty()) {
    const ssize_t count = write(fd_, bytes.data(), bytes.size());
    if (count > 0) {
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
  writer_.Sent();
}

}  // namespace zentrel::terminal::detail
