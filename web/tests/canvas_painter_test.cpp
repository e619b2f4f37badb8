#include "canvas_painter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace zentrel::web::detail {
namespace {

// A font with three glyphs worth looking at: 'A' lights its first and last (eighth) dot on line
// 0, the box line C4h lights all eight on line 8, and 'X' is all dots. The rest are blank.
PcFont TestFont() {
  PcFont font{};
  font['A'][0] = 0x81;
  font[0xC4][8] = 0xFF;
  font['X'].fill(0xFF);
  return font;
}

class Painted : public ::testing::Test {
 protected:
  Painted() : font_(TestFont()), painter_(font_) {}

  // A page of `columns` with every cell 00h on 07h, then `character` with `attribute` at the top
  // left, painted.
  void Paint(uint8_t character, uint8_t attribute, bool monochrome = false, int columns = 80,
             bool blink_lit = true, uint8_t border = 0) {
    cells_.assign(static_cast<size_t>(columns) * 25 * 2, 0);
    for (size_t i = 1; i < cells_.size(); i += 2) cells_[i] = 0x07;
    cells_[0] = character;
    cells_[1] = attribute;
    ShownPage page{monochrome, columns, cells_, border};
    painter_.Paint(page, blink_lit);
  }

  // The colour of the pixel at `x`, `y` of the page (the border is outside it) as 0xRRGGBB.
  uint32_t At(int x, int y) const {
    const auto picture = painter_.picture();
    const size_t at = (static_cast<size_t>(y + kBorder) * kPictureWidth + x + kBorder) * 4;
    EXPECT_EQ(picture[at + 3], 0xFF);
    return picture[at] << 16 | picture[at + 1] << 8 | picture[at + 2];
  }

