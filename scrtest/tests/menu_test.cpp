/*
 * Checks the menu and the program loop on a virtual screen fed with scripted keys. Each test
 * queues its replies, calls ShowMenu or RunScrtest, and then compares text, attributes and cursor
 * with the expected page. Where the script ends before the code stops asking for keys, EndOfInput
 * is thrown, and the test catches it to inspect the screen as it stood at that wait.
 */
#include "menu.h"

#include <gtest/gtest.h>
#include <zentrel/screenlib/cursor_window.h>
#include <zentrel/screenlib/video_state.h>

#include <array>
#include <string>
#include <vector>

#include "screens.h"
#include "scrtest.h"
#include "scrtest_fixture.h"

namespace scrtest::testing {
namespace {

const std::array<std::string, 20> kMenu = {
    " ",
    " 1. BorderColor       2. ClrWin             3. ColorMsg",
    " 4. EditSt",
    " 5. FillColAttr       6. FillColCell        7. FillColChar",
    " 8. FillFrameAttr     9. FillFrameCell     10. FillFrameChar",
    "11. FillRowAttr      12. FillRowCell       13. FillRowChar",
    "14. GetFrameAttr     15. GetFrameCell      16. GetFrameChar",
    "17. GetScrn          18. PutScrn",
    "19. PutFrameAttr     20. PutFrameCell      21. PutFrameChar",
    "22. GetCursorSize    23. SetCursorSize     24. FrameWin",
    "25. RvsAttr          26. GetVideoMode      27. GetVideoCols",
    "28. GetVideoPage     29. GetVideoInfo      30. InitVideo",
    "31. SetVideoPage     32. GotoxyAbs",
    "33. WhereXAbs        34. WhereYAbs",
    "35. ScrollLeft       36. ScrollRight",
    "37. ScrollDown       38. ScrollUp",
    "39. WriteSt          40. WriteStln",
    "41. Quit",
    " ",
    "Enter selection to test ==> ",
};

// The menu with `replies` typed on the rows from the prompt's on, the rest of the screen blank.
void ExpectMenuWithReplies(VirtualScreen& screen, const std::vector<std::string>& replies) {
  for (int row = 1; row <= 25; ++row) {
    std::string expected = row <= 20 ? kMenu[row - 1] : "";
    // Below row 20 this subtraction wraps to a huge index, so the row test must come first in the
    // condition. Row 20 takes replies[0] after the prompt, and row 21 takes replies[1] on a line
    // of its own.
    const size_t reply = static_cast<size_t>(row - 20);
    if (row >= 20 && reply < replies.size()) expected += replies[reply];
    EXPECT_EQ(screen.Text(row), Padded(expected)) << "row " << row;
    EXPECT_EQ(screen.Attrs(row), Repeated("07", 80)) << "row " << row;
  }
}

// Cursor places count from 0, while the screen's rows and columns count from 1.
void ExpectCursor(VirtualScreen& screen, uint8_t row, uint8_t column) {
  EXPECT_EQ(screen.pc().cursor(0).row, row);
  EXPECT_EQ(screen.pc().cursor(0).column, column);
}

TEST(ShowMenu, DrawsTheMenuFromScratchAndWaitsBehindThePrompt) {
  VirtualScreen screen;
  // Row 22 lies below the menu, so its letters vanish only if the whole page is cleared, not just
  // overwritten.
  for (int column = 1; column <= 80; ++column) {
    screen.Char(column, 22) = 'x';
    screen.Attr(column, 3) = 0x4E;
  }
  TextAttr = 0x1F;
  SetWin(10, 10, 20, 20);
  EXPECT_THROW(ShowMenu(), zentrel::vpc::EndOfInput);
  ExpectMenuWithReplies(screen, {});
  // The prompt is 28 characters long on row 20, which puts the cursor at row 19, column 28 from 0.
  ExpectCursor(screen, 19, 28);
  EXPECT_EQ(TextAttr, 0x07);
  EXPECT_EQ(WinUpperLeft, 0x0000);
  // The high byte is the row and the low byte the column, both from 0: 18h is 24 and 4Fh is 79,
  // the full page.
  EXPECT_EQ(WinLowerRight, 0x184F);
}

TEST(ShowMenu, IgnoresRepliesOutsideTheItemsWithoutRedrawing) {
  VirtualScreen screen;
  Type(screen, "-3\r0\r42\rabc\r");
  EXPECT_THROW(ShowMenu(), zentrel::vpc::EndOfInput);
  ExpectMenuWithReplies(screen, {"-3", "0", "42", "abc"});
  // Four replies fill rows 20 to 23, and the last Enter moves on to row 24, which is 23 from 0.
  ExpectCursor(screen, 23, 0);
}

TEST(ShowMenu, ReturnsTheFirstItemInRange) {
  struct Case {
    const char* typed;
    int16_t selection;
  };
  // The cases also cover spaces around a number, an empty reply, a leading plus sign and trailing
  // letters.
  for (const Case& c : {Case{"1\r", 1}, Case{"41\r", 41}, Case{"0\r 17 \r", 17},
                        Case{"abc\r\r40\r", 40}, Case{"-1\r+5x\r", 5}}) {
    VirtualScreen screen;
    Type(screen, c.typed);
    EXPECT_EQ(ShowMenu(), c.selection) << c.typed;
  }
}

TEST(Scrtest, StartsOnAClearedScreenAndRunsTheChosenItem) {
  VirtualScreen screen;
  UseSteppingClock(screen);
  for (int column = 1; column <= 80; ++column) screen.Char(column, 25) = 'x';
  screen.pc().SetCursorPlace(0, {7, 7});
  Type(screen, "0\r42\r-3\rabc\r5\r");
  // Item 5 runs its 80 timed calls and stops at its report's key wait.
  EXPECT_THROW(RunScrtest(screen.pc()), zentrel::vpc::EndOfInput);
  // The report writes this line from column 17, which is index 16 in the row's text.
  EXPECT_EQ(screen.Text(12).substr(16, 15), "NTimes     = 80");
  EXPECT_EQ(screen.Text(25), Padded(""));
}

TEST(Scrtest, QuitLeavesTheLastMenuWithItsReply) {
  VirtualScreen screen;
  // Item 24 leaves a shrunken window behind, so the second menu must restore the full page. The
  // single key answers the report's wait.
  Type(screen, "24\r");
  PressKeys(screen, 1);
  Type(screen, "41\r");
  RunScrtest(screen.pc());
  EXPECT_EQ(screen.keys().left(), 0u);
  ExpectMenuWithReplies(screen, {"41"});
  ExpectCursor(screen, 20, 0);
}

TEST(Scrtest, CursorItemsShareOneScreen) {
  EXPECT_EQ(ItemScreen(32), &TestCursorPosition);
  EXPECT_EQ(ItemScreen(33), &TestCursorPosition);
  EXPECT_EQ(ItemScreen(34), &TestCursorPosition);
}

}  // namespace
}  // namespace scrtest::testing
