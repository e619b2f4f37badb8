// The renderer and the output writer on random screens and terminals: the bytes they send, taken
// by a model of the terminal, must show the screen they draw.
//
// The input picks an installed terminal type and what it lacks (relative moves, automatic
// margins, the late wrap, colours), then a run of steps: cells, the column count, the adapter,
// the border colour, the cursor, the mouse pointer and its masks and the terminal's size change,
// and each step draws. Whenever the
// page fits, the terminal then shows the cursor where the PC has it (or hidden), the border blank
// and alike all round, and in the rows the step changed, and in all rows at the end, every cell's
// glyph (a blank where the attribute hides it, or where it blinks and the blink is dark; the
// pointer's cell as its masks make it, and no other cell touched by it), each
// cell in the colours and effects its attribute stands for (never the terminal's own blink), and
// cells of one attribute alike. Whatever the size, the terminal never
// scrolls and no move leaves it.
#include <zentrel/screenlib/cp437.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "../fuzz_input.h"
#include "../property.h"
#include "ansi_terminal.h"
#include "doubled_cell.h"
#include "output_writer.h"
#include "renderer.h"
#include "terminals.h"

namespace {

using zentrel::fuzz::AnsiTerminal;
using zentrel::fuzz::Attributes;
using zentrel::fuzz::Input;
using zentrel::fuzz::Require;
using zentrel::vpc::AdapterKind;
using zentrel::vpc::kRows;
namespace detail = zentrel::terminal::detail;

// A display that hands the writer's bytes to the terminal model at every flush.
class ModelDisplay final : public detail::Display {
 public:
  ModelDisplay(const detail::Capabilities& caps, detail::TerminalSize size)
      : writer_(caps), size_(size), terminal_(size.rows, size.columns, caps.am, caps.xenl) {
    writer_.SetSize(size);
    writer_.Clear();
  }

  void Resize(detail::TerminalSize size) {
    size_ = size;
    writer_.SetSize(size);
    terminal_.Resize(size.rows, size.columns);
  }
  const AnsiTerminal& terminal() const { return terminal_; }

  detail::TerminalSize Size() override { return size_; }
  void Invalidate() override { writer_.Clear(); }
  void Put(int row, int column, char32_t glyph, const detail::CellLook& look) override {
    Require(row >= 0 && row < size_.rows && column >= 0 && column < size_.columns);
    writer_.Put(row, column, glyph, look);
  }
  void PlaceCursor(int row, int column, detail::CursorShape shape) override {
    writer_.PlaceCursor(row, column, shape);
  }
  void Flush() override {
    terminal_.Take(writer_.bytes());
    writer_.Sent();
  }
  void Bell() override { writer_.Bell(); }

 private:
  detail::OutputWriter writer_;
  detail::TerminalSize size_;
  AnsiTerminal terminal_;
};

// The terminal's colours with its own pair read as the PC's grey on black.
int Resolved(int colour, int own) { return colour < 0 ? own : colour; }

class Check {
 public:
  Check(const detail::Capabilities& caps, const detail::ShownScreen& screen,
        const AnsiTerminal& terminal, detail::TerminalSize size)
      : caps_(caps), screen_(screen), terminal_(terminal), size_(size) {}

  // Rows first to last of the page.
  void Page(int first, int last) {
    const int scale = detail::CellWidth(screen_.columns);
    for (int row = first; row <= last; ++row) {
      for (int column = 0; column < screen_.columns; ++column) {
        const uint8_t* memory = &screen_.cells[(row * screen_.columns + column) * 2];
        uint8_t cell[2] = {memory[0], memory[1]};
        if (row == screen_.pointer_row && column == screen_.pointer_column) {
          const uint16_t word = ((cell[1] << 8 | cell[0]) & screen_.pointer_screen_mask) ^
                                screen_.pointer_cursor_mask;
          cell[0] = static_cast<uint8_t>(word);
          cell[1] = static_cast<uint8_t>(word >> 8);
        }
        const detail::CellLook look = detail::LookOf(screen_.adapter, cell[1]);
        const bool dark = look.blink && !screen_.blink_lit;
        const uint8_t character = look.invisible || dark ? 0x20 : cell[0];
        // 40 columns: each cell two terminal columns wide, lines and blocks running on.
        const detail::GlyphPair glyphs = scale == 1
                                             ? detail::GlyphPair{zentrel::kCp437[character], U' '}
                                             : detail::DoubledGlyphs(character);
        for (int half = 0; half < scale; ++half) {
          if (Undrawable(row, column * scale + half)) continue;
          const auto& shown = terminal_.At(row, column * scale + half);
          Require(shown.glyph == (half == 0 ? glyphs.left : glyphs.right));
          Looks(shown.attributes, look, cell[1]);
        }
      }
    }
  }

