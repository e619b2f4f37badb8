// A small model of a terminal of the ANSI family (xterm, the Linux console, VT100 and their
// kin): it takes the bytes the output writer sends and keeps what the terminal would show, cell
// by cell, with the cursor and the attributes in force. It knows the control sequences those
// terminals' terminfo entries use; anything else is skipped. It also notes what a terminal
// user would see as damage: a scroll, or a cursor sent off the screen.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace zentrel::fuzz {

// A colour given as RGB (SGR 38;2 and 48;2): this bit and 0xRRGGBB.
inline constexpr int kDirectColour = 1 << 24;

struct Attributes {
  int foreground = -1;  // ANSI or palette colour number, or kDirectColour; -1: the terminal's own
  int background = -1;
  bool bold = false;
  bool underline = false;
  bool blink = false;
  bool reverse = false;
  friend bool operator==(const Attributes&, const Attributes&) = default;
};

struct TerminalCell {
  char32_t glyph = U' ';
  Attributes attributes;
};

class AnsiTerminal {
 public:
  // `automatic_margins` and `late_wrap`: the terminfo flags am and xenl.
  AnsiTerminal(int rows, int columns, bool automatic_margins, bool late_wrap);

  void Resize(int rows, int columns);
  // Pre: `bytes` ends with no sequence or character cut short, as each flush of the writer.
  void Take(std::string_view bytes);

  const TerminalCell& At(int row, int column) const { return cells_[row * columns_ + column]; }
  int cursor_row() const { return row_; }
  int cursor_column() const { return column_; }
  bool cursor_visible() const { return cursor_visible_; }
  // The screen scrolled, or a move went off the screen, since the start.
  bool damaged() const { return damaged_; }

 private:
  void Control(char32_t c);
  void Sequence(char final, std::string_view parameters, bool private_mode);
  void Sgr(std::string_view parameters);
  void Print(char32_t glyph);
  void LineFeed();
  void MoveTo(int row, int column);
  void Clear(int from_row, int from_column);

  int rows_, columns_;
  bool wraps_;
  bool late_wrap_;
  std::vector<TerminalCell> cells_;
  int row_ = 0;
  int column_ = 0;
  bool wrap_pending_ = false;
  bool cursor_visible_ = true;
  bool damaged_ = false;
  Attributes attributes_;
};

}  // namespace zentrel::fuzz
