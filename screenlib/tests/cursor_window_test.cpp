/*
 * Checks the cursor, window and frame routines by calling them on a virtual PC and comparing its
 * cursor, its video memory and the public variables with expected values. The drawing tests paint
 * a known page, set a window with SetWin, draw, and then compare the page with one built in
 * ExpectedPage. The window travels between calls in WinUpperLeft and WinLowerRight, which FrameWin
 * both reads and shrinks, so repeated frames nest. The order of drawing is seen through a front
 * end that compares the page after each access, and a last test runs the same calls on both access
 * paths.
 */
#include <gtest/gtest.h>
#include <zentrel/screenlib/cursor_window.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "both_paths.h"
#include "expected_page.h"
#include "virtual_screen.h"

namespace zentrel::testing {
namespace {

constexpr uint8_t kFrameAttr = 0x1E;
constexpr uint8_t kPageAttr = 0x07;

// Every cell '.' in 07h, so untouched cells show.
void FillWithDots(VirtualScreen& screen) {
  // Coordinates are 1-based here, and the width comes from VideoCols, so the screen must be set up
  // before it is filled.
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= VideoCols; ++column) {
      screen.Char(column, row) = '.';
      screen.Attr(column, row) = kPageAttr;
    }
  }
}

// Frames the current window with letters for the corners, so each shows where it went.
void Frame() { FrameWin('a', 'b', 'c', 'd', '-', '|', kFrameAttr); }

// Returns a copy, so a reading taken before a call still holds the old bytes when it is compared
// afterwards.
std::vector<uint8_t> Memory(VirtualScreen& screen) {
  return {screen.pc().VideoMemory().begin(), screen.pc().VideoMemory().end()};
}