  void Border() {
    const detail::TerminalSize size = size_;
    const int width = screen_.columns * detail::CellWidth(screen_.columns);
    std::optional<Attributes> border;
    for (int row = 0; row < size.rows; ++row) {
      for (int column = row < kRows ? width : 0; column < size.columns; ++column) {
        if (Undrawable(row, column)) continue;
        const auto& shown = terminal_.At(row, column);
        Require(shown.glyph == U' ');
        if (!border) border = shown.attributes;
        Require(shown.attributes == *border);
      }
    }
    if (border && coloured() && screen_.adapter == AdapterKind::kColour) {
      const detail::CellLook look = detail::BorderLook(screen_.adapter, screen_.border);
      Require(Resolved(border->background, Expected(0)) == Expected(look.background));
    }
  }

  void Cursor() {
    const detail::CursorShape shape = detail::CursorShapeOf(screen_);
    // A terminal without civis cannot hide its cursor; one without cnorm does not need to.
    if (!caps_.civis.empty() && !caps_.cnorm.empty())
      Require(terminal_.cursor_visible() == (shape != detail::CursorShape::kHidden));
    if (shape == detail::CursorShape::kHidden) return;
    Require(terminal_.cursor_row() == screen_.cursor_row);
    Require(terminal_.cursor_column() ==
            screen_.cursor_column * detail::CellWidth(screen_.columns));
  }

 private:
  bool coloured() const { return caps_.colors > 0; }
  // What the terminal model holds for `pc_colour`: the writer's colour number at the depth the
  // terminal takes (direct colour only where it speaks ECMA-48's sequences).
  int Expected(uint8_t pc_colour) const {
    const detail::ColourDepth depth =
        detail::DepthOf(caps_.colors, caps_.rgb && caps_.setaf.starts_with("\x1b["));
    const int number = static_cast<int>(detail::TerminalColourOf(pc_colour & 15, depth));
    return depth == detail::ColourDepth::kDirect ? zentrel::fuzz::kDirectColour | number : number;
  }
  // Without the late wrap and without a way to turn automatic margins off, the bottom right
  // cell stays undrawn rather than scroll the terminal.
  bool Undrawable(int row, int column) const {
    const bool no_way = caps_.am && !caps_.xenl && (caps_.rmam.empty() || caps_.smam.empty());
    return no_way && row == size_.rows - 1 && column == size_.columns - 1;
  }

  void Looks(const Attributes& shown, const detail::CellLook& look, uint8_t attribute) {
    std::optional<Attributes>& seen = seen_[attribute];
    if (!seen) seen = shown;
    Require(*seen == shown);
    // An effect the terminal has must show exactly where the attribute asks for it.
    const auto effect = [](const std::string& capability, bool shown, bool wanted) {
      Require(capability.empty() || shown == wanted);
    };
    Require(!shown.blink);
    if (!look.coloured) {
      effect(caps_.bold, shown.bold, look.bold);
      effect(caps_.smul, shown.underline, look.underline);
      effect(caps_.rev, shown.reverse, look.reverse);
    } else if (coloured()) {
      Require(Resolved(shown.foreground, Expected(7)) == Expected(look.foreground));
      Require(Resolved(shown.background, Expected(0)) == Expected(look.background));
      Require(!shown.reverse && !shown.underline);
    }
  }

