/*
 * Keeps a grid of cells up to date from a stream of terminal bytes. Take splits the bytes into
 * control sequences, control characters and UTF-8 characters and passes them to Sequence, Control
 * and Print, which share the cursor, the attributes in force and the pending wrap. Attributes set
 * by one sequence colour every later glyph until changed, so bytes must arrive in order. Damage is
 * only ever set, never cleared, while the cursor is held on the screen.
 */
#include "ansi_terminal.h"

#include <algorithm>
#include <string>

namespace zentrel::fuzz {
namespace {

// The numbers of a parameter string ("1;30;48;5;4"); an empty one is 0.
std::vector<int> Numbers(std::string_view parameters) {
  // Starting with one 0 means the result is never empty, so callers may read element 0 unchecked;
  // "1;;5" gives 1, 0, 5.
  std::vector<int> numbers(1, 0);
  for (char c : parameters) {
    if (c == ';' || c == ':') {
      numbers.push_back(0);
    } else if (c >= '0' && c <= '9') {
      // The cap keeps a long run of digits from overflowing: the largest value before it is 9999 *
      // 10 + 9.
      numbers.back() = std::min(numbers.back() * 10 + (c - '0'), 9999);
    }
  }
  return numbers;
}

// A missing number and an explicit 0 both give the fallback.
int First(std::string_view parameters, int fallback) {
  const int n = Numbers(parameters)[0];
  return n == 0 ? fallback : n;
}

}  // namespace

AnsiTerminal::AnsiTerminal(int rows, int columns, bool automatic_margins, bool late_wrap)
    : rows_(rows),
      columns_(columns),
      wraps_(automatic_margins),
      late_wrap_(late_wrap),
      cells_(static_cast<size_t>(rows * columns)) {}

void AnsiTerminal::Resize(int rows, int columns) {
  std::vector<TerminalCell> cells(static_cast<size_t>(rows * columns));
  // At indexes by the old columns_, so the copy must come before the new size is stored.
  for (int r = 0; r < std::min(rows, rows_); ++r)
    for (int c = 0; c < std::min(columns, columns_); ++c) cells[r * columns + c] = At(r, c);
  cells_ = std::move(cells);
  rows_ = rows;
  columns_ = columns;
  row_ = std::min(row_, rows - 1);
  column_ = std::min(column_, columns - 1);
  wrap_pending_ = false;
}

void AnsiTerminal::Take(std::string_view bytes) {
  size_t i = 0;
  while (i < bytes.size()) {
    const auto b = static_cast<uint8_t>(bytes[i]);
    if (b == 0x1B && i + 1 < bytes.size()) {
      const char kind = bytes[i + 1];
      if (kind == '[') {
        size_t end = i + 2;
        // The '?' is left out of the parameters: ESC [ ? 25 h reaches Sequence as "25", final 'h',
        // private.
        const bool private_mode = end < bytes.size() && bytes[end] == '?';
        if (private_mode) ++end;
        const size_t start = end;
        while (end < bytes.size() && (bytes[end] < 0x40 || bytes[end] > 0x7E)) ++end;
        if (end == bytes.size()) {
          damaged_ = true;  // a sequence cut short
          return;
        }
        Sequence(bytes[end], bytes.substr(start, end - start), private_mode);
        i = end + 1;
      } else if (kind == '(' || kind == ')' || kind == '*' || kind == '+') {
        i += 3;  // a character set designation
      } else {
        i += 2;  // keypad modes and the like: nothing shown
      }
      continue;
    }
    if (b < 0x20 || b == 0x7F) {
      Control(b);
      ++i;
      continue;
    }
    // UTF-8.
    char32_t glyph = b;
    // The lead byte gives the length and top bits, each later byte six more: E2 94 80 goes 0x2,
    // 0x94, 0x2500.
    size_t length = 1;
    if (b >= 0xF0) {
      glyph = b & 0x07, length = 4;
    } else if (b >= 0xE0) {
      glyph = b & 0x0F, length = 3;
    } else if (b >= 0xC0) {
      glyph = b & 0x1F, length = 2;
    }
    for (size_t k = 1; k < length && i + k < bytes.size(); ++k)
      glyph = (glyph << 6) | (static_cast<uint8_t>(bytes[i + k]) & 0x3F);
    Print(glyph);
    i += length;
  }
}

void AnsiTerminal::Control(char32_t c) {
  switch (c) {
    case '\r':
      column_ = 0;
      wrap_pending_ = false;
      break;
    case '\n':
      LineFeed();
      break;
    case '\b':
      if (column_ > 0) --column_;
      wrap_pending_ = false;
      break;
    default:
      break;  // BEL, SI, SO: nothing shown
  }
}

void AnsiTerminal::LineFeed() {
  wrap_pending_ = false;
  if (row_ + 1 < rows_) {
    ++row_;
  } else {
    damaged_ = true;  // the screen scrolls
  }
}

void AnsiTerminal::MoveTo(int row, int column) {
  // Noted before the clamp, which would otherwise hide that the move went off the screen.
  if (row < 0 || row >= rows_ || column < 0 || column >= columns_) damaged_ = true;
  row_ = std::clamp(row, 0, rows_ - 1);
  column_ = std::clamp(column, 0, columns_ - 1);
  wrap_pending_ = false;
}

void AnsiTerminal::Clear(int from_row, int from_column) {
  // Cells lie row by row, so one run covers the rest of this row and all rows below it.
  for (int i = from_row * columns_ + from_column; i < rows_ * columns_; ++i) {
    // Erased cells keep the background in force but no other attribute.
    cells_[i] = TerminalCell{U' ', Attributes{-1, attributes_.background}};
  }
}

void AnsiTerminal::Sequence(char final, std::string_view parameters, bool private_mode) {
  if (private_mode) {
    const std::vector<int> modes = Numbers(parameters);
    for (int mode : modes) {
      if (mode == 25) cursor_visible_ = final == 'h';
      if (mode == 7) wraps_ = final == 'h';
      if (mode == 47 || mode == 1047 || mode == 1049) damaged_ = true;  // never used
    }
    return;
  }
  // An intermediate byte makes it a different command, so its final letter must not be read as one
  // of those below.
  if (parameters.find_first_of(" !\"#$%&'()*+,-./") != std::string_view::npos) return;
  switch (final) {
    case 'H':
    case 'f': {
      const std::vector<int> n = Numbers(parameters);
      // Positions count from 1, and 0 or nothing means 1: "5;10" goes to row 4, column 9, and ""
      // to the top left.
      MoveTo(std::max(n[0], 1) - 1, std::max(n.size() > 1 ? n[1] : 1, 1) - 1);
      break;
    }
    case 'G':
    case '`':
      MoveTo(row_, First(parameters, 1) - 1);
      break;
    case 'd':
      MoveTo(First(parameters, 1) - 1, column_);
      break;
    case 'C':
      MoveTo(row_, column_ + First(parameters, 1));
      break;
    case 'D':
      MoveTo(row_, column_ - First(parameters, 1));
      break;
    case 'A':
      MoveTo(row_ - First(parameters, 1), column_);
      break;
    case 'B':
      MoveTo(row_ + First(parameters, 1), column_);
      break;
    case 'J':
      if (Numbers(parameters)[0] == 2) {
        Clear(0, 0);
      } else {
        Clear(row_, column_);
      }
      break;
    case 'm':
      Sgr(parameters);
      break;
    default:
      break;  // cursor styles, device queries: nothing drawn
  }
}

void AnsiTerminal::Sgr(std::string_view parameters) {
  // Empty parameters read as a single 0, so a bare ESC [ m resets everything.
  const std::vector<int> n = Numbers(parameters);
  for (size_t i = 0; i < n.size(); ++i) {
    const int p = n[i];
    if (p == 0) {
      attributes_ = Attributes{};
    } else if (p == 1) {
      attributes_.bold = true;
    } else if (p == 22) {
      attributes_.bold = false;
    } else if (p == 4) {
      attributes_.underline = true;
    } else if (p == 24) {
      attributes_.underline = false;
    } else if (p == 5) {
      attributes_.blink = true;
    } else if (p == 25) {
      attributes_.blink = false;
    } else if (p == 7) {
      attributes_.reverse = true;
    } else if (p == 27) {
      attributes_.reverse = false;
    } else if (p >= 30 && p <= 37) {
      attributes_.foreground = p - 30;
    } else if (p >= 90 && p <= 97) {
      attributes_.foreground = p - 90 + 8;
    } else if (p == 39) {
      attributes_.foreground = -1;
    } else if (p >= 40 && p <= 47) {
      attributes_.background = p - 40;
    } else if (p >= 100 && p <= 107) {
      attributes_.background = p - 100 + 8;
    } else if (p == 49) {
      attributes_.background = -1;
    } else if ((p == 38 || p == 48) && i + 2 < n.size() && n[i + 1] == 5) {
      (p == 38 ? attributes_.foreground : attributes_.background) = n[i + 2];
      // Skips the numbers just used; otherwise the 5 in "38;5;4" would turn on blink and the 4
      // underline.
      i += 2;
    } else if ((p == 38 || p == 48) && i + 4 < n.size() && n[i + 1] == 2) {
      (p == 38 ? attributes_.foreground : attributes_.background) =
          kDirectColour | (n[i + 2] & 0xFF) << 16 | (n[i + 3] & 0xFF) << 8 | (n[i + 4] & 0xFF);
      i += 4;
    }
  }
}

void AnsiTerminal::Print(char32_t glyph) {
  // The wrap put off by the last column happens only now that another glyph follows.
  if (wrap_pending_) {
    column_ = 0;
    LineFeed();
  }
  cells_[row_ * columns_ + column_] = TerminalCell{glyph, attributes_};
  if (column_ + 1 < columns_) {
    ++column_;
  } else if (wraps_ && late_wrap_) {
    // The cursor stays in the last column, and a carriage return or move drops the wrap, so
    // filling the bottom right cell does not scroll.
    wrap_pending_ = true;
  } else if (wraps_) {
    // Without the late wrap the line feed comes at once, and on the bottom row it counts as
    // damage.
    column_ = 0;
    LineFeed();
  }
}

}  // namespace zentrel::fuzz