TEST(Cursor, PlacedAndReadOnTheShownPage) {
  const struct {
    const char* what;
    uint8_t mode;
    uint8_t page;
    uint16_t column, row;
    // The read-back can exceed a byte: 0 is stored as FFh, and 255 + 1 is reported as 256, not
    // wrapped to 0. For 0105h the low byte 5 is stored as 4 and reads back as 5.
    uint16_t where_x, where_y;
  } cases[] = {
      {"last cell", 3, 0, 80, 25, 80, 25},
      {"home", 3, 0, 1, 1, 1, 1},
      {"last cell in 40 columns", 1, 0, 40, 25, 40, 25},
      {"page 2 shown", 3, 2, 10, 5, 10, 5},
      {"graphics mode: no guard", 4, 0, 20, 10, 20, 10},
      {"0 becomes byte 255, read back as 256", 3, 0, 0, 0, 256, 256},
      {"only the low bytes count", 3, 0, 0x0105, 0x0203, 5, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    VirtualScreen screen(zentrel::vpc::AdapterKind::kColour, c.mode);
    // The page is shown before the cursor is placed, because the cursor is expected to move on the
    // shown page.
    SetVideoPage(c.page);
    GotoxyAbs(c.column, c.row);
    EXPECT_EQ(WhereXAbs(), c.where_x);
    EXPECT_EQ(WhereYAbs(), c.where_y);
    // The PC keeps 0-based bytes, so an expected 256 matches a stored 255.
    EXPECT_EQ(screen.pc().cursor(c.page).column, static_cast<uint8_t>(c.where_x - 1));
    EXPECT_EQ(screen.pc().cursor(c.page).row, static_cast<uint8_t>(c.where_y - 1));
    if (c.page != 0) {
      EXPECT_EQ(screen.pc().cursor(0).row, 0);  // the other pages' cursors stay
    }
  }
}

TEST(Cursor, ShapeSetFromEndThenStartLine) {
  const struct {
    uint16_t end_line, start_line;
    uint16_t cursor_size;
    bool hidden;
  } cases[] = {
      {7, 6, 0x0607, false},
      {13, 12, 0x0C0D, false},
      {0x20, 0x20, 0x2020, true},
      {0x1207, 0x3406, 0x0607, false},  // only the low bytes count
  };
  for (const auto& c : cases) {
    VirtualScreen screen;
    SetCursorSize(c.end_line, c.start_line);
    EXPECT_EQ(CursorSize, c.cursor_size);
    EXPECT_EQ(GetCursorSize(), c.cursor_size);
    EXPECT_EQ(screen.pc().cursor_start_line(), c.cursor_size >> 8);
    EXPECT_EQ(screen.pc().cursor_end_line(), c.cursor_size & 0xFF);
    EXPECT_EQ(screen.pc().cursor_hidden(), c.hidden);
  }
}

TEST(Cursor, SavedShapeRestoredAndBiosNotAsked) {
  VirtualScreen screen;
  SetCursorSize(13, 12);
  const uint16_t saved = GetCursorSize();
  SetCursorSize(0x20, 0x20);
  SetCursorSize(saved & 0xFF, saved >> 8);
  EXPECT_EQ(screen.pc().cursor_start_line(), 12);
  EXPECT_EQ(screen.pc().cursor_end_line(), 13);
  screen.pc().SetCursorShape(1, 2);  // behind the library's back
  EXPECT_EQ(GetCursorSize(), 0x0C0D);
}

TEST(Window, SetWinDecrementsEachByte) {
  const struct {
    uint16_t left, top, right, bottom;
    // Packed as row then column: left 15, top 10 becomes column 14, row 9, so 090Eh. In the last
    // case the high bytes are dropped first: 0105h and 0203h give column 4, row 2, so 0204h.
    uint16_t upper_left, lower_right;
  } cases[] = {
      {1, 1, 80, 25, 0x0000, 0x184F},
      {15, 10, 65, 14, 0x090E, 0x0D40},
      {0, 0, 0, 0, 0xFFFF, 0xFFFF},
      {0x0105, 0x0203, 0x010A, 0x020C, 0x0204, 0x0B09},
  };
  VirtualScreen screen;
  const std::vector<uint8_t> before = Memory(screen);
  for (const auto& c : cases) {
    SetWin(c.left, c.top, c.right, c.bottom);
    EXPECT_EQ(WinUpperLeft, c.upper_left);
    EXPECT_EQ(WinLowerRight, c.lower_right);
  }
  // Setting the window changes the two variables and leaves video memory as it was.
  EXPECT_TRUE(Memory(screen) == before);
}

TEST(Window, ClrWinBlanksTheRectangleOnly) {
  struct Rect {
    int left, top, right, bottom;
  };
  const struct {
    const char* what;
    uint16_t left, top, right, bottom, attribute;
    // The cells expected to turn blank, none if the list is empty. A left of 0 becomes FFh, which
    // lies right of column 4, so that rectangle counts as reversed. A right or bottom of 0 also
    // becomes FFh, but there it is cut at the screen's edge.
    std::vector<Rect> cleared;
  } cases[] = {
      {"whole screen", 1, 1, 80, 25, 0x07, {{1, 1, 80, 25}}},
      {"inner rectangle", 10, 5, 20, 7, 0x1E, {{10, 5, 20, 7}}},
      {"single cell", 80, 25, 80, 25, 0x1E, {{80, 25, 80, 25}}},
      {"corners reversed", 20, 5, 10, 7, 0x1E, {}},
      {"left 0", 0, 1, 5, 1, 0x1E, {}},
      {"right and bottom 0 reach the screen's edge", 75, 25, 0, 0, 0x1E, {{75, 25, 80, 25}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    VirtualScreen screen;
    FillWithDots(screen);
    GotoxyAbs(5, 6);
    // A window and a cursor place unrelated to the rectangle, so the checks at the end show that
    // ClrWin takes its own corners and moves neither.
    SetWin(3, 3, 9, 9);
    ClrWin(c.left, c.top, c.right, c.bottom, c.attribute);
    ExpectedPage expected(80, '.', kPageAttr);
    for (const Rect& r : c.cleared) {
      for (int row = r.top; row <= r.bottom; ++row)
        expected.Put(r.left, row, Repeated(" ", r.right - r.left + 1), c.attribute);
    }
    expected.Check(screen);
    EXPECT_EQ(WhereXAbs(), 5);
    EXPECT_EQ(WhereYAbs(), 6);
    EXPECT_EQ(WinUpperLeft, 0x0202);
    EXPECT_EQ(WinLowerRight, 0x0808);
  }
}

TEST(Window, BiosRoutinesActInAGraphicsMode) {
  VirtualScreen screen(zentrel::vpc::AdapterKind::kColour, 4);
  ClrWin(1, 1, 40, 25, 0x1E);
  const auto cells = screen.pc().ShownCells();  // the console grid of the graphics mode
  // Starts at 1 and steps by 2 to visit the attribute bytes of the character and attribute pairs.
  for (size_t i = 1; i < cells.size(); i += 2) ASSERT_EQ(cells[i], 0x1E) << i;
  SetCursorSize(0x20, 0x20);
  EXPECT_TRUE(screen.pc().cursor_hidden());
}

TEST(FrameWin, BoxFramedInTwelveRunsAndWindowShrunk) {
  VirtualScreen screen;
  SnowCheck = 0;
  FillWithDots(screen);
  SetWin(15, 10, 65, 14);
  screen.pc().beam().set_logging(true);
  Frame();

  ExpectedPage expected(80, '.', kPageAttr);
  // Columns 15 to 65 are 51 cells: two corners and 49 dashes.
  expected.Put(15, 10, "a" + Repeated("-", 49) + "b", kFrameAttr);
  for (int row = 11; row <= 13; ++row) {
    expected.Put(15, row, "|", kFrameAttr).Put(65, row, "|", kFrameAttr);
  }
  expected.Put(15, 14, "c" + Repeated("-", 49) + "d", kFrameAttr);
  expected.Check(screen);
  EXPECT_EQ(WinUpperLeft, 0x0A0F);  // columns 16 to 64, rows 11 to 13
  EXPECT_EQ(WinLowerRight, 0x0C3F);
}

// Remembers, after every synchronised access, which byte of the page changed to what.
struct WriteRecorder : zentrel::vpc::FrontEnd {
  // Takes the first reading of the page, so the recorder must be built after the screen is
  // painted, or the painting would count as changes.
  explicit WriteRecorder(VirtualScreen& screen) : screen(screen), page(Page()) {}
  std::vector<uint8_t> Page() {
    const uint8_t* first = &screen.At(0);
    // 80 columns by 25 rows at two bytes a cell.
    return {first, first + 4000};
  }
  // A write that leaves a byte at its old value can't be seen this way. The dots in 07h differ
  // from the frame's letters and from 1Eh, so each byte the frame sets on the painted page shows
  // up.
  void Activity() override {
    const std::vector<uint8_t> now = Page();
    for (size_t i = 0; i < now.size(); ++i) {
      if (now[i] != page[i]) writes.emplace_back(i, now[i]);
    }
    // The new reading becomes the base for the next comparison, so a change is recorded once.
    page = now;
  }
  // Must stay declared before page: members are initialised in this order, and page's initialiser
  // calls Page(), which reads screen.
  VirtualScreen& screen;
  std::vector<uint8_t> page;
  std::vector<std::pair<size_t, uint8_t>> writes;
};

// On the synchronised path the picture changes as the frame is drawn: top row, right column, left
// column, bottom row; each column's characters before its attributes, each row's attributes
// between its corners. Runs of one value, each byte written once, the same step apart.
TEST(FrameWin, DrawnInTwelveRunsInOrder) {
  VirtualScreen screen;
  FillWithDots(screen);
  SetWin(15, 10, 65, 14);
  SnowCheck = 1;
  WriteRecorder recorder(screen);
  screen.pc().set_front_end(&recorder);
  Frame();
  // Detached before the recorder, declared after the screen, is destroyed ahead of it; the screen
  // is not left with a dangling pointer.
  screen.pc().set_front_end(nullptr);
  // Each run as its first byte's column and row, its value and its length.
  struct Run {
    size_t column, row;
    uint8_t value;
    uint32_t count;
    bool operator==(const Run&) const = default;
  };
  std::vector<Run> runs;
  const auto& writes = recorder.writes;
  for (size_t i = 0; i < writes.size(); ++i) {
    const auto [offset, value] = writes[i];
    // A run of one byte takes a second at any distance, which then fixes the step for the rest.
    // Looking back to i - 2 is in range because a count of 2 or more means at least two earlier
    // writes. The unsigned differences would also compare equal for a run going downwards.
    const bool joins = i > 0 && writes[i - 1].second == value &&
                       (runs.back().count == 1 ||
                        offset - writes[i - 1].first == writes[i - 1].first - writes[i - 2].first);
    if (joins) {
      ++runs.back().count;
    } else {
      // Turns a byte offset into 1-based column and row: 1728 is cell 864, so column 864 % 80 + 1
      // = 65 and row 1728 / 160 + 1 = 11.
      runs.push_back({offset / 2 % 80 + 1, offset / 160 + 1, value, 1});
    }
  }
  // The attribute runs count 51 because they cover both corners, while the dashes count 49.
  EXPECT_EQ(runs, (std::vector<Run>{{15, 10, 'a', 1},
                                    {15, 10, kFrameAttr, 51},
                                    {16, 10, '-', 49},
                                    {65, 10, 'b', 1},
                                    {65, 11, '|', 3},
                                    {65, 11, kFrameAttr, 3},
                                    {15, 11, '|', 3},
                                    {15, 11, kFrameAttr, 3},
                                    {15, 14, 'c', 1},
                                    {15, 14, kFrameAttr, 51},
                                    {16, 14, '-', 49},
                                    {65, 14, 'd', 1}}));
}

TEST(FrameWin, TenNestedFramesOnTheWholeScreen) {
  VirtualScreen screen;
  FillWithDots(screen);
  SetWin(1, 1, 80, 25);
  for (int i = 0; i < 10; ++i) Frame();

  // Starts with the frame's attribute everywhere, so the loop over rows 11 to 15 has to give the
  // untouched middle its page attribute back.
  ExpectedPage expected(80, '.', kFrameAttr);
  // Frame k spans columns k to 81 - k on rows k and 26 - k, with the k - 1 outer frames showing as
  // bars on either side. For k = 10 that is nine bars, a corner, 60 dashes, a corner and nine
  // bars, 80 cells in all.
  for (int k = 1; k <= 10; ++k) {
    const std::string sides = Repeated("|", k - 1);
    expected.Put(1, k, sides + "a" + Repeated("-", 80 - 2 * k) + "b" + sides, kFrameAttr);
    expected.Put(1, 26 - k, sides + "c" + Repeated("-", 80 - 2 * k) + "d" + sides, kFrameAttr);
  }
  for (int row = 11; row <= 15; ++row) {
    expected.Put(1, row, Repeated("|", 10), kFrameAttr)
        .Put(11, row, Repeated(".", 60), kPageAttr)
        .Put(71, row, Repeated("|", 10), kFrameAttr);
  }
  expected.Check(screen);
  EXPECT_EQ(WinUpperLeft, 0x0A0A);  // columns 11 to 70, rows 11 to 15
  EXPECT_EQ(WinLowerRight, 0x0E45);
}

TEST(FrameWin, NarrowAndDegenerateWindows) {
  struct TextRun {
    int column, row;
    std::string text;
  };
  const struct {
    const char* what;
    uint16_t left, top, right, bottom;
    int frames;
    std::vector<TextRun> drawn;
    // A frame that is drawn shrinks the window even when nothing is left inside: columns 5 to 6
    // end as 0305h and 0404h, with left 5 beyond right 4. One column, one row or reversed corners
    // draw nothing and keep the window as set, so a second frame on that reversed interior changes
    // nothing.
    uint16_t upper_left, lower_right;  // afterwards
  } cases[] = {
      {"two columns: corners only",
       5,
       3,
       6,
       6,
       1,
       {{5, 3, "ab"}, {5, 4, "||"}, {5, 5, "||"}, {5, 6, "cd"}},
       0x0305,
       0x0404},
      {"two rows: no vertical edge",
       5,
       3,
       10,
       4,
       1,
       {{5, 3, "a----b"}, {5, 4, "c----d"}},
       0x0305,
       0x0208},
      {"the reversed interior of a two-column frame is left alone",
       5,
       3,
       6,
       6,
       2,
       {{5, 3, "ab"}, {5, 4, "||"}, {5, 5, "||"}, {5, 6, "cd"}},
       0x0305,
       0x0404},
      {"one column", 5, 3, 5, 6, 1, {}, 0x0204, 0x0504},
      {"one row", 5, 3, 10, 3, 1, {}, 0x0204, 0x0209},
      {"corners reversed", 10, 6, 5, 3, 1, {}, 0x0509, 0x0204},
      {"left 0", 0, 1, 10, 5, 1, {}, 0x00FF, 0x0409},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    VirtualScreen screen;
    FillWithDots(screen);
    SetWin(c.left, c.top, c.right, c.bottom);
    for (int i = 0; i < c.frames; ++i) Frame();
    ExpectedPage expected(80, '.', kPageAttr);
    for (const TextRun& run : c.drawn) expected.Put(run.column, run.row, run.text, kFrameAttr);
    expected.Check(screen);
    EXPECT_EQ(WinUpperLeft, c.upper_left);
    EXPECT_EQ(WinLowerRight, c.lower_right);
  }
}

TEST(FrameWin, GraphicsModeDrawsNothingAndKeepsTheWindow) {
  VirtualScreen screen(zentrel::vpc::AdapterKind::kColour, 4);
  SetWin(2, 2, 20, 10);
  const std::vector<uint8_t> before = Memory(screen);
  Frame();
  EXPECT_TRUE(Memory(screen) == before);
  // The corners as SetWin stored them, not moved inwards: the variables are set in a graphics mode
  // too, but FrameWin leaves them.
  EXPECT_EQ(WinUpperLeft, 0x0101);
  EXPECT_EQ(WinLowerRight, 0x0913);
}

TEST(FrameWin, BothPathsDrawTheSameScreen) {
  OnBothPaths(
      {"frames over frames"}, [](VirtualScreen&) {},
      [](VirtualScreen&) {
        // SnowCheck is left alone here, since OnBothPaths has set it to choose the path for this
        // run.
        SetWin(1, 1, 80, 25);
        for (int i = 0; i < 10; ++i) Frame();
        // Lies inside the area the ten frames leave free, columns 11 to 70 and rows 11 to 15, so
        // the clear and the second frame style don't touch their edges.
        SetWin(30, 12, 50, 14);
        ClrWin(30, 12, 50, 14, 0x30);
        FrameWin(0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA, 0x30);
        // Row 12, column 30, both 0-based: one cell in from the corner at column 30, row 12.
        EXPECT_EQ(WinUpperLeft, 0x0C1E);
      });
}

}  // namespace
}  // namespace zentrel::testing
