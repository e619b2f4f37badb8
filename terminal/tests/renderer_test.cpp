// What the front end draws: glyphs, looks, damage and layout, on a recording display.
#include "renderer.h"

#include <gtest/gtest.h>
#include <zentrel/screenlib/cp437.h>

#include <string>
#include <vector>

namespace zentrel::terminal::detail {
namespace {

using zentrel::vpc::AdapterKind;

// A virtual PC's screen is drawn on a recording display, and the glyphs, looks, cursor and number
// of puts are checked. The first tests take the parts alone: the character table, attribute
// decoding, cursor shapes and the shadow that finds changed cells. The rest use the RendererTest
// fixture: Poke writes video memory, Draw passes a fresh snapshot to the renderer, and the display
// keeps what arrives. The renderer and display live through a test, so each Draw is judged against
// what the ones before it left on the terminal.
TEST(Cp437, GlyphsAndTheirWayBack) {
  EXPECT_EQ(kCp437[0x00], U' ');
  EXPECT_EQ(kCp437[0x01], U'☺');
  EXPECT_EQ(kCp437[0x41], U'A');
  EXPECT_EQ(kCp437[0xB3], U'│');
  EXPECT_EQ(kCp437[0xC9], U'╔');
  EXPECT_EQ(kCp437[0xDB], U'█');
  EXPECT_EQ(kCp437[0xFF], U'\u00A0');
  // Byte 0 is left out because it shares the space with 20h, and the way back can give only one of
  // them. FFh does return, as its no-break space is a character of its own.
  for (int byte = 1; byte < 256; ++byte) {
    EXPECT_EQ(Cp437FromUnicode(kCp437[byte]), byte) << "byte " << byte;
  }
  EXPECT_EQ(Cp437FromUnicode(U'€'), std::nullopt);
}

TEST(CellLook, ColourAdapterInThePcsOrder) {
  // 9Eh is 1001 1110 in binary: the top bit blinks, the next three give background 1, the low four
  // foreground 0Eh.
  const CellLook look = LookOf(AdapterKind::kColour, 0x9E);  // blinking yellow on blue
  EXPECT_TRUE(look.coloured);
  EXPECT_EQ(look.foreground, 0x0E);
  EXPECT_EQ(look.background, 0x01);
  EXPECT_TRUE(look.blink);
  // A border colour has all four bits, so 0Ch stays bright; in a cell the fourth background bit is
  // taken by blink.
  EXPECT_EQ(BorderLook(AdapterKind::kColour, 0x0C).background, 0x0C);
}

TEST(CellLook, TheAdaptersColoursAtEachDepth) {
  struct Case {
    uint32_t eight, sixteen, palette, rgb;
  };
  // PC order (blue 1, green 2, red 4) against ANSI's; brown is not dark yellow; the palette
  // entries are the nearest in its cube and greys.
  const Case cases[16] = {
      {0, 0, 16, 0x000000},  {4, 4, 19, 0x0000AA},   {2, 2, 34, 0x00AA00},   {6, 6, 37, 0x00AAAA},
      {1, 1, 124, 0xAA0000}, {5, 5, 127, 0xAA00AA},  {3, 3, 130, 0xAA5500},  {7, 7, 248, 0xAAAAAA},
      {0, 8, 240, 0x555555}, {4, 12, 63, 0x5555FF},  {2, 10, 83, 0x55FF55},  {6, 14, 87, 0x55FFFF},
      {1, 9, 203, 0xFF5555}, {5, 13, 207, 0xFF55FF}, {3, 11, 227, 0xFFFF55}, {7, 15, 231, 0xFFFFFF},
  };
  // Eight colours have no bright half, so PC colours 8 to 15 repeat the values of 0 to 7: light
  // blue (9) gives 4, as blue (1) does. With sixteen it gives 12.
  for (uint8_t pc = 0; pc < 16; ++pc) {
    EXPECT_EQ(TerminalColourOf(pc, ColourDepth::kEight), cases[pc].eight) << int{pc};
    EXPECT_EQ(TerminalColourOf(pc, ColourDepth::kSixteen), cases[pc].sixteen) << int{pc};
    EXPECT_EQ(TerminalColourOf(pc, ColourDepth::k256), cases[pc].palette) << int{pc};
    EXPECT_EQ(TerminalColourOf(pc, ColourDepth::kDirect), cases[pc].rgb) << int{pc};
  }
  // Direct colour wins over the count, even with 8 colours.
  EXPECT_EQ(DepthOf(8, false), ColourDepth::kEight);
  EXPECT_EQ(DepthOf(16, false), ColourDepth::kSixteen);
  EXPECT_EQ(DepthOf(256, false), ColourDepth::k256);
  EXPECT_EQ(DepthOf(256, true), ColourDepth::kDirect);
  EXPECT_EQ(DepthOf(8, true), ColourDepth::kDirect);
}

TEST(CellLook, MonochromeAsTheDisplayShowsIt) {
  struct Expected {
    uint8_t attribute;
    bool bold, underline, reverse, blink, invisible;
  };
  // Underline needs foreground 1 on background 0, with or without the bright bit: 01h and 09h have
  // it, 11h does not. Attributes 00h, 08h, 80h and 88h show nothing, and then bold and blink are
  // off too.
  const Expected cases[] = {
      {0x07, false, false, false, false, false}, {0x0F, true, false, false, false, false},
      {0x01, false, true, false, false, false},  {0x09, true, true, false, false, false},
      {0x11, false, false, false, false, false},  // underline only on a black background
      {0x70, false, false, true, false, false},  {0xF0, false, false, true, true, false},
      {0x87, false, false, false, true, false},  {0x00, false, false, false, false, true},
      {0x08, false, false, false, false, true},  {0x80, false, false, false, false, true},
      {0x88, false, false, false, false, true},
  };
  for (const Expected& e : cases) {
    const CellLook look = LookOf(AdapterKind::kMonochrome, e.attribute);
    EXPECT_FALSE(look.coloured);
    EXPECT_EQ(look.bold, e.bold) << int{e.attribute};
    EXPECT_EQ(look.underline, e.underline) << int{e.attribute};
    EXPECT_EQ(look.reverse, e.reverse) << int{e.attribute};
    EXPECT_EQ(look.blink, e.blink) << int{e.attribute};
    EXPECT_EQ(look.invisible, e.invisible) << int{e.attribute};
  }
}

TEST(CursorShape, FromScanLines) {
  ShownScreen screen;
  EXPECT_EQ(CursorShapeOf(screen), CursorShape::kUnderline);  // 6-7
  screen.cursor_start = 3;                                    // the insert cursor, 3-7
  EXPECT_EQ(CursorShapeOf(screen), CursorShape::kBlock);
  screen.cursor_start = 0x26;
  EXPECT_EQ(CursorShapeOf(screen), CursorShape::kHidden);
  // Back to a visible shape, so that only the row can hide the cursor in the next check.
  screen.cursor_start = 6;
  screen.cursor_row = 25;  // below the screen, as after writing a line on the last row
  EXPECT_EQ(CursorShapeOf(screen), CursorShape::kHidden);
}

TEST(ScreenShadow, RowsReportTheirChangedRun) {
  // Two bytes a cell, the character and then its attribute, so cell (3, 10) starts at byte (3 * 80
  // + 10) * 2 = 500.
  std::vector<uint8_t> cells(80 * 25 * 2, 0);
  ScreenShadow shadow;
  Damage damage;
  EXPECT_EQ(shadow.Update(cells, 80, damage), 25);  // first sight: everything
  EXPECT_EQ(damage[24], (RowDamage{24, 0, 79}));
  EXPECT_EQ(shadow.Update(cells, 80, damage), 0);
  cells[(3 * 80 + 10) * 2] = 'x';
  cells[(3 * 80 + 20) * 2 + 1] = 0x1F;  // an attribute alone counts too
  cells[(7 * 80 + 79) * 2] = 'y';
  // A row gives one run from its first to its last changed cell: changes at 10 and 20 give 10 to
  // 20, the untouched cells between included. The assertion ends the test before the entries are
  // read if the count is wrong.
  ASSERT_EQ(shadow.Update(cells, 80, damage), 2);
  EXPECT_EQ(damage[0], (RowDamage{3, 10, 20}));
  EXPECT_EQ(damage[1], (RowDamage{7, 79, 79}));
  EXPECT_EQ(shadow.Update(cells, 80, damage), 0);
  shadow.Invalidate();
  EXPECT_EQ(shadow.Update(cells, 80, damage), 25);
}

// Keeps a grid of what was put, and counts the calls.
class RecordingDisplay : public Display {
 public:
  explicit RecordingDisplay(TerminalSize size) { SetSize(size); }
  // Refills the grid with '?', so that a cell the renderer fails to draw after a resize stands
  // out. The renderer is not told; it has to notice at its next Draw.
  void SetSize(TerminalSize size) {
    size_ = size;
    glyphs_.assign(size.rows, std::u32string(size.columns, U'?'));
    looks_.assign(size.rows, std::vector<CellLook>(size.columns));
  }
  TerminalSize Size() override { return size_; }
  void Invalidate() override { ++invalidates; }
  void Put(int row, int column, char32_t glyph, const CellLook& look) override {
    // A failed assertion returns from Put, so a cell outside the grid is reported but neither
    // stored nor counted.
    ASSERT_TRUE(row >= 0 && row < size_.rows && column >= 0 && column < size_.columns);
    glyphs_[row][column] = glyph;
    looks_[row][column] = look;
    ++puts;
  }
  void PlaceCursor(int row, int column, CursorShape shape) override {
    cursor_row = row;
    cursor_column = column;
    cursor_shape = shape;
  }
  void Flush() override { ++flushes; }
  void Bell() override {}
  // Only notes the request and keeps the old size, like a terminal that does not obey, so the
  // renderer has to make do with the size it has.
  void RequestSize(TerminalSize size) override { asked.push_back(size); }

