// Paints the PC's shown page as the adapters showed it, pixel by pixel: character cells of 9 x 16
// (18 x 16 in the 40-column modes), the adapter's colours or the monochrome display's looks, and
// the colour adapter's border around the page, and the mouse driver's text pointer over its cell.
// The cursor is not painted: the page shows it over the picture, blinking on its own.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "pc_font.h"

namespace zentrel::web::detail {

inline constexpr int kCellHeight = 16;
inline constexpr int kPageWidth = 720;  // 80 cells of 9, or 40 of 18
inline constexpr int kPageHeight = 400;
inline constexpr int kBorder = 16;  // the border around the page, on every side
inline constexpr int kPictureWidth = kPageWidth + 2 * kBorder;
inline constexpr int kPictureHeight = kPageHeight + 2 * kBorder;

// What the PC shows.
struct ShownPage {
  bool monochrome = false;
  int columns = 80;
  std::span<const uint8_t> cells;  // columns × 25 pairs of character and attribute
  uint8_t border = 0;              // the colour adapter's border colour
  // The mouse pointer's cell, shown as (cell AND screen mask) XOR cursor mask, the cell a word
  // with its attribute high; a row of -1 while the pointer is hidden. Video memory keeps the cell.
  int pointer_row = -1;
  int pointer_column = -1;
  uint16_t pointer_screen_mask = 0xFFFF;
  uint16_t pointer_cursor_mask = 0;
};

// Whether blinking characters show in `frame` of the adapter's refresh: they show for 16 frames,
// then hide for 16.
inline bool BlinkLitIn(uint64_t frame) { return frame / 16 % 2 == 0; }

// Pixels of a cell: 9 wide, 18 in the 40-column modes.
inline int CellWidthOf(int columns) { return columns < 80 ? 18 : 9; }

// A cell of the page, 0-based.
struct PageCell {
  int row;
  int column;
};

// The cell of a page of `columns` at `x`, `y` of the picture; a place on the border or beyond
// is the nearest cell at the page's edge.
PageCell PageCellAt(int columns, int x, int y);

// The cursor as the page draws it over the picture, in the picture's pixels.
struct CursorBox {
  bool shown = false;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  uint32_t rgb = 0;  // the colour of the cell's characters
};

// The cursor at `row`, `column` with the BIOS shape `start_line` to `end_line`: scan lines of the
// colour adapter's 8-line cell (drawn 2 pixels each) or of the monochrome display's 14-line cell.
// Hidden when the start line has bit 5 set or the place is off the page; a shape that wraps
// round fills the cell.
CursorBox CursorBoxOf(const ShownPage& page, int row, int column, uint8_t start_line,
                      uint8_t end_line);

class CanvasPainter {
 public:
  // Pre: `font` outlives the painter.
  explicit CanvasPainter(const PcFont& font);

  // Paints `page`, with blinking characters shown or hidden in their colours. Returns whether
  // the picture changed since the last paint.
  bool Paint(const ShownPage& page, bool blink_lit);

  // kPictureWidth × kPictureHeight pixels, row by row, each the bytes red, green, blue, alpha,
  // as a canvas's ImageData holds them.
  std::span<const uint8_t> picture() const;
  // The page, as of the last paint, has a blinking character that shows something: a glyph
  // that is not blank, or an underline.
  bool blinks() const { return blinks_; }

 private:
  void PaintCell(int x, int y, int width, uint8_t character, uint8_t attribute, bool monochrome,
                 bool blink_lit);
  void Fill(int x, int y, int width, int height, uint32_t pixel);

  const PcFont& font_;
  std::vector<uint32_t> pixels_;
  // What the picture shows, so that an unchanged page costs nothing to paint again.
  std::vector<uint8_t> painted_cells_;  // the pointer's cell as it shows
  std::vector<uint8_t> shown_cells_;    // the page's cells with the pointer over them
  ShownPage painted_{};
  bool painted_blink_lit_ = true;
  bool painted_once_ = false;
  bool blinks_ = false;
};

}  // namespace zentrel::web::detail