  const detail::Capabilities& caps_;
  const detail::ShownScreen& screen_;
  const AnsiTerminal& terminal_;
  detail::TerminalSize size_;
  std::array<std::optional<Attributes>, 256> seen_;  // by attribute byte
};

// The terminal as the input has it: an installed type, less what the input takes away.
detail::Capabilities TerminalOf(Input& in) {
  const auto& terminals = zentrel::fuzz::Terminals();
  detail::Capabilities caps = terminals[in.Byte() % terminals.size()].caps;
  const uint16_t without = in.Word();
  std::string* optional[] = {&caps.hpa,  &caps.vpa,  &caps.cuf, &caps.cub,  &caps.cuf1,
                             &caps.cub1, &caps.home, &caps.cr,  &caps.rmam, &caps.cvvis};
  for (int i = 0; i < 10; ++i)
    if (without & (1 << i)) optional[i]->clear();
  if (without & (1 << 10)) caps.xenl = false;
  if (without & (1 << 11)) caps.am = false;
  if (without & (1 << 12)) caps.msgr = false;
  if ((without & (1 << 13)) && caps.colors > 16) caps.colors = 16;
  if ((without & (1 << 14)) && caps.colors > 8) caps.colors = 8;
  if (without & (1 << 15)) caps.rgb = true;  // COLORTERM says so
  return caps;
}

// After a draw: the terminal never scrolled and, where the page fits, shows rows first to last
// of it, the border and the cursor.
void CheckDrawn(const detail::Capabilities& caps, const detail::ShownScreen& screen,
                ModelDisplay& display, int first_row, int last_row) {
  Require(!display.terminal().damaged());
  const detail::TerminalSize size = display.Size();
  if (size.rows < kRows || size.columns < screen.columns * detail::CellWidth(screen.columns))
    return;
  Check check(caps, screen, display.terminal(), size);
  check.Page(first_row, last_row);
  check.Border();
  check.Cursor();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Input in(data, size);
  const detail::Capabilities caps = TerminalOf(in);
  detail::ShownScreen screen;
  std::vector<uint8_t> cells(80 * kRows * 2);
  for (size_t i = 0; i < cells.size(); i += 2) cells[i] = ' ', cells[i + 1] = 0x07;
  detail::TerminalSize terminal_size{kRows, 80};
  ModelDisplay display(caps, terminal_size);
  detail::Renderer renderer(display);

  // Whole repaints (a new column count, adapter, border or size) cost the most: they come less
  // often than changes of cells and the cursor, and one input has at most one beyond the first,
  // so that every input's work stays bounded.
  int repaints = 0;
  for (int step = 0; step < 6 && !in.empty(); ++step) {
    uint8_t what = in.Byte();
    if (what % 32 >= 28 && ++repaints > 1) what = static_cast<uint8_t>(what & 0xE0);
    // Blinking characters show or are dark in this step's draw.
    screen.blink_lit = (what & 0x20) == 0;
    // The page rows to check after this step: those it changed (all of them at the end).
    int first_row = kRows;
    int last_row = -1;
    switch (what % 32) {
      case 28:
        screen.columns = screen.columns == 80 ? 40 : 80;
        screen.pointer_row = -1;  // the driver's cells change with the mode
        break;
      case 29:
        screen.adapter = screen.adapter == AdapterKind::kColour ? AdapterKind::kMonochrome
                                                                : AdapterKind::kColour;
        screen.border = in.Byte();
        break;
      case 27:  // the mouse pointer moves, or hides, and may take other masks
        screen.pointer_row = in.Byte() % (kRows + 1) - 1;
        screen.pointer_column = in.Byte() % screen.columns;
        if (what & 0x80) {
          screen.pointer_screen_mask = in.Word();
          screen.pointer_cursor_mask = in.Word();
        }
        first_row = 0;
        last_row = kRows - 1;
        break;
      case 24:
      case 25:
      case 26:
        screen.cursor_row = in.Byte() % 28;
        screen.cursor_column = in.Byte() % 84;
        screen.cursor_start = in.Byte();
        screen.cursor_end = in.Byte();
        break;
      case 30: {  // mostly large enough for the page, sometimes not
        const uint8_t rows = in.Byte(), columns = in.Byte();
        terminal_size = {rows & 0x80 ? 1 + rows % 40 : kRows + rows % 6,
                         columns & 0x80 ? 1 + columns % 100 : 80 + columns % 12};
        display.Resize(terminal_size);
        renderer.Invalidate();
        break;
      }
      case 31:
        renderer.Invalidate();
        break;
      default: {  // a run of cells
        const size_t cells_shown = size_t(screen.columns) * kRows;
        size_t at = in.Word() % cells_shown;
        first_row = std::min<int>(first_row, static_cast<int>(at / screen.columns));
        const uint8_t ch = in.Byte(), attribute = in.Byte();
        for (int n = 1 + in.Byte() % 100; n > 0 && at < cells_shown; --n, ++at) {
          cells[at * 2] = static_cast<uint8_t>(ch + n * (what >> 7));
          cells[at * 2 + 1] = static_cast<uint8_t>(attribute + n * ((what >> 6) & 1));
        }
        last_row = std::max<int>(last_row, static_cast<int>((at - 1) / screen.columns));
        break;
      }
    }
    screen.cells = std::span<const uint8_t>(cells).first(size_t(screen.columns) * kRows * 2);
    renderer.Draw(screen);
    CheckDrawn(caps, screen, display, first_row, last_row);
  }
  // And all of it at the end.
  if (screen.cells.empty()) return 0;
  CheckDrawn(caps, screen, display, 0, kRows - 1);
  return 0;
}
