/*
 * Turns a snapshot of the PC's screen into character puts and cursor placements on a Display,
 * leaving out what the terminal already shows. Draw compares the snapshot with a copy of the last
 * one, mixes in the pointer, blanks dark blinking characters, settles which part of the page fits,
 * and draws the changed runs the shadow reports. Edge markers follow the cells, the cursor follows
 * both, and a flush ends the draw. The layout fields are set during Draw and read by the drawing
 * helpers, RowsInUse and PageCellAt, so these rely on an earlier Draw.
 */
#include "renderer.h"

#include <zentrel/screenlib/cp437.h>
#include <zentrel/vpc/mouse_driver.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "doubled_cell.h"

namespace zentrel::terminal::detail {
namespace {

constexpr int kRows = zentrel::vpc::kRows;

// Markers on the edge where part of the page is hidden, in the look of attribute 70h.
constexpr char32_t kMoreAbove = U'▲';
constexpr char32_t kMoreBelow = U'▼';
constexpr char32_t kMoreLeft = U'◄';
constexpr char32_t kMoreRight = U'►';
constexpr uint8_t kMarkerAttribute = 0x70;

bool BlankGlyph(uint8_t character) {
  return character == 0x00 || character == 0x20 || character == 0xFF;
}

// Whether a cell shows anything at all: a glyph that is not blank, or a lit background.
bool ShowsSomething(const CellLook& look, uint8_t character) {
  // A look without colours has no background number to test, so there reverse video stands for a
  // lit cell.
  const bool lit = look.coloured ? look.background != 0 : look.reverse;
  return lit || !(look.invisible || BlankGlyph(character));
}

// Everything of two screens but their cells is alike.
bool AlikeBesideCells(const ShownScreen& a, const ShownScreen& b) {
  // AsLastDrawn skips the whole draw on this answer, so a field added to ShownScreen that changes
  // the picture has to be compared here too.
  return a.adapter == b.adapter && a.columns == b.columns && a.border == b.border &&
         a.cursor_row == b.cursor_row && a.cursor_column == b.cursor_column &&
         a.cursor_start == b.cursor_start && a.cursor_end == b.cursor_end &&
         a.blink_lit == b.blink_lit && a.pointer_row == b.pointer_row &&
         a.pointer_column == b.pointer_column && a.pointer_screen_mask == b.pointer_screen_mask &&
         a.pointer_cursor_mask == b.pointer_cursor_mask;
}

}  // namespace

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
  const zentrel::vpc::MouseDriver& mouse = pc.mouse();
  const zentrel::vpc::MouseDriver::Cell at = mouse.CellIn(pc.mode_info().columns);
  // With any other counter the pointer fields keep their defaults, so a hidden pointer that moves
  // does not make two screens differ.
  if (mouse.counter == 0 && at.row < kRows && at.column < screen.columns) {
    screen.pointer_row = at.row;
    screen.pointer_column = at.column;
    screen.pointer_screen_mask = mouse.screen_mask();
    screen.pointer_cursor_mask = mouse.cursor_mask();
  }
  return screen;
}

CursorShape CursorShapeOf(const ShownScreen& screen) {
  if ((screen.cursor_start & 0x20) != 0) return CursorShape::kHidden;
  if (screen.cursor_row >= kRows || screen.cursor_column >= screen.columns) {
    return CursorShape::kHidden;
  }
  const int start = screen.cursor_start & 0x1F;
  const int end = screen.cursor_end & 0x1F;
  return start > end || end - start + 1 > 2 ? CursorShape::kBlock : CursorShape::kUnderline;
}

// Clearing valid_ defeats the comparison in AsLastDrawn and makes TakeLayout start afresh. Until
// the next Draw, RowsInUse gives 0 and PageCellAt nothing.
void Renderer::Invalidate() {
  valid_ = false;
  display_.Invalidate();
}