  std::u32string Row(int row) const { return glyphs_[row]; }
  const CellLook& LookAt(int row, int column) const { return looks_[row][column]; }

  int puts = 0, flushes = 0, invalidates = 0;
  // No cell has row or column -2, so a cursor that was never placed cannot pass for a placed one.
  int cursor_row = -2, cursor_column = -2;
  CursorShape cursor_shape = CursorShape::kUnderline;
  std::vector<TerminalSize> asked;

 private:
  TerminalSize size_;
  std::vector<std::u32string> glyphs_;
  std::vector<std::vector<CellLook>> looks_;
};

class RendererTest : public ::testing::Test {
 protected:
  // Writes the cell straight into the page on show. The offset uses the current mode's columns, so
  // a test that changes the mode must do so before it pokes: (2, 39) is cell 119 in 40 columns but
  // 199 in 80.
  void Poke(int row, int column, uint8_t character, uint8_t attribute) {
    const size_t at = pc_.ShownPageOffset() + (row * pc_.mode_info().columns + column) * 2;
    pc_.VideoMemory()[at] = character;
    pc_.VideoMemory()[at + 1] = attribute;
  }
  // True when something was sent to the display, a cursor move included.
  bool Draw() { return renderer_.Draw(ShownScreenOf(pc_)); }

