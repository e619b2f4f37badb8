/*
 * These tests drive a VirtualPc through its video BIOS calls and check what lands in video memory,
 * the cell grid and the cursor state. Each test builds its own machine, so no screen state carries
 * over between them. Text checks go through Row, which reads the shown cells. The scroll cases
 * first call Fill to give each row its own letter, so a moved row can be told from one left alone.
 */
#include <gtest/gtest.h>
#include <zentrel/testing/text.h>
#include <zentrel/vpc/virtual_pc.h>

#include <string>

namespace zentrel::vpc {
namespace {

// Row `row` (0-based, as the BIOS counts) of the shown page.
std::string Row(const VirtualPc& pc, int row) {
  return zentrel::testing::RowText(pc.ShownCells(), pc.mode_info().columns, row + 1);
}

// Row r is filled with base + r, so 'A' gives 'A' on row 0 and 'Y' on row 24. A cell is two bytes,
// character first; the attribute byte is left as it was.
void Fill(VirtualPc& pc, char base) {
  uint8_t* cells = pc.VideoMemory().data() + pc.ShownPageOffset();
  for (int r = 0; r < 25; ++r) {
    for (int c = 0; c < pc.mode_info().columns; ++c) {
      cells[(r * pc.mode_info().columns + c) * 2] = static_cast<uint8_t>(base + r);
    }
  }
}

TEST(VideoBios, ModeSetBlanksHomesAndShowsPageZero) {
  VirtualPc pc;
  // Offset 0x3000 lies outside page 0, so finding a blank there later shows that the mode set
  // clears more than the page it displays.
  pc.VideoMemory()[kColourMemoryOffset + 0x3000] = 'x';
  pc.ShowPage(2);
  pc.SetCursorPlace(1, {5, 6});
  pc.SetCursorShape(0, 7);
  pc.SetVideoMode(1);
  EXPECT_EQ(pc.ReadVideoState().mode, 1);
  EXPECT_EQ(pc.ReadVideoState().columns, 40);
  EXPECT_EQ(pc.shown_page(), 0);
  EXPECT_EQ(pc.ReadCursorPlace(1).row, 0);
  EXPECT_EQ(pc.cursor_start_line(), 6);
  EXPECT_EQ(pc.VideoMemory()[kColourMemoryOffset + 0x3000], ' ');
  EXPECT_EQ(pc.VideoMemory()[kColourMemoryOffset + 0x3001], 0x07);
}

TEST(VideoBios, AdaptersRefuseModesAndPagesTheyLack) {
  VirtualPc colour;
  colour.SetVideoMode(7);
  colour.SetVideoMode(9);
  EXPECT_EQ(colour.ReadVideoState().mode, 3);
  // Page 4 is refused in mode 3 but page 7 is accepted in mode 0, because 40-column pages take
  // 0x800 bytes, half the size of 80-column ones.
  colour.ShowPage(4);
  EXPECT_EQ(colour.shown_page(), 0);
  colour.SetVideoMode(0);
  colour.ShowPage(7);
  EXPECT_EQ(colour.shown_page(), 7);
  EXPECT_EQ(colour.ShownPageOffset(), kColourMemoryOffset + 7 * 0x800);

  VirtualPc mono(AdapterKind::kMonochrome);
  mono.SetVideoMode(3);
  EXPECT_EQ(mono.ReadVideoState().mode, 7);
  mono.ShowPage(1);
  EXPECT_EQ(mono.shown_page(), 0);
  EXPECT_EQ(mono.cursor_start_line(), 12);
}

TEST(VideoBios, CursorsArePerPage) {
  VirtualPc pc;
  pc.SetCursorPlace(0, {1, 2});
  pc.SetCursorPlace(3, {24, 79});
  pc.SetCursorPlace(9, {4, 4});  // no such page: ignored
  EXPECT_EQ(pc.ReadCursorPlace(0).column, 2);
  EXPECT_EQ(pc.ReadCursorPlace(3).row, 24);
  EXPECT_EQ(pc.ReadCursorPlace(9).row, 0);
}

// The rect corners are top, left, bottom, right, 0-based and inclusive: {0, 1, 2, 3} covers rows 0
// to 2, columns 1 to 3.
struct ScrollCase {
  const char* name;
  bool up;
  uint8_t lines;
  ScreenRect rect;
  const char* rows[4];  // rows 0 to 3, first 6 columns
};

class ScrollTest : public ::testing::TestWithParam<ScrollCase> {};

TEST_P(ScrollTest, MovesOnlyTheRectangle) {
  const ScrollCase& c = GetParam();
  VirtualPc pc;
  Fill(pc, 'A');
  if (c.up) {
    pc.ScrollUp(c.lines, 0x70, c.rect);
  } else {
    pc.ScrollDown(c.lines, 0x70, c.rect);
  }
  for (int r = 0; r < 4; ++r) EXPECT_EQ(Row(pc, r).substr(0, 6), c.rows[r]) << "row " << r;
}

// In UpOne, row 0 takes columns 1 to 3 from row 1 and becomes "ABBBAA", while row 2 is blanked
// there. A count of zero, or one at least the rectangle's height, blanks it all.
INSTANTIATE_TEST_SUITE_P(
    Rectangles, ScrollTest,
    ::testing::Values(
        ScrollCase{"UpOne", true, 1, {0, 1, 2, 3}, {"ABBBAA", "BCCCBB", "C   CC", "DDDDDD"}},
        ScrollCase{"DownOne", false, 1, {0, 1, 2, 3}, {"A   AA", "BAAABB", "CBBBCC", "DDDDDD"}},
        ScrollCase{"ZeroBlanks", true, 0, {1, 0, 2, 1}, {"AAAAAA", "  BBBB", "  CCCC", "DDDDDD"}},
        ScrollCase{"AtLeastHeightBlanks",
                   false,
                   3,
                   {1, 0, 2, 1},
                   {"AAAAAA", "  BBBB", "  CCCC", "DDDDDD"}},
        ScrollCase{"ReversedCornersLeftAlone",
                   true,
                   1,
                   {2, 3, 1, 1},
                   {"AAAAAA", "BBBBBB", "CCCCCC", "DDDDDD"}},
        ScrollCase{"OffScreenCornersPulledIn",
                   true,
                   0,
                   {3, 4, 255, 255},
                   {"AAAAAA", "BBBBBB", "CCCCCC", "DDDD  "}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VideoBios, ScrollUsesTheAttributeForNewLines) {
  VirtualPc pc;
  pc.ScrollUp(0, 0x1E, {0, 0, 24, 79});
  EXPECT_EQ(pc.ShownCells()[1], 0x1E);
  // Byte 3999 is the attribute of the last cell: 80 * 25 cells of two bytes, less one.
  EXPECT_EQ(pc.ShownCells()[3999], 0x1E);
}

TEST(Teletype, ControlsWrapAndScroll) {
  VirtualPc pc;
  // Backspace only moves the cursor, so 'c' overwrites 'b'; after the carriage return 'X'
  // overwrites 'a' and leaves the cursor in column 1.
  for (char ch : std::string("ab\bc\rX\n")) pc.Teletype(static_cast<uint8_t>(ch));
  EXPECT_EQ(Row(pc, 0).substr(0, 3), "Xc ");
  EXPECT_EQ(pc.ReadCursorPlace(0).row, 1);
  EXPECT_EQ(pc.ReadCursorPlace(0).column, 1);  // LF keeps the column

  pc.SetCursorPlace(0, {24, 79});
  pc.Teletype('z');  // the last cell: the screen scrolls, the cursor goes to the new last row
  EXPECT_EQ(Row(pc, 23).substr(79), "z");
  EXPECT_EQ(pc.ReadCursorPlace(0).row, 24);
  EXPECT_EQ(pc.ReadCursorPlace(0).column, 0);
  EXPECT_EQ(Row(pc, 0).substr(0, 3), "   ");  // row 0 scrolled away

  pc.SetCursorPlace(0, {30, 0});  // below the screen: written on the last row
  pc.Teletype('q');
  EXPECT_EQ(Row(pc, 24)[0], 'q');
}

TEST(Teletype, GraphicsModesKeepTheTextInTheConsoleGrid) {
  VirtualPc pc;
  pc.SetVideoMode(4);
  for (char ch : std::string("Hi")) pc.Teletype(static_cast<uint8_t>(ch));
  EXPECT_EQ(Row(pc, 0).substr(0, 3), "Hi ");
  EXPECT_EQ(pc.VideoMemory()[kColourMemoryOffset], 0);  // the pixels are not text
}

TEST(Teletype, BellSoundsTheSpeaker) {
  VirtualPc pc;
  pc.Teletype('\a');
  EXPECT_EQ(pc.speaker().tones_started(), 1u);
  // The tone has already ended when Teletype returns, so the count of started tones is what shows
  // that it sounded.
  EXPECT_FALSE(pc.speaker().sounding());
}

}  // namespace
}  // namespace zentrel::vpc