Renderer::Viewport Renderer::Follow(const ShownScreen& screen, TerminalSize size) const {
  Viewport view = view_;
  view.rows = std::min(kRows, size.rows);
  view.cells = std::min(screen.columns, size.columns / CellWidth(screen.columns));
  // The page's top left whenever the cursor is in it, else only as far on as the cursor needs;
  // a cursor off the page leaves the view where it was.
  if (screen.cursor_row < kRows && screen.cursor_column < screen.columns) {
    // On a terminal of 24 rows, a cursor in row 24 gives 24 - 24 + 1 = 1, so page rows 1 to 24 are
    // in view with the cursor on the last.
    view.top = std::max(0, screen.cursor_row - view.rows + 1);
    view.left = std::max(0, screen.cursor_column - view.cells + 1);
  }
  // Matters when the cursor is off the page and the old view is kept: with top at 15 and a
  // terminal grown from 10 rows to 20, top comes back to 5, so no row past the page is read.
  view.top = std::clamp(view.top, 0, kRows - view.rows);
  view.left = std::clamp(view.left, 0, screen.columns - view.cells);
  return view;
}

// The result refers either to the caller's cells or to seen_, which the next call may overwrite.
// The copy is made only when the pointer or the dark phase of the blink changes something.
std::span<const uint8_t> Renderer::SeenCells(const ShownScreen& screen) {
  if (screen.blink_lit && screen.pointer_row < 0) return screen.cells;
  seen_.assign(screen.cells.begin(), screen.cells.end());
  // The pointer first: its cell then blinks as its attribute says, as on the PC.
  if (screen.pointer_row >= 0) {
    uint8_t* cell =
        seen_.data() + (screen.pointer_row * screen.columns + screen.pointer_column) * 2;
    const uint16_t shown = zentrel::vpc::MouseDriver::PointerOver(
        static_cast<uint16_t>(cell[1] << 8 | cell[0]), screen.pointer_screen_mask,
        screen.pointer_cursor_mask);
    cell[0] = static_cast<uint8_t>(shown);
    cell[1] = static_cast<uint8_t>(shown >> 8);
  }
  if (screen.blink_lit) return seen_;
  for (size_t at = 0; at < seen_.size(); at += 2) {
    // The attribute stays, so the cell keeps its background while its character is dark.
    if ((seen_[at + 1] & 0x80) != 0) seen_[at] = ' ';
  }
  return seen_;
}

bool Renderer::RowBlinks(const ShownScreen& screen, int row) const {
  const uint8_t* cell = screen.cells.data() + (row * screen.columns + view_.left) * 2;
  for (int column = 0; column < view_.cells; ++column, cell += 2) {
    if ((cell[1] & 0x80) != 0 && LookOf(screen.adapter, cell[1]).blink && !BlankGlyph(cell[0])) {
      return true;
    }
  }
  return false;
}

bool Renderer::Draw(const ShownScreen& shown) {
  const TerminalSize size = display_.Size();
  if (AsLastDrawn(shown, size)) return false;
  // The copy carries the cells as seen and is what gets drawn. `shown` keeps the PC's own cells,
  // which the blink test and the next comparison need.
  ShownScreen screen = shown;
  screen.cells = SeenCells(shown);
  AskForPageSize(size, screen.columns);
  if (size.rows < kSmallestTerminal.rows || size.columns < kSmallestTerminal.columns) {
    // The message depends on the size alone, so changes to the page behind it send nothing.
    if (valid_ && too_small_ && size == size_) return false;
    DrawTooSmall(size);
    return true;
  }
  const bool repainted = TakeLayout(screen, size);
  drawn_ = shown;
  drawn_cells_.assign(shown.cells.begin(), shown.cells.end());
  // The span is pointed at the renderer's own copy, as the caller's cells may change or go away
  // before the next Draw.
  drawn_.cells = drawn_cells_;
  const int rows_changed = shadow_.Update(screen.cells, screen.columns, damage_);
  NoteBlinkingRows(shown, rows_changed, repainted || !shown.blink_lit);
  // DrawDamage stands first so that it runs even after a repaint; the other way round, || would
  // skip it and leave the page undrawn.
  bool drew = DrawDamage(screen, rows_changed) || repainted;
  drew = DrawEdges(screen, drew);
  const bool cursor_placed = cursor_ && PlaceCursor(screen, drew);
  if (!drew && !cursor_placed) return false;
  display_.Flush();
  return true;
}

