#include "ncurses_display.h"

#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>
#include <cwchar>

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <term.h>

namespace terminal::detail {
namespace {

bool Present(const char* capability) {
  return capability != nullptr && capability != reinterpret_cast<const char*>(-1);
}

const char* StringCapability(const char* name) {
  const char* value = tigetstr(name);
  return Present(value) ? value : nullptr;
}

// ncurses switches to the alternate screen on start and back on every endwin, which would wipe
// the last screen. Its internal copy of these strings is the one terminfo hands out, so empty
// them in place once the first switch is out, and switch back at once.
void LeaveAlternateScreen(int fd) {
  char* enter = tigetstr("smcup");
  char* leave = tigetstr("rmcup");
  if (!Present(enter) || !Present(leave)) return;
  refresh();  // sends the switch ncurses has queued
  const size_t length = std::strlen(leave);
  if (write(fd, leave, length) < 0) return;
  enter[0] = '\0';
  leave[0] = '\0';
  clearok(curscr, TRUE);  // the normal screen still shows what was there before
}

}  // namespace

std::unique_ptr<NcursesDisplay> NcursesDisplay::Open(int fd, const char* term_type) {
  const int own_fd = dup(fd);
  if (own_fd < 0) return nullptr;
  std::FILE* file = fdopen(own_fd, "r+");
  if (file == nullptr) {
    close(own_fd);
    return nullptr;
  }
  SCREEN* screen = newterm(term_type, file, file);
  if (screen == nullptr) {
    std::fclose(file);
    return nullptr;
  }
  set_term(screen);
  std::unique_ptr<NcursesDisplay> display(new NcursesDisplay(fd, file, screen));
  LeaveAlternateScreen(fd);
  cbreak();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);  // the keypad sends what terminfo says it sends
  termios modes{};
  if (tcgetattr(fd, &modes) == 0) {
    modes.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF);
    modes.c_lflag &= ~static_cast<tcflag_t>(IEXTEN);  // Ctrl-V and Ctrl-O reach the program
    modes.c_cc[VMIN] = 1;
    modes.c_cc[VTIME] = 0;
    tcsetattr(fd, TCSANOW, &modes);
    def_prog_mode();
  }
  if (has_colors() && start_color() == OK) display->colours_ = COLORS;
  for (const char* name : {"sgr0", "cnorm", "rmkx"}) {
    if (const char* bytes = StringCapability(name)) display->restore_bytes_ += bytes;
  }
  return display;
}

NcursesDisplay::NcursesDisplay(int fd, std::FILE* file, void* screen)
    : fd_(fd), file_(file), screen_(screen) {}

NcursesDisplay::~NcursesDisplay() {
  if (!left_) endwin();
  delscreen(static_cast<SCREEN*>(screen_));
  std::fclose(file_);
}

TerminalSize NcursesDisplay::Size() { return {LINES, COLS}; }

void NcursesDisplay::Invalidate() { clearok(curscr, TRUE); }

void NcursesDisplay::Resize() {
  winsize size{};
  if (ioctl(fd_, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    resizeterm(size.ws_row, size.ws_col);
  }
}

short NcursesDisplay::PairOf(short foreground, short background) {
  // ncurses' own pair 0 is white on black, the PC's 07h: cells in it need no colour sequences and
  // leave no colours to reset after each update.
  if (foreground == COLOR_WHITE && background == COLOR_BLACK) return 0;
  short& pair = pairs_[foreground * 16 + background];
  if (pair == 0 && next_pair_ < COLOR_PAIRS) {
    init_pair(next_pair_, foreground, background);
    pair = next_pair_++;
  }
  return pair;  // 0 (the terminal's own colours) once the pairs run out
}

void NcursesDisplay::Put(int row, int column, char32_t glyph, const CellLook& look) {
  attr_t attributes = A_NORMAL;
  short pair = 0;
  if (look.coloured && colours_ > 0) {
    const TerminalColours colours = TerminalColoursOf(look, colours_);
    pair = PairOf(colours.foreground, colours.background);
    if (colours.bold) attributes |= A_BOLD;
  } else if (look.coloured) {
    if ((look.foreground & 8) != 0) attributes |= A_BOLD;
    if ((look.background & 7) > (look.foreground & 7)) attributes |= A_REVERSE;
  } else {
    if (look.bold) attributes |= A_BOLD;
    if (look.underline) attributes |= A_UNDERLINE;
    if (look.reverse) attributes |= A_REVERSE;
  }
  if (look.blink) attributes |= A_BLINK;
  const wchar_t text[2] = {static_cast<wchar_t>(glyph), L'\0'};
  cchar_t cell;
  setcchar(&cell, text, attributes, pair, nullptr);
  mvwadd_wch(stdscr, row, column, &cell);  // ERR in the bottom right corner, drawn all the same
}

void NcursesDisplay::PlaceCursor(int row, int column, CursorShape shape) {
  if (shape != shape_) {
    curs_set(shape == CursorShape::kHidden ? 0 : shape == CursorShape::kUnderline ? 1 : 2);
    shape_ = shape;
  }
  if (shape != CursorShape::kHidden) wmove(stdscr, row, column);
}

void NcursesDisplay::Flush() { wrefresh(stdscr); }

void NcursesDisplay::Bell() { beep(); }

void NcursesDisplay::Suspend() { endwin(); }

void NcursesDisplay::WriteRaw(const char* bytes) {
  if (bytes != nullptr && write(fd_, bytes, std::strlen(bytes)) < 0) return;
}

void NcursesDisplay::Leave(int cursor_row) {
  if (left_) return;
  left_ = true;
  const int terminal_lines = LINES;
  endwin();
  const int target = cursor_row + 1;
  const char* address = StringCapability("cup");
  if (address == nullptr) return;
  if (target < terminal_lines) {
    WriteRaw(tiparm(address, target, 0));
  } else {
    WriteRaw(tiparm(address, terminal_lines - 1, 0));
    WriteRaw("\n");
  }
}

}  // namespace terminal::detail
