/*
 * Turns a page of character and attribute pairs into a picture of RGBA pixels, and works out where
 * a mouse position or the cursor falls on it. Paint merges the pointer into a copy of the cells,
 * compares the result with what it painted last, and only on a difference redraws the border and
 * the whole page. ColoursOf settles an attribute's colours for both the cells and the cursor box.
 * Paint also records whether anything on the page blinks, and its next call relies on that to
 * decide whether a change of blink phase matters.
 */
#include "canvas_painter.h"

#include <zentrel/screenlib/attribute_look.h>
#include <zentrel/vpc/mouse_driver.h>

#include <algorithm>
#include <cstring>
#include <optional>

namespace zentrel::web::detail {
namespace {

// The monochrome display's green-less phosphor as a grey: normal and bright.
constexpr uint32_t kMonochromeNormal = 0xAAAAAA;
constexpr uint32_t kMonochromeBright = 0xFFFFFF;
// The monochrome display's underline is the cell's next to last scan line.
constexpr int kUnderlineRow = 14;

// A pixel as its bytes red, green, blue, alpha lie in memory.
uint32_t PixelOf(uint32_t rgb) {
  const uint8_t bytes[4] = {static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                            static_cast<uint8_t>(rgb), 0xFF};
  // Copying the bytes, rather than shifting them into a word, keeps red first in memory whatever
  // the host's byte order.
  uint32_t pixel = 0;
  std::memcpy(&pixel, bytes, sizeof pixel);
  return pixel;
}

// Box-drawing characters C0h to DFh run on into the ninth column; the others leave it blank.
bool RunsIntoNinthColumn(uint8_t character) { return character >= 0xC0 && character <= 0xDF; }

// Colours are still 0xRRGGBB here; PaintCell passes them through PixelOf before they reach the
// picture.
struct Colours {
  uint32_t foreground;
  uint32_t background;
  bool glyph;  // the glyph shows (not hidden by blink or by the attribute)
  bool underline;
};

Colours ColoursOf(uint8_t attribute, bool monochrome, bool blink_lit) {
  const zentrel::CellLook look = zentrel::LookOf(monochrome, attribute);
  Colours colours{};
  if (look.coloured) {
    colours.foreground = zentrel::RgbOf(look.foreground);
    colours.background = zentrel::RgbOf(look.background);
  } else if (look.reverse) {
    colours.foreground = 0x000000;
    colours.background = kMonochromeNormal;
  } else {
    colours.foreground = look.bold ? kMonochromeBright : kMonochromeNormal;
    colours.background = 0x000000;
  }
  colours.underline = look.underline;
  colours.glyph = !look.invisible && (blink_lit || !look.blink);
  // An underline goes with its glyph, so a blinking underlined cell hides both at once.
  if (!colours.glyph) colours.underline = false;
  return colours;
}

// Where in the page's cells the pointer's cell starts; nothing while it is hidden or off the page.
std::optional<size_t> PointerCellOf(const ShownPage& page) {
  if (page.pointer_row < 0 || page.pointer_row >= 25 || page.pointer_column < 0 ||
      page.pointer_column >= page.columns) {
    return std::nullopt;
  }
  // Two bytes a cell: row 1, column 2 of an 80-column page starts at (80 + 2) * 2 = 164.
  const size_t at =
      (static_cast<size_t>(page.pointer_row) * page.columns + page.pointer_column) * 2;
  if (at + 1 >= page.cells.size()) return std::nullopt;
  return at;
}

}  // namespace

PageCell PageCellAt(int columns, int x, int y) {
  // Within the picture first, so that no place is too far off to count from.
  const int inside_x = std::clamp(x, 0, kPictureWidth - 1) - kBorder;
  const int inside_y = std::clamp(y, 0, kPictureHeight - 1) - kBorder;
  // A place on the left or top border gives a negative offset, and one on the right or bottom
  // border a cell past the end, so the quotient is clamped too. With 80 columns, x = 751 gives 735
  // / 9 = 81, which becomes column 79.
  return {std::clamp(inside_y / kCellHeight, 0, 24),
          std::clamp(inside_x / CellWidthOf(columns), 0, columns - 1)};
}

CursorBox CursorBoxOf(const ShownPage& page, int row, int column, uint8_t start_line,
                      uint8_t end_line) {
  CursorBox box;
  if ((start_line & 0x20) != 0 || row < 0 || row >= 25 || column < 0 || column >= page.columns) {
    return box;
  }
  const int lines = page.monochrome ? 14 : 8;
  int start = start_line & 0x1F;
  int end = end_line & 0x1F;
  if (start >= lines) return box;  // below the cell: nothing shows
  // Cut before the wrap test: on the colour adapter's 8 lines, a shape of 6 to 13 becomes 6 to 7
  // and does not count as wrapped.
  if (end >= lines) end = lines - 1;
  if (start > end) {  // wraps round: the whole cell
    start = 0;
    end = lines - 1;
  }
  const int width = CellWidthOf(page.columns);
  box.shown = true;
  box.x = kBorder + column * width;
  box.width = width;
  box.y = kBorder + row * kCellHeight + start * kCellHeight / lines;
  box.height = (end + 1) * kCellHeight / lines - start * kCellHeight / lines;
  const size_t at = (static_cast<size_t>(row) * page.columns + column) * 2 + 1;
  const uint8_t attribute = at < page.cells.size() ? page.cells[at] : 0x07;
  box.rgb = ColoursOf(attribute, page.monochrome, true).foreground;
  return box;
}

CanvasPainter::CanvasPainter(const PcFont& font)
    : font_(font), pixels_(static_cast<size_t>(kPictureWidth) * kPictureHeight, PixelOf(0)) {}

std::span<const uint8_t> CanvasPainter::picture() const {
  return {reinterpret_cast<const uint8_t*>(pixels_.data()), pixels_.size() * sizeof(uint32_t)};
}

bool CanvasPainter::Paint(const ShownPage& page, bool blink_lit) {
  std::span<const uint8_t> cells = page.cells;
  // The merge comes before the comparison below, so a pointer that moves or changes its masks
  // counts as a change only where it alters a cell.
  if (const std::optional<size_t> pointer_at = PointerCellOf(page)) {
    // The pointer first: its cell then blinks as its attribute says, as on the PC.
    shown_cells_.assign(cells.begin(), cells.end());
    uint8_t* cell = shown_cells_.data() + *pointer_at;
    const uint16_t shown =
        zentrel::vpc::MouseDriver::PointerOver(static_cast<uint16_t>(cell[1] << 8 | cell[0]),
                                               page.pointer_screen_mask, page.pointer_cursor_mask);
    cell[0] = static_cast<uint8_t>(shown);
    cell[1] = static_cast<uint8_t>(shown >> 8);
    cells = shown_cells_;
  }
  // The sizes are compared first because std::equal reads as many painted cells as there are new
  // ones.
  const bool same_cells = painted_cells_.size() == cells.size() &&
                          std::equal(cells.begin(), cells.end(), painted_cells_.begin());
  // blinks_ still describes the last painted page here. With nothing blinking, a new phase would
  // give the same pixels.
  if (painted_once_ && same_cells && painted_.monochrome == page.monochrome &&
      painted_.columns == page.columns && painted_.border == page.border &&
      (painted_blink_lit_ == blink_lit || !blinks_)) {
    return false;
  }
  painted_once_ = true;
  // This copies only a view of the caller's cells, so later comparisons use painted_cells_ for the
  // bytes.
  painted_ = page;
  painted_blink_lit_ = blink_lit;
  painted_cells_.assign(cells.begin(), cells.end());

  // The monochrome display has no border colour.
  const uint32_t border = PixelOf(page.monochrome ? 0 : zentrel::RgbOf(page.border));
  Fill(0, 0, kPictureWidth, kBorder, border);
  Fill(0, kBorder + kPageHeight, kPictureWidth, kBorder, border);
  Fill(0, kBorder, kBorder, kPageHeight, border);
  Fill(kBorder + kPageWidth, kBorder, kBorder, kPageHeight, border);

  const int width = CellWidthOf(page.columns);
  blinks_ = false;
  for (int row = 0; row < 25; ++row) {
    for (int column = 0; column < page.columns; ++column) {
      const size_t at = (static_cast<size_t>(row) * page.columns + column) * 2;
      // Cells missing from a short page are painted as character 0 with attribute 0.
      const uint8_t character = at + 1 < cells.size() ? cells[at] : 0;
      const uint8_t attribute = at + 1 < cells.size() ? cells[at + 1] : 0;
      PaintCell(kBorder + column * width, kBorder + row * kCellHeight, width, character, attribute,
                page.monochrome, blink_lit);
      if ((attribute & 0x80) != 0) {
        // Judged as if lit, whatever the present phase. Otherwise a page painted while hidden
        // would record no blinking, and its characters would not come back.
        const Colours lit = ColoursOf(attribute, page.monochrome, true);
        const bool blank = std::all_of(font_[character].begin(), font_[character].end(),
                                       [](uint8_t bits) { return bits == 0; });
        if (lit.glyph && (!blank || lit.underline)) blinks_ = true;
      }
    }
  }
  return true;
}

void CanvasPainter::PaintCell(int x, int y, int width, uint8_t character, uint8_t attribute,
                              bool monochrome, bool blink_lit) {
  const Colours colours = ColoursOf(attribute, monochrome, blink_lit);
  const uint32_t foreground = PixelOf(colours.foreground);
  const uint32_t background = PixelOf(colours.background);
  const Glyph& glyph = font_[character];
  const int scale = width / 9;  // 2 in the 40-column modes
  const bool ninth = RunsIntoNinthColumn(character);
  for (int line = 0; line < kCellHeight; ++line) {
    uint32_t* out = &pixels_[static_cast<size_t>(y + line) * kPictureWidth + x];
    const bool underline = colours.underline && line == kUnderlineRow;
    const uint8_t bits = colours.glyph ? glyph[line] : 0;
    for (int dot = 0; dot < 9; ++dot) {
      // The ninth dot repeats the eighth, bit 0, for characters that run on; an underline crosses
      // all nine dots.
      const bool lit = underline || (dot < 8 ? (bits & (0x80 >> dot)) != 0 : ninth && (bits & 1));
      std::fill_n(out + dot * scale, scale, lit ? foreground : background);
    }
  }
}

// Nothing is clipped: the rectangle must lie within the picture.
void CanvasPainter::Fill(int x, int y, int width, int height, uint32_t pixel) {
  for (int line = y; line < y + height; ++line) {
    std::fill_n(&pixels_[static_cast<size_t>(line) * kPictureWidth + x], width, pixel);
  }
}

}  // namespace zentrel::web::detail