bool Renderer::AsLastDrawn(const ShownScreen& shown, TerminalSize size) const {
  // Once the screen is being left, markers still on the terminal count as something to send, even
  // if the page is unchanged.
  return valid_ && !too_small_ && size == size_ && (markers_ || !markers_shown_) &&
         AlikeBesideCells(shown, drawn_) &&
         std::equal(shown.cells.begin(), shown.cells.end(), drawn_cells_.begin(),
                    drawn_cells_.end());
}

void Renderer::AskForPageSize(TerminalSize size, int columns) {
  const TerminalSize page = {kRows, columns * CellWidth(columns)};
  // A 40-column page is 40 * 2 = 80 terminal columns wide, the same as an 80-column one, so a
  // switch between the two modes does not ask again.
  if ((size.rows < page.rows || size.columns < page.columns) && size_asked_ != page) {
    display_.RequestSize(page);
    size_asked_ = page;
  }
}

bool Renderer::TakeLayout(const ShownScreen& screen, TerminalSize size) {
  const Viewport view = Follow(screen, size);
  if (valid_ && !too_small_ && size == size_ && view == view_ && screen.adapter == adapter_ &&
      screen.columns == columns_ && screen.border == border_) {
    return false;
  }
  valid_ = true;
  too_small_ = false;
  size_ = size;
  view_ = view;
  adapter_ = screen.adapter;
  columns_ = screen.columns;
  border_ = screen.border;
  // The shadow must forget its cells because the same page cell may now stand elsewhere on the
  // terminal, or under a new look, without having changed itself.
  shadow_.Invalidate();
  markers_shown_ = false;
  // Comes after view_ is set, since DrawBorder reads the number of page rows from it.
  DrawBorder(size, view.cells * CellWidth(screen.columns),
             BorderLook(screen.adapter, screen.border));
  return true;
}

void Renderer::NoteBlinkingRows(const ShownScreen& shown, int rows_changed, bool every_row) {
  // While the blink is dark, a blinking character that changes leaves no damage, so then every
  // row is looked at.
  const int top = view_.top, bottom = view_.top + view_.rows;
  if (every_row) {
    // Reads the PC's own cells: in the seen ones the dark characters are already spaces, and
    // blinks() would turn false in every dark phase.
    for (int row = top; row < bottom; ++row) row_blinks_[row] = RowBlinks(shown, row);
  } else {
    for (int i = 0; i < rows_changed; ++i) {
      const int row = damage_[i].row;
      if (row >= top && row < bottom) row_blinks_[row] = RowBlinks(shown, row);
    }
  }
  // Rows out of view may hold old answers, so they are left out. A view that moves counts as a
  // repaint, which refreshes the rows it brings in.
  blinks_ = std::any_of(row_blinks_.begin() + top, row_blinks_.begin() + bottom,
                        [](bool b) { return b; });
}

bool Renderer::DrawDamage(const ShownScreen& screen, int rows_changed) {
  bool drew = false;
  for (int i = 0; i < rows_changed; ++i) {
    const RowDamage& run = damage_[i];
    if (run.row < view_.top || run.row >= view_.top + view_.rows) continue;
    const int first = std::max(run.first, view_.left);
    // Both ends are inclusive. With cells 0 to 59 in view, a run from 70 to 75 becomes 70 to 59,
    // which draws nothing and does not count as drawing.
    const int last = std::min(run.last, view_.left + view_.cells - 1);
    for (int column = first; column <= last; ++column) DrawCell(screen, run.row, column);
    drew = drew || first <= last;
  }
  return drew;
}

