#include "renderer.h"

#include <zentrel/screenlib/cp437.h>

#include <cstdio>
#include <string>

namespace zentrel::terminal::detail {

ShownScreen ShownScreenOf(const zentrel::vpc::VirtualPc& pc) {
  ShownScreen screen;
  screen.adapter = pc.adapter();
  screen.columns = pc.mode_info().columns;
  screen.cells = pc.ShownCells();
  screen.border = pc.border_colour();
  const zentrel::CursorPlace place = pc.cursor(pc.shown_page());
  screen.cursor_row = place.row;
  screen.cursor_column = place.column;
  screen.cursor_start = pc.cursor_start_line();
  screen.cursor_end = pc.cursor_end_line();
  return screen;
}

CursorShape CursorShapeOf(const ShownScreen& screen) {
  if ((screen.cursor_start & 0x20) != 0) return CursorShape::kHidden;
  if (screen.cursor_row >= zentrel::vpc::kRows || screen.cursor_column >= screen.columns) {
    return CursorShape::kHidden;
  }
  const int start = screen.cursor_start & 0x1F;
  const int end = screen.cursor_end & 0x1F;
  return start > end || end - start + 1 > 2 ? CursorShape::kBlock : CursorShape::kUnderline;
}

void Renderer::Invalidate() {
  valid_ = false;
  display_.Invalidate();
}

bool Renderer::Draw(const ShownScreen& screen) {
  const TerminalSize size = display_.Size();
  const int scale = CellWidth(screen.columns);
  const int width = screen.columns * scale;
  if (size.rows < zentrel::vpc::kRows || size.columns < width) {
    if (valid_ && too_small_ && size == size_) return false;
    DrawTooSmall(size, width);
    return true;
  }

  const bool full = !valid_ || too_small_ || size != size_ || screen.adapter != adapter_ ||
                    screen.columns != columns_ || screen.border != border_;
  if (full) {
    shadow_.Invalidate();
    DrawBorder(size, width, BorderLook(screen.adapter, screen.border));
    valid_ = true;
    too_small_ = false;
    size_ = size;
    adapter_ = screen.adapter;
    columns_ = screen.columns;
    border_ = screen.border;
  }

  const int rows_changed = shadow_.Update(screen.cells, screen.columns, damage_);
  for (int i = 0; i < rows_changed; ++i) {
    const RowDamage& run = damage_[i];
    const uint8_t* cell = screen.cells.data() + (run.row * screen.columns + run.first) * 2;
    for (int column = run.first; column <= run.last; ++column, cell += 2) {
      const CellLook look = LookOf(screen.adapter, cell[1]);
      const char32_t glyph = look.invisible ? U' ' : kCp437[cell[0]];
      display_.Put(run.row, column * scale, glyph, look);
      if (scale == 2) display_.Put(run.row, column * scale + 1, U' ', look);
    }
  }

  const CursorShape shape = CursorShapeOf(screen);
  const int cursor_row = shape == CursorShape::kHidden ? -1 : screen.cursor_row;
  const int cursor_column = shape == CursorShape::kHidden ? -1 : screen.cursor_column * scale;
  const bool cursor_moved =
      shape != cursor_shape_ || cursor_row != cursor_row_ || cursor_column != cursor_column_;
  if (!full && rows_changed == 0 && !cursor_moved) return false;
  // Drawing leaves the terminal's cursor after the last cell, so place it after any drawing.
  display_.PlaceCursor(cursor_row, cursor_column, shape);
  cursor_shape_ = shape;
  cursor_row_ = cursor_row;
  cursor_column_ = cursor_column;
  display_.Flush();
  return true;
}

void Renderer::DrawBorder(TerminalSize size, int width, const CellLook& look) {
  for (int row = 0; row < size.rows; ++row) {
    for (int column = row < zentrel::vpc::kRows ? width : 0; column < size.columns; ++column) {
      display_.Put(row, column, U' ', look);
    }
  }
}

void Renderer::DrawTooSmall(TerminalSize size, int width) {
  char needs[64];
  std::snprintf(needs, sizeof needs, "needs %d x %d, has %d x %d", width, zentrel::vpc::kRows,
                size.columns, size.rows);
  const std::string lines[] = {"Terminal too small:", needs, "Please enlarge it."};
  const CellLook look = LookOf(zentrel::vpc::AdapterKind::kColour, 0x07);
  for (int row = 0; row < size.rows; ++row) {
    const std::string* text = row < 3 ? &lines[row] : nullptr;
    for (int column = 0; column < size.columns; ++column) {
      const bool in_text = text != nullptr && column < static_cast<int>(text->size());
      display_.Put(row, column, in_text ? static_cast<char32_t>((*text)[column]) : U' ', look);
    }
  }
  display_.PlaceCursor(-1, -1, CursorShape::kHidden);
  display_.Flush();
  valid_ = true;
  too_small_ = true;
  size_ = size;
  cursor_shape_ = CursorShape::kHidden;
  cursor_row_ = cursor_column_ = -1;
}

}  // namespace zentrel::terminal::detail