  PcFont font_;
  CanvasPainter painter_;
  std::vector<uint8_t> cells_;
};

TEST_F(Painted, CellsShowTheGlyphInTheAdaptersColours) {
  Paint('A', 0x1E);  // yellow on blue
  EXPECT_EQ(At(0, 0), 0xFFFF55u);
  EXPECT_EQ(At(1, 0), 0x0000AAu);
  EXPECT_EQ(At(7, 0), 0xFFFF55u);
  EXPECT_EQ(At(8, 0), 0x0000AAu);  // the ninth column stays blank for letters
  EXPECT_EQ(At(0, 1), 0x0000AAu);
  EXPECT_EQ(At(9, 0), 0x000000u);  // the next cell, 00h on 07h
  Paint(0xC4, 0x06);               // brown, not dark yellow
  EXPECT_EQ(At(8, 8), 0xAA5500u);  // box lines run on through the ninth column
  EXPECT_EQ(At(9, 8), 0x000000u);
}

TEST_F(Painted, FortyColumnCellsAreTwiceAsWide) {
  Paint('A', 0x0F, false, 40);
  EXPECT_EQ(At(0, 0), 0xFFFFFFu);
  EXPECT_EQ(At(1, 0), 0xFFFFFFu);
  EXPECT_EQ(At(2, 0), 0x000000u);
  EXPECT_EQ(At(15, 0), 0xFFFFFFu);
  EXPECT_EQ(At(16, 0), 0x000000u);
  EXPECT_EQ(CellWidthOf(40), 18);
}

TEST_F(Painted, TheBorderIsTheColourAdaptersAlone) {
  Paint(' ', 0x07, false, 80, true, 0x09);
  EXPECT_EQ(At(-1, -1), 0x5555FFu);
  EXPECT_EQ(At(kPageWidth, kPageHeight), 0x5555FFu);
  Paint(' ', 0x07, true, 80, true, 0x09);
  EXPECT_EQ(At(-1, -1), 0x000000u);
}

TEST_F(Painted, BlinkingCharactersHideInTheirColours) {
  Paint('X', 0x9E, false, 80, false);
  EXPECT_EQ(At(0, 0), 0x0000AAu);
  EXPECT_TRUE(painter_.blinks());
  Paint('X', 0x9E, false, 80, true);
  EXPECT_EQ(At(0, 0), 0xFFFF55u);
  Paint(' ', 0x9E);  // a blank blinks unseen: nothing to redraw for it
  EXPECT_FALSE(painter_.blinks());
}

TEST_F(Painted, TheMonochromeDisplayShowsItsEffects) {
  Paint('X', 0x07, true);
  EXPECT_EQ(At(0, 0), 0xAAAAAAu);
  Paint('X', 0x0F, true);
  EXPECT_EQ(At(0, 0), 0xFFFFFFu);
  Paint('X', 0x70, true);
  EXPECT_EQ(At(0, 0), 0x000000u);
  Paint(' ', 0x70, true);
  EXPECT_EQ(At(0, 0), 0xAAAAAAu);
  Paint('X', 0x00, true);  // hidden
  EXPECT_EQ(At(0, 0), 0x000000u);
  Paint(' ', 0x01, true);  // underlined, on its fifteenth line across all nine columns
  EXPECT_EQ(At(0, 13), 0x000000u);
  EXPECT_EQ(At(0, 14), 0xAAAAAAu);
  EXPECT_EQ(At(8, 14), 0xAAAAAAu);
}

TEST_F(Painted, AnUnchangedPageIsNotPaintedAgain) {
  std::vector<uint8_t> cells(80 * 25 * 2, 0);
  ShownPage page{false, 80, cells, 0};
  EXPECT_TRUE(painter_.Paint(page, true));
  EXPECT_FALSE(painter_.Paint(page, true));
  EXPECT_FALSE(painter_.Paint(page, false));  // nothing blinks
  cells[1] = 0x9E;
  cells[0] = 'X';
  EXPECT_TRUE(painter_.Paint(page, false));
  EXPECT_TRUE(painter_.Paint(page, true));  // now the blink shows
  page.border = 1;
  EXPECT_TRUE(painter_.Paint(page, true));
}

// The text pointer over 'A' on 1Eh (yellow on blue), or over the blank cell beside it, drawn
// through its masks: the page's cells themselves never change.
TEST_F(Painted, ThePointerShowsItsCellThroughItsMasks) {
  struct Case {
    const char* what;
    int columns;
    int row;
    int column;
    uint16_t screen_mask;
    uint16_t cursor_mask;
    int x;           // a pixel of the pointer's cell, on its top line
    uint32_t first;  // the cell's dot at x (lit for 'A'), and the next one
    uint32_t second;
  };
  const Case cases[] = {
      {"the default masks invert the colours", 80, 0, 0, 0x77FF, 0x7700, 0, 0x0000AA, 0xAA5500},
      {"a block of its own: 'X' in bright white", 80, 0, 0, 0x0000, 0x0F58, 0, 0xFFFFFF, 0xFFFFFF},
      {"the next cell, twice as wide in 40 columns", 40, 0, 1, 0x77FF, 0x7700, 18, 0xAAAAAA,
       0xAAAAAA},
      {"hidden", 80, -1, 0, 0x0000, 0x0F58, 0, 0xFFFF55, 0x0000AA},
  };
  for (const Case& c : cases) {
    cells_.assign(static_cast<size_t>(c.columns) * 25 * 2, 0);
    for (size_t i = 1; i < cells_.size(); i += 2) cells_[i] = 0x07;
    cells_[0] = 'A';
    cells_[1] = 0x1E;
    const std::vector<uint8_t> memory = cells_;
    ShownPage page{false, c.columns, cells_, 0, c.row, c.column, c.screen_mask, c.cursor_mask};
    painter_.Paint(page, true);
    EXPECT_EQ(At(c.x, 0), c.first) << c.what;
    EXPECT_EQ(At(c.x + (c.columns == 40 ? 2 : 1), 0), c.second) << c.what;
    EXPECT_EQ(cells_, memory) << c.what;
  }
}

TEST_F(Painted, APointerThatMovesIsPaintedAgain) {
  Paint('A', 0x1E);
  ShownPage page{false, 80, cells_, 0, 0, 0, 0x77FF, 0x7700};
  EXPECT_TRUE(painter_.Paint(page, true));
  EXPECT_FALSE(painter_.Paint(page, true));
  page.pointer_column = 1;
  EXPECT_TRUE(painter_.Paint(page, true));
  EXPECT_EQ(At(0, 0), 0xFFFF55u);  // the cell it left shows as it is
  page.pointer_row = -1;
  EXPECT_TRUE(painter_.Paint(page, true));
}

TEST(PageCellAt, PixelsOfThePictureFallInTheirCells) {
  struct Case {
    int columns;
    int x;
    int y;
    int row;
    int column;
  };
  const Case cases[] = {
      {80, kBorder, kBorder, 0, 0},
      {80, kBorder + 8, kBorder + 15, 0, 0},
      {80, kBorder + 9, kBorder + 16, 1, 1},
      {40, kBorder + 17, kBorder, 0, 0},
      {40, kBorder + 18, kBorder, 0, 1},
      {80, kBorder + kPageWidth - 1, kBorder + kPageHeight - 1, 24, 79},
      // The border and beyond: the nearest cell at the edge.
      {80, 0, 0, 0, 0},
      {80, kPictureWidth - 1, kPictureHeight - 1, 24, 79},
      {40, -50, kPictureHeight + 50, 24, 0},
      {80, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), 24, 0},
  };
  for (const Case& c : cases) {
    const PageCell cell = PageCellAt(c.columns, c.x, c.y);
    EXPECT_EQ(cell.row, c.row) << c.columns << " columns, " << c.x << ", " << c.y;
    EXPECT_EQ(cell.column, c.column) << c.columns << " columns, " << c.x << ", " << c.y;
  }
}