bool Renderer::DrawEdges(const ShownScreen& screen, bool drew) {
  // The cells just drawn may have covered a marker, so the markers are put again after any
  // drawing.
  if (drew && markers_) DrawMarkers(screen.adapter);
  if (markers_ || !markers_shown_) return drew;
  DrawUnderMarkers(screen);
  return true;
}

bool Renderer::PlaceCursor(const ShownScreen& screen, bool drew) {
  const int scale = CellWidth(screen.columns);
  CursorShape shape = CursorShapeOf(screen);
  const int row = screen.cursor_row - view_.top;
  const int column = (screen.cursor_column - view_.left) * scale;
  if (row < 0 || row >= view_.rows || column < 0 || column >= view_.cells * scale) {
    shape = CursorShape::kHidden;
  }
  // Hidden cursors share one position, so a cursor that moves while hidden is not taken for a
  // change.
  const int cursor_row = shape == CursorShape::kHidden ? -1 : row;
  const int cursor_column = shape == CursorShape::kHidden ? -1 : column;
  const bool moved =
      shape != cursor_shape_ || cursor_row != cursor_row_ || cursor_column != cursor_column_;
  // Drawing leaves the terminal's cursor after the last cell, so it is placed after any drawing.
  if (!drew && !moved) return false;
  display_.PlaceCursor(cursor_row, cursor_column, shape);
  cursor_shape_ = shape;
  cursor_row_ = cursor_row;
  cursor_column_ = cursor_column;
  return true;
}

void Renderer::DrawCell(const ShownScreen& screen, int row, int column) {
  const uint8_t* cell = screen.cells.data() + (row * screen.columns + column) * 2;
  const CellLook look = LookOf(screen.adapter, cell[1]);
  const uint8_t character = look.invisible ? 0x20 : cell[0];
  const int terminal_row = row - view_.top;
  if (CellWidth(screen.columns) == 1) {
    display_.Put(terminal_row, column - view_.left, kCp437[character], look);
    return;
  }
  const GlyphPair glyphs = DoubledGlyphs(character);
  display_.Put(terminal_row, (column - view_.left) * 2, glyphs.left, look);
  display_.Put(terminal_row, (column - view_.left) * 2 + 1, glyphs.right, look);
}

std::vector<Renderer::Marker> Renderer::Markers() const {
  std::vector<Marker> markers;
  const int last_row = view_.rows - 1;
  // Counted from the page's width, not the terminal's: in a 40-column mode, 61 terminal columns
  // hold 30 cells, so this is 59 and column 60 is border.
  const int last_column = view_.cells * CellWidth(columns_) - 1;
  const bool below = view_.top + view_.rows < kRows;
  // Rows hidden: on the right edge; columns hidden: on the bottom edge, beside a ▼.
  if (view_.top > 0) markers.push_back({0, last_column, kMoreAbove});
  if (below) markers.push_back({last_row, last_column, kMoreBelow});
  if (view_.left > 0) markers.push_back({last_row, 0, kMoreLeft});
  if (view_.left + view_.cells < columns_) {
    // On a terminal of 60 columns and 20 rows, ▼ takes column 59 of the last row and ► column 58;
    // without ▼, ► takes 59.
    markers.push_back({last_row, below ? last_column - 1 : last_column, kMoreRight});
  }
  return markers;
}

void Renderer::DrawMarkers(zentrel::vpc::AdapterKind adapter) {
  const CellLook look = LookOf(adapter, kMarkerAttribute);
  for (const Marker& marker : Markers())
    display_.Put(marker.row, marker.column, marker.glyph, look);
  markers_shown_ = true;
}