  zentrel::vpc::VirtualPc pc_{AdapterKind::kColour};
  // Declared before the renderer, which is built on it: members are initialised in the order they
  // are declared.
  RecordingDisplay display_{{25, 80}};
  Renderer renderer_{display_};
};

TEST_F(RendererTest, ExactFitDrawsCellForCellThenOnlyChanges) {
  Poke(0, 0, 0xC9, 0x1F);
  Poke(24, 79, 0xDB, 0x07);
  pc_.SetCursorPlace(0, {5, 7});
  ASSERT_TRUE(Draw());
  EXPECT_EQ(display_.puts, 80 * 25);
  EXPECT_EQ(display_.Row(0).substr(0, 2), U"╔ ");
  EXPECT_EQ(display_.Row(24)[79], U'█');
  EXPECT_EQ(display_.LookAt(0, 0).background, 1);
  EXPECT_EQ(display_.cursor_row, 5);
  EXPECT_EQ(display_.cursor_column, 7);

  display_.puts = 0;
  EXPECT_FALSE(Draw());  // nothing changed: nothing sent
  EXPECT_EQ(display_.puts, 0);
  // Still the one flush of the first Draw.
  EXPECT_EQ(display_.flushes, 1);

  Poke(12, 40, 'Z', 0x07);
  EXPECT_TRUE(Draw());
  EXPECT_EQ(display_.puts, 1);
  EXPECT_EQ(display_.Row(12)[40], U'Z');

  pc_.SetCursorPlace(0, {6, 0});  // a cursor move alone is sent too
  display_.puts = 0;
  EXPECT_TRUE(Draw());
  EXPECT_EQ(display_.puts, 0);
  EXPECT_EQ(display_.cursor_row, 6);
}

TEST_F(RendererTest, LargerTerminalShowsTheBorderAroundThePage) {
  // The page sits at the top left, leaving columns 80 to 99 and rows 25 to 29 to the border, drawn
  // as spaces on its colour.
  display_.SetSize({30, 100});
  pc_.SetBorderColor(0x04);
  Draw();
  EXPECT_EQ(display_.LookAt(0, 80).background, 4);
  EXPECT_EQ(display_.LookAt(29, 0).background, 4);
  EXPECT_EQ(display_.LookAt(0, 79).background, 0);
  EXPECT_EQ(display_.Row(29), std::u32string(100, U' '));
  display_.puts = 0;
  pc_.SetBorderColor(0x02);  // a new border repaints everything
  Draw();
  EXPECT_EQ(display_.puts, 30 * 100);
  EXPECT_EQ(display_.LookAt(29, 99).background, 2);
}

TEST_F(RendererTest, SmallerTerminalShowsThePartThatHoldsTheCursor) {
  // One row short. While the cursor is within the first 24 rows the page shows from its top, and a
  // marker in the bottom right corner tells of the row below.
  display_.SetSize({24, 80});
  Poke(0, 0, 'A', 0x07);
  Poke(24, 0, 'Z', 0x07);
  pc_.SetCursorPlace(0, {19, 28});
  Draw();
  EXPECT_EQ(display_.asked, (std::vector<TerminalSize>{{25, 80}}));
  EXPECT_EQ(display_.Row(0)[0], U'A');
  EXPECT_EQ(display_.Row(23)[79], U'▼');  // rows hidden below
  EXPECT_EQ(display_.LookAt(23, 79).background, 7);
  EXPECT_EQ(display_.cursor_row, 19);

  pc_.SetCursorPlace(0, {24, 3});  // the cursor goes to the last row: the page moves by one
  Draw();
  EXPECT_EQ(display_.Row(23)[0], U'Z');
  EXPECT_EQ(display_.Row(0)[79], U'▲');
  EXPECT_EQ(display_.Row(23)[79], U' ');
  EXPECT_EQ(display_.cursor_row, 23);
  pc_.SetCursorPlace(0, {25, 0});  // off the page: the view stays
  Draw();
  EXPECT_EQ(display_.Row(23)[0], U'Z');
  // Row 23 was in view already, one line higher up. The top comes back because the view starts as
  // near to it as the cursor allows.
  pc_.SetCursorPlace(0, {23, 3});  // back within the first rows: the top shows again
  Draw();
  EXPECT_EQ(display_.Row(0)[0], U'A');
  EXPECT_EQ(display_.Row(23)[79], U'▼');
  EXPECT_EQ(display_.cursor_row, 23);
  EXPECT_EQ(display_.asked.size(), 1u);  // asked once for the page's size

  // Cursor column 70 lands on the last terminal column, 59, so the view starts at page column 11
  // and columns are hidden on both sides. The right and down markers then share the corner, side
  // by side.
  display_.SetSize({20, 60});
  pc_.SetCursorPlace(0, {2, 70});
  Draw();
  EXPECT_EQ(display_.Row(19)[0], U'◄');
  EXPECT_EQ(display_.Row(19).substr(58, 2), U"►▼");
  EXPECT_EQ(display_.cursor_column, 59);
}

TEST_F(RendererTest, BelowTheSmallestUsefulSizeAMessageUntilItGrows) {
  display_.SetSize({10, 39});
  Poke(0, 0, 'A', 0x07);
  Draw();
  EXPECT_TRUE(renderer_.too_small());
  EXPECT_EQ(display_.Row(0).substr(0, 19), U"Terminal too small:");
  EXPECT_EQ(display_.Row(1).substr(0, 25), U"needs at least 40 x 10,  ");
  EXPECT_EQ(display_.Row(2).substr(0, 16), U"has 39 x 10.    ");
  EXPECT_EQ(display_.cursor_shape, CursorShape::kHidden);
  // The message is not sent again while the size stays the same.
  EXPECT_FALSE(Draw());
  display_.SetSize({25, 80});
  Draw();
  EXPECT_FALSE(renderer_.too_small());
  EXPECT_EQ(display_.Row(0)[0], U'A');
  // The message had text here; growing again must repaint the whole page, not just the cells that
  // changed on the PC.
  EXPECT_EQ(display_.Row(1)[0], U' ');
  EXPECT_EQ(display_.cursor_shape, CursorShape::kUnderline);
}

TEST_F(RendererTest, FortyColumnCellsTakeTwoTerminalColumnsAndLinesRunOn) {
  pc_.SetVideoMode(1);
  Poke(2, 39, 'Q', 0x4E);
  pc_.SetCursorPlace(0, {2, 39});
  // The second column of a cell depends on its glyph: a line or shade repeats, a corner carries on
  // only to the right, and a half block becomes one full column and one blank. DDh gives "█ ", DEh
  // " █", and a letter is followed by a space.
  const uint8_t run[] = {0xC9, 0xCD, 0xBB, 0xC4, 0xB0, 0xDD, 0xDE, 'x'};
  for (int column = 0; column < 8; ++column) Poke(3, column, run[column], 0x07);
  Draw();
  EXPECT_EQ(display_.Row(2).substr(78, 2), U"Q ");
  EXPECT_EQ(display_.LookAt(2, 79).background, 4);
  EXPECT_EQ(display_.cursor_column, 78);
  EXPECT_EQ(display_.Row(3).substr(0, 16), U"╔═══╗ ──░░█  █x ");
  // 79 columns hold 39 whole cells, so the view starts at cell 1 and cell 39 lands on column (39 -
  // 1) * 2 = 76.
  display_.SetSize({25, 79});  // a cell short: the part that holds the cursor
  Draw();
  EXPECT_EQ(display_.Row(2).substr(76, 2), U"Q ");
  EXPECT_EQ(display_.Row(24)[0], U'◄');
}

TEST_F(RendererTest, TheMousePointerIsDrawnThroughItsMasksOverThePage) {
  Poke(12, 40, 'A', 0x9E);  // blinking yellow on blue
  pc_.ResetMouse();         // centred: column 40, row 12; hidden
  Draw();
  EXPECT_EQ(display_.LookAt(12, 40).background, 1);
  pc_.ShowMousePointer();
  Draw();
  // (9E41h AND 77FFh) XOR 7700h: the character stays, the colours invert, no blink.
  EXPECT_EQ(display_.Row(12)[40], U'A');
  // The attribute alone: 9Eh AND 77h is 16h, XOR 77h is 61h, so background 6 and foreground 1.
  EXPECT_EQ(display_.LookAt(12, 40).background, 6);
  EXPECT_EQ(display_.LookAt(12, 40).foreground, 1);
  EXPECT_FALSE(display_.LookAt(12, 40).blink);
  EXPECT_EQ(pc_.ShownCells()[(12 * 80 + 40) * 2 + 1], 0x9E) << "video memory is left alone";

  pc_.MouseMoved({{8, 16}, 0});  // column 1, row 2
  Draw();
  EXPECT_EQ(display_.LookAt(12, 40).background, 1) << "no trace where it was";
  EXPECT_EQ(display_.LookAt(2, 1).background, 7);
  // An AND mask of 0 drops the cell's own contents, and the XOR mask then puts in character 18h,
  // the up arrow, with attribute 4Fh, white on red.
  pc_.SetTextPointer(0x0000, 0x4F18);
  Draw();
  EXPECT_EQ(display_.Row(2)[1], U'↑');
  EXPECT_EQ(display_.LookAt(2, 1).background, 4);
  pc_.HideMousePointer();
  Draw();
  EXPECT_EQ(display_.Row(2)[1], U' ');

  pc_.ShowMousePointer();  // 40 columns: a pointer of two terminal columns
  pc_.SetVideoMode(1);
  // Cells are 16 units wide in 40 columns and 8 high: 624 / 16 is column 39, 192 / 8 is row 24.
  // The pointer covers terminal columns 78 and 79.
  pc_.MouseMoved({{624, 192}, 0});
  Draw();
  EXPECT_EQ(display_.LookAt(24, 78).background, 4);
  EXPECT_EQ(display_.LookAt(24, 79).background, 4);
}

TEST_F(RendererTest, TerminalCellsLeadToThePageCellsTheyShow) {
  struct Case {
    TerminalSize terminal;
    uint8_t mode;
    int cursor_row;
    int row, column;
    std::pair<int, int> cell;
    const char* what;
  };
  const Case cases[] = {
      {{25, 80}, 3, 0, 3, 10, {3, 10}, "cell for cell"},
      {{30, 100}, 3, 0, 28, 95, {24, 79}, "on the border: the nearest cell"},
      {{25, 80}, 1, 0, 2, 21, {2, 10}, "40 columns: two terminal columns a cell"},
      {{25, 80}, 1, 0, 2, 79, {2, 39}, "40 columns: the last"},
      {{24, 80}, 3, 24, 0, 0, {1, 0}, "a smaller terminal shows the page from row 1"},
  };
  for (const Case& c : cases) {
    display_.SetSize(c.terminal);
    pc_.SetVideoMode(c.mode);
    pc_.SetCursorPlace(0, {static_cast<uint8_t>(c.cursor_row), 0});
    // PageCellAt answers for the layout last drawn, so each case draws before it asks.
    Draw();
    EXPECT_EQ(renderer_.PageCellAt(c.row, c.column), c.cell) << c.what;
  }
  display_.SetSize({9, 80});
  Draw();
  EXPECT_EQ(renderer_.PageCellAt(0, 0), std::nullopt) << "no page while it is too small";
}

TEST_F(RendererTest, RowsInUseEndAtTheLastGlyphOrLitBackground) {
  // Draws first, so that the answer fits the terminal's present size and markers. It is a count,
  // not an index: a glyph on row 3 gives 4.
  auto rows_in_use = [this] {
    Draw();
    return renderer_.RowsInUse(ShownScreenOf(pc_));
  };
  EXPECT_EQ(rows_in_use(), 0);
  Poke(3, 70, 0xFF, 0x07);  // blanks count for nothing
  Poke(4, 70, 0x00, 0x07);
  EXPECT_EQ(rows_in_use(), 0);
  Poke(3, 70, '.', 0x07);
  EXPECT_EQ(rows_in_use(), 4);
  Poke(10, 0, ' ', 0x10);
  EXPECT_EQ(rows_in_use(), 11);
  Poke(24, 79, 'x', 0x00);  // black on black shows a glyph all the same on a terminal
  EXPECT_EQ(rows_in_use(), 25);
  display_.SetSize({24, 80});  // the marker of the hidden row shows, until markers are dropped
  Poke(24, 79, ' ', 0x07);
  Poke(20, 0, 'y', 0x07);
  EXPECT_EQ(rows_in_use(), 24);
  display_.puts = 0;
  // With the marker gone, the last thing to see is the 'y' on row 20, which makes 21 rows.
  renderer_.PrepareToLeave();
  EXPECT_EQ(rows_in_use(), 21);
  EXPECT_EQ(display_.Row(23)[79], U' ');
  EXPECT_EQ(display_.puts, 1) << "only the cell under the marker is drawn again";
  pc_.SetCursorPlace(0, {2, 2});  // the cursor is the next owner's: a move alone sends nothing
  EXPECT_FALSE(Draw());
  // The black border adds no rows; once blue, it is lit down to the last of the 30.
  display_.SetSize({30, 100});
  EXPECT_EQ(rows_in_use(), 21);
  pc_.SetBorderColor(0x01);
  EXPECT_EQ(rows_in_use(), 30);
}

TEST_F(RendererTest, BlinkingCharactersShowAndHideInTheirColours) {
  // Lit for 16 counts, dark for the next 16, then round again.
  EXPECT_TRUE(BlinkLitIn(0));
  EXPECT_TRUE(BlinkLitIn(15));
  EXPECT_FALSE(BlinkLitIn(16));
  EXPECT_TRUE(BlinkLitIn(32));
  Poke(3, 4, 'B', 0x9E);  // blinking yellow on blue
  Poke(3, 5, ' ', 0x9E);  // blinks, but shows the same either way
  Draw();
  EXPECT_EQ(display_.Row(3)[4], U'B');
  EXPECT_TRUE(renderer_.blinks());
  ShownScreen hidden = ShownScreenOf(pc_);
  hidden.blink_lit = false;
  display_.puts = 0;
  renderer_.Draw(hidden);
  // One put for the 'B'; the blinking space beside it looks the same dark as lit and is not sent.
  EXPECT_EQ(display_.puts, 1);
  EXPECT_EQ(display_.Row(3)[4], U' ');
  // The dark phase swaps the glyph for a space but keeps the colours, so the blue background
  // stays.
  EXPECT_EQ(display_.LookAt(3, 4), LookOf(AdapterKind::kColour, 0x9E));
  Draw();
  EXPECT_EQ(display_.Row(3)[4], U'B');

  Poke(3, 4, ' ', 0x9E);  // nothing left that blinks to be seen: key waits need not wake
  Draw();
  EXPECT_FALSE(renderer_.blinks());
  Poke(3, 4, 'x', 0x9E);  // written while dark: nothing to draw, but it blinks from now on
  renderer_.Draw(hidden);
  EXPECT_TRUE(renderer_.blinks());
  Poke(3, 4, ' ', 0x9E);
  Draw();
  display_.SetSize({20, 80});
  Poke(22, 0, 'b', 0x87);  // below the part on the terminal
  Draw();
  EXPECT_FALSE(renderer_.blinks());
  // The cursor brings row 22 into the 20 rows on show, and its blinking character counts again.
  pc_.SetCursorPlace(0, {22, 0});
  Draw();
  EXPECT_TRUE(renderer_.blinks());
}

TEST_F(RendererTest, MonochromeHidesInvisibleCharactersAndGraphicsShowConsoleText) {
  zentrel::vpc::VirtualPc mono(AdapterKind::kMonochrome);
  const size_t at = mono.ShownPageOffset();
  mono.VideoMemory()[at] = 'H';
  mono.VideoMemory()[at + 1] = 0x00;
  mono.VideoMemory()[at + 2] = 'i';
  mono.VideoMemory()[at + 3] = 0x01;
  // The same renderer takes a screen from another PC, as it works from the snapshot it is given.
  renderer_.Draw(ShownScreenOf(mono));
  EXPECT_EQ(display_.Row(0).substr(0, 2), U" i");
  EXPECT_TRUE(display_.LookAt(0, 1).underline);

  // Mode 4 is graphics with 40 text columns, so text written through the BIOS shows two terminal
  // columns to a character.
  pc_.SetVideoMode(4);
  for (const char c : std::string("ok")) pc_.Teletype(static_cast<uint8_t>(c));
  Draw();
  EXPECT_EQ(display_.Row(0).substr(0, 6), U"o k   ");
}

}  // namespace
}  // namespace zentrel::terminal::detail