TEST(CursorBox, ScanLinesBecomeTheBoxOverTheCell) {
  std::vector<uint8_t> cells(80 * 25 * 2, 0);
  cells[(2 * 80 + 3) * 2 + 1] = 0x1E;
  const ShownPage colour{false, 80, cells, 0};
  const ShownPage mono{true, 80, cells, 0};
  const ShownPage wide{false, 40, cells, 0};
  struct Case {
    const ShownPage* page;
    int row, column;
    uint8_t start, end;
    CursorBox box;
  };
  const Case cases[] = {
      // The colour adapter's underline, 8 lines a cell, in the cell's foreground colour.
      {&colour, 2, 3, 6, 7, {true, kBorder + 27, kBorder + 32 + 12, 9, 4, 0xFFFF55}},
      {&colour, 0, 0, 0, 7, {true, kBorder, kBorder, 9, 16, 0x000000}},
      {&colour, 0, 0, 6, 2, {true, kBorder, kBorder, 9, 16, 0x000000}},  // wraps: a block
      {&colour, 0, 0, 6, 12, {true, kBorder, kBorder + 12, 9, 4, 0x000000}},
      {&mono, 0, 0, 12, 13, {true, kBorder, kBorder + 13, 9, 3, 0xAAAAAA}},
      {&wide, 0, 39, 6, 7, {true, kBorder + 39 * 18, kBorder + 12, 18, 4, 0x000000}},
      // Hidden by bit 5, by a start below the cell, or off the page.
      {&colour, 0, 0, 0x26, 7, {}},
      {&colour, 0, 0, 9, 10, {}},
      {&colour, 25, 0, 6, 7, {}},
      {&wide, 0, 40, 6, 7, {}},
  };
  for (const Case& c : cases) {
    const CursorBox box = CursorBoxOf(*c.page, c.row, c.column, c.start, c.end);
    EXPECT_EQ(box.shown, c.box.shown) << c.start << "-" << c.end;
    if (!c.box.shown) continue;
    EXPECT_EQ(box.x, c.box.x);
    EXPECT_EQ(box.y, c.box.y) << int{c.start} << "-" << int{c.end};
    EXPECT_EQ(box.width, c.box.width);
    EXPECT_EQ(box.height, c.box.height) << int{c.start} << "-" << int{c.end};
    EXPECT_EQ(box.rgb, c.box.rgb);
  }
}

}  // namespace
}  // namespace zentrel::web::detail