void Renderer::DrawUnderMarkers(const ShownScreen& screen) {
  for (const Marker& marker : Markers()) {
    // Goes from terminal columns back to page cells. In a 40-column mode, columns 58 and 59 both
    // lead to cell 29 of the view, and DrawCell puts both its halves.
    DrawCell(screen, view_.top + marker.row, view_.left + marker.column / CellWidth(columns_));
  }
  markers_shown_ = false;
}

void Renderer::DrawBorder(TerminalSize size, int page_width, const CellLook& look) {
  for (int row = 0; row < size.rows; ++row) {
    // Beside the page the border starts at the page's right edge; below the page it takes the full
    // row.
    for (int column = row < view_.rows ? page_width : 0; column < size.columns; ++column) {
      display_.Put(row, column, U' ', look);
    }
  }
}

int Renderer::RowsInUse(const ShownScreen& screen) const {
  if (!valid_) return 0;
  if (too_small_) return std::min(3, size_.rows);
  const int page_width = view_.cells * CellWidth(screen.columns);
  const bool lit_border = ShowsSomething(BorderLook(screen.adapter, screen.border), 0x20);
  const bool bottom_markers = markers_ && (view_.top + view_.rows < kRows || view_.left > 0 ||
                                           view_.left + view_.cells < screen.columns);
  // Searches from the bottom, so the first row that shows something gives the answer. Blinking is
  // not considered: a character in its dark phase still counts.
  for (int row = size_.rows - 1; row >= 0; --row) {
    const bool border_here = row >= view_.rows || page_width < size_.columns;
    if (lit_border && border_here) return row + 1;
    if (row >= view_.rows) continue;
    if ((bottom_markers && row == view_.rows - 1) || (markers_ && view_.top > 0 && row == 0)) {
      return row + 1;
    }
    const uint8_t* cell =
        screen.cells.data() + ((view_.top + row) * screen.columns + view_.left) * 2;
    for (int column = 0; column < view_.cells; ++column, cell += 2) {
      if (ShowsSomething(LookOf(screen.adapter, cell[1]), cell[0])) return row + 1;
    }
  }
  return 0;
}

std::optional<std::pair<int, int>> Renderer::PageCellAt(int row, int column) const {
  if (!valid_ || too_small_) return std::nullopt;
  // In a 40-column mode, terminal column 21 gives cell 10 of the view; a column in the border
  // gives the view's last cell.
  return std::pair{view_.top + std::clamp(row, 0, view_.rows - 1),
                   view_.left + std::clamp(column / CellWidth(columns_), 0, view_.cells - 1)};
}

void Renderer::DrawTooSmall(TerminalSize size) {
  char needs[64];
  char has[64];
  std::snprintf(needs, sizeof needs, "needs at least %d x %d,", kSmallestTerminal.columns,
                kSmallestTerminal.rows);
  std::snprintf(has, sizeof has, "has %d x %d.", size.columns, size.rows);
  const std::string lines[] = {"Terminal too small:", needs, has};
  const CellLook look = LookOf(zentrel::vpc::AdapterKind::kColour, 0x07);
  for (int row = 0; row < size.rows; ++row) {
    const std::string* text = row < 3 ? &lines[row] : nullptr;
    // Goes over the full width, and the outer loop over the full height, so that spaces wipe out
    // whatever the page left. A narrow terminal cuts the text off.
    for (int column = 0; column < size.columns; ++column) {
      const bool in_text = text != nullptr && column < static_cast<int>(text->size());
      display_.Put(row, column, in_text ? static_cast<char32_t>((*text)[column]) : U' ', look);
    }
  }
  display_.PlaceCursor(-1, -1, CursorShape::kHidden);
  display_.Flush();
  // valid_ with too_small_ tells Draw that the message is up for this size. When the terminal
  // grows, too_small_ makes TakeLayout repaint the page over it.
  valid_ = true;
  too_small_ = true;
  blinks_ = false;
  size_ = size;
  cursor_shape_ = CursorShape::kHidden;
  cursor_row_ = cursor_column_ = -1;
}

}  // namespace zentrel::terminal::detail
